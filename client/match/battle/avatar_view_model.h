#pragma once
// The Runner's avatar walking down its lane (and its shadow copy down a second lane) in a
// straight line, in step with the match clock; its arrival starts the access at the stage.
#include <cstdint>
#include <string>

#include "client/board/presenter/match_services.h"
#include "client/match/battle/character_in_game_view_model.h"
#include "platform/engine/math.h"

class AvatarViewModel : public CharacterInGameViewModel, public AvatarLink {
 public:
  const char* TypeName() const override { return "AvatarViewModel"; }
  int64_t startTime = 0;
  int64_t duration = 0;
  engine::Vec3 startPos{};
  engine::Vec3 movePos{};
  engine::Vec3 startShadowPos{};
  engine::Vec3 moveShadowPos{};
  bool isMove = false;

  void Init(SkylatchMain* mainGame) override;
  // The share of a move done after `elapsed` of `total` ticks: 1 for a move of no length.
  static float MoveFraction(int64_t elapsed, int64_t total);
  void UpdateMove();
  void MoveSkip();
  bool IsAvatarShow() const;
  void MoveAvatarView(CharacterInGameView* characterView, engine::GameObject* target, int64_t tickSec);

  // AvatarLink.
  void MoveAvatar(engine::GameObject* target, engine::GameObject* shadowTarget, int64_t durationMs) override;
  void HideShadow() override;
  void End() override;
  void SetState(StateAvatar state, const std::string& elementText) override {
    CharacterInGameViewModel::SetState(state, elementText);
  }
  void SetAvatarTarget(engine::GameObject* target) override { CharacterInGameViewModel::SetAvatarTarget(target); }
  void LoadAvatar(RacesType viewer, const std::string& modelPath, engine::GameObject* place,
                  engine::GameObject* shadowPlace) override;
  void ForcePlayAnimation(CreatureViewLink* view, StateCreature state) override;

 private:
  bool running_ = false;
};
