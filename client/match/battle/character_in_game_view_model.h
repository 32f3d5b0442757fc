#pragma once
// The owner of the avatar's two views (the avatar and its shadow copy): loads them and passes
// avatar state changes to both; and the board presenter's handle for forcing a creature
// animation.
#include <string>

#include "client/board/board_enums.h"
#include "client/data/enums.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/task/task.h"

class BattleFieldModel;
class CharacterInGameView;
class CreatureViewLink;
class FieldObjectView;
class FieldView;
class SkylatchMain;

class CharacterInGameViewModel : public engine::Component {
 public:
  const char* TypeName() const override { return "CharacterInGameViewModel"; }
  CharacterInGameView* avatarView = nullptr;
  CharacterInGameView* avatarShadowView = nullptr;
  StateAvatar prevState = StateAvatar::None;

  virtual void Init(SkylatchMain* mainGame) { m_MainGame = mainGame; }
  void SetState(StateAvatar state, const std::string& extra);
  void SetAvatarTarget(engine::GameObject* tfTarget);
  // Loads (or reuses) the view of type name `viewType` ("RunnerAvatarView", ...) with the
  // model at `path` under `parent`.
  task::Task<CharacterInGameView*> LoadCharacter(std::string viewType, std::string path, engine::GameObject* parent);
  task::Task<CharacterInGameView*> LoadShadowCharacter(std::string path, engine::GameObject* parent);
  void Destroy();

 protected:
  task::Task<CharacterInGameView*> LoadCharacterView(std::string viewType, std::string path, CharacterInGameView* view,
                                                    engine::GameObject* parent);
  SkylatchMain* m_MainGame = nullptr;
};

class FirewallViewModel : public CharacterInGameViewModel {
 public:
  const char* TypeName() const override { return "FirewallViewModel"; }
};

class CreatureViewModel : public engine::Component {
 public:
  const char* TypeName() const override { return "CreatureViewModel"; }
  int32_t CurrentLine = 0;
  int32_t CurrentStage = 0;

  void Init(SkylatchMain* mainGame, FieldView* fieldView);
  void ForcePlayAnimation(FieldObjectView* fieldObject, StateCreature state);
  static void ForcePlayAnimation(CreatureViewLink* view, StateCreature state);

 private:
  SkylatchMain* m_MainGame = nullptr;
  FieldView* m_FieldView = nullptr;
  BattleFieldModel* m_FieldModel = nullptr;
};
