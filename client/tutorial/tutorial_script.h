#pragma once
// The tutorial's script on the match: hands each step of the sequencer to the part of the
// match screen that plays it (focus, speaker boxes, the element table, scripted actions of
// either side, halts and resumes of the run). The tutorial presenter answers TutorialStage.
#include <cstdint>
#include <functional>
#include <vector>

#include "client/data/enums.h"
#include "client/data/small_meta_data.h"
#include "client/rules/packets/relay_packets.h"
#include "client/tutorial/tutorial_model.h"

class CreatureSlotData;
class SkylatchMain;
class TutorialDataManager;

class TutorialStage {
 public:
  virtual ~TutorialStage() = default;
  // Every tutorial view hidden, before each step.
  virtual void HideViews() = 0;
  virtual void ShowFocus(TutorialData& step, std::function<void()> complete) = 0;
  virtual void ShowScenario(TutorialData& step, std::function<void()> complete) = 0;
  virtual void ShowElemental(TutorialData& step, std::function<void()> complete) = 0;
  // The match's sends; in the tutorial each comes straight back to this client's receivers,
  // which run `applied` once the play is applied.
  virtual void UseCard(UseCardPacket packet, std::function<void()> applied) = 0;
  virtual void UseSlot(RacesType side, ActionSlotType type, const CreatureSlotData& object,
                       std::function<void()> applied) = 0;
  virtual void PlayRun(PlayRunPacket packet, std::function<void()> applied) = 0;
  virtual void NetStateRun(StateRun state, std::function<void()> applied) = 0;
  // The board: the event card touch guides of the local tower field, the hand's selection,
  // the Runner's element slot panel.
  virtual void ShowEventCardTouchGuide(bool onLine, bool onSlot, bool onKeep) = 0;
  virtual void UnSelectHandCard() = 0;
  virtual void SetElementSlotPanel(bool open) = 0;
};

class TutorialScript {
 public:
  // The cursor defaults to the process's.
  TutorialScript(SkylatchMain& main, TutorialStage& stage, TutorialDataManager* cursor = nullptr);

  TutorialModel& Model() { return model_; }
  void Start(int64_t skipId) { model_.StartTutorial(skipId); }
  void Start(const std::vector<TutorialData>& steps, int64_t skipId) { model_.StartTutorial(steps, skipId); }
  void Dispose() { model_.Dispose(); }

  // The sequencer's step handler: hides the views, then plays the step by its kind. A step of
  // no known kind is never completed: the script stops there.
  void ActionTutorial(TutorialData& step, std::function<void()> complete);
  void ActionPlayer(RacesType side, TutorialData& step, std::function<void()> complete);
  // Stops the run when it next asks for the step's state; the step completes then.
  void PauseRun(TutorialData& step, std::function<void()> complete);

 private:
  void EnterpriseAction(ActionSlotType type, const TutorialData& step, std::function<void()> complete);

  SkylatchMain& main_;
  TutorialStage& stage_;
  TutorialModel model_;
};
