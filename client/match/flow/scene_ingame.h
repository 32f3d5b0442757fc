#pragma once
// The match scenes: "SceneIngame" (a match against another player over the relay) and
// "SceneTraining" (against the built-in AI, every call delivered locally). The scene component
// instantiates the match root "InGame/MainGame" and puts the scene's match presenter on it.
#include <memory>

#include "platform/engine/component.h"

class SkylatchPresenter;

class SceneIngame : public engine::Component {
 public:
  const char* TypeName() const override { return "SceneIngame"; }
  static constexpr const char* kMatchRoot = "InGame/MainGame";
  explicit SceneIngame(bool training = false);
  ~SceneIngame() override;

  SkylatchPresenter* Presenter() const;
  // The match presenter of the scene now running (none outside a match).
  static SkylatchPresenter* Current();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  bool training_;
  engine::Weak<SkylatchPresenter> presenter_;
};

// Registers the match scenes and the match screen's component classes for templates.
void RegisterMatch();
// The component classes only (tests that build parts of the match screen).
void RegisterMatchComponents();
