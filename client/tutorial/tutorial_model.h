#pragma once
// The tutorial's sequencer: hands the presenter one step at a time with a completion action,
// waits the step's timer once the step has completed, and moves on until the script ends.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "client/data/small_meta_data.h"
#include "platform/engine/lifetime.h"
#include "platform/rx/reactive_property.h"

class SkylatchMain;
class TutorialDataManager;

class TutorialModel {
 public:
  using StepHandler = std::function<void(TutorialData& step, std::function<void()> complete)>;

  // The cursor defaults to the process's (FacadeManager::Tuto).
  explicit TutorialModel(TutorialDataManager* cursor = nullptr) : cursor_(cursor) {}

  rx::ReactiveProperty<bool> IsEndTutorial{false};

  void Init(SkylatchMain* main, StepHandler handler);
  // Stops handing out steps; a wait under way ends without moving on.
  void Dispose();
  // Plays the local side's script from the loaded charts.
  void StartTutorial(int64_t skipId);
  // Plays `steps` instead (a script from elsewhere).
  void StartTutorial(const std::vector<TutorialData>& steps, int64_t skipId);
  void Next();

  // Seconds waited after a step completes.
  static double WaitSeconds(const TutorialData& step) { return step.timer <= 0 ? 0.1 : step.timer / 1000.0; }

 private:
  void Begin(int64_t skipId);
  void SequenceTutorial();
  TutorialDataManager* Cursor() const;

  SkylatchMain* m_MainGame = nullptr;
  StepHandler m_Action;
  int64_t m_SkipId = 0;
  TutorialDataManager* cursor_ = nullptr;
  // Ends the waits of a disposed or dropped model.
  std::unique_ptr<engine::LifetimeScope> life_ = std::make_unique<engine::LifetimeScope>();
};
