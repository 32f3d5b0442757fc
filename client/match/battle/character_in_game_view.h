#pragma once
// The board-side holder of one character model: places the model, maps an avatar or creature
// state to a timeline and chains the follow-up animations. Creatures return to their idles
// and vary them at random; avatars play what their state names.
#include <string>

#include "client/board/presenter/match_services.h"
#include "client/data/enums.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/rx/disposable.h"

class CharacterView;

// The timeline state name of an avatar state ("Idle", "Run", "Bat_Dolpa_" + element, ...).
std::string AvatarTimelineName(StateAvatar state, const std::string& extra);

class CharacterInGameView : public engine::Component, public CreatureViewLink {
 public:
  const char* TypeName() const override { return "CharacterInGameView"; }
  engine::GameObject* ModelPlace = nullptr;
  engine::GameObject* Model = nullptr;
  std::string ModelName;
  CharacterView* characterView = nullptr;

  void SetModel();
  void SetModel(engine::GameObject* modelObject);
  void SetTarget(engine::GameObject* tfTarget);
  virtual void OnActionMarker(const std::string& actionName);
  virtual double SetAnimation(StateCreature state, const std::string& extra);
  virtual void SetAnimation(StateAvatar state, const std::string& extra);
  void DelayAnimation(StateCreature state, double duration);
  void DelayReset();
  bool HasPendingDelay() const { return pendingDelay_; }

  // CreatureViewLink.
  float SetAnimation(StateCreature state) override { return static_cast<float>(SetAnimation(state, "")); }
  void SetTrigger(const std::string& trigger) override;

 protected:
  void OnDestroy() override { DelayReset(); }

 private:
  rx::Disposable disposeDelay_;
  bool pendingDelay_ = false;
};

class CreatureCharacterView : public CharacterInGameView {
 public:
  const char* TypeName() const override { return "CreatureCharacterView"; }
  using CharacterInGameView::SetAnimation;
  void OnActionMarker(const std::string& actionName) override;
  void SetTimelineAction(StateCreature state);
  double SetAnimation(StateCreature state, const std::string& extra) override;
  // The idle roll (0..99); tests may script it.
  std::function<int()> roll;

 protected:
  // Set up once: a holder its owner has already set up keeps what it plays.
  void Start() override {
    if (!characterView) SetModel();
  }
};

class RunnerAvatarView : public CharacterInGameView {
 public:
  const char* TypeName() const override { return "RunnerAvatarView"; }
};
class EnterpriseAvatarView : public CharacterInGameView {
 public:
  const char* TypeName() const override { return "EnterpriseAvatarView"; }
};
class AvatarShadowView : public CharacterInGameView {
 public:
  const char* TypeName() const override { return "AvatarShadowView"; }
  void SetInfluence(RacesType /*influenceType*/) {}
};
class FirewallInGameView : public CharacterInGameView {
 public:
  const char* TypeName() const override { return "FirewallInGameView"; }
};
class RunnerCreatureView : public CharacterInGameView {
 public:
  const char* TypeName() const override { return "RunnerCreatureView"; }
};
