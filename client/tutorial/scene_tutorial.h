#pragma once
// The tutorial scene "SceneTutorial": the match root "InGame/MainGame" with the tutorial's
// presenter on it, and the local view that delivers every match call on this device.
#include <memory>

#include "platform/engine/component.h"

class LocalRpcView;
class TutorialPresenter;

class SceneTutorial : public engine::Component {
 public:
  const char* TypeName() const override { return "SceneTutorial"; }
  SceneTutorial();
  ~SceneTutorial() override;
  TutorialPresenter* Presenter() const;

 protected:
  void Awake() override;

 private:
  std::unique_ptr<LocalRpcView> localView_;
  engine::Weak<TutorialPresenter> presenter_;
};

// Registers "SceneTutorial" and the tutorial's component classes.
void RegisterTutorial();
