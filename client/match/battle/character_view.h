#pragma once
// The character view on a model: finds the model's timelines (child objects named
// model + "_" + state, each with an Animation over its own pose of the figure), plays one by
// state name (only the playing timeline's object shows) and reports the timelines' markers.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/anim/animation.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

class CharacterView;

// Sits on a timeline's object and passes its markers to the character view, named after that
// object (model + "_" + state).
class ActionTimelineReceiver : public engine::Component {
 public:
  const char* TypeName() const override { return "ActionTimelineReceiver"; }
  void Init(CharacterView* characterView);
  void OnNotify();

 private:
  engine::Weak<CharacterView> m_CharacterView;
};

class CharacterView : public engine::Component {
 public:
  const char* TypeName() const override { return "CharacterView"; }
  std::vector<engine::anim::Animation*> playableDirectorObjects;
  engine::GameObject* targetObject = nullptr;
  engine::anim::Animation* playableDirector = nullptr;
  std::string modelName;

  void Init(const std::string& name, std::function<void(const std::string&)> actionMarker);
  void InitActionMarker(std::function<void(const std::string&)> actionMarker);
  void SetTarget(engine::GameObject* tfTarget);
  // Seconds of the state's timeline from its start; 0 when the model has none.
  double Play(const std::string& state);
  double SetTrigger(const std::string& state) { return Play(state); }
  // The state's timeline: the exact name model + "_" + state first, else the first whose
  // name starts with it.
  engine::anim::Animation* GetPlayableDirector(const std::string& state) const;
  double PlayDirector(engine::anim::Animation* director);
  void Action(const std::string& name);

 private:
  std::function<void(const std::string&)> m_ActionMarker;
};

// The Ellie model: a sword in hand or on the shoulder.
class EllieCharacterView : public CharacterView {
 public:
  const char* TypeName() const override { return "EllieCharacterView"; }
  engine::GameObject* sword = nullptr;
  engine::GameObject* swordShoulder = nullptr;
  void ShowSwordShoulder(bool isShow);

 protected:
  void Awake() override { ShowSwordShoulder(false); }
};
