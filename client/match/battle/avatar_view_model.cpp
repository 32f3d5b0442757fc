/*
 * Moves the avatar, and its shadow copy when there is one, along a straight line timed by the
 * match clock. MoveAvatar records the start time, start positions and offsets; UpdateMove,
 * subscribed once in Init, places both views from those fields on later frames. Arrival calls
 * Access on the battle field, while MoveSkip jumps to the end and tells the model instead. The
 * views come from LoadAvatar, which does not wait for them, so the methods here tolerate views
 * that are still null.
 */
#include "client/match/battle/avatar_view_model.h"

#include <cmath>

#include "client/framework/const_ui.h"
#include "client/match/battle/character_in_game_view.h"
#include "client/match/battle/character_in_game_view_model.h"
#include "client/rules/board/battle_field_model.h"
#include "client/rules/skylatch_main.h"
#include "platform/rx/timers.h"

namespace {
engine::Vec3 Scaled(engine::Vec3 v, float f) {
  return {Const::SafeFloat(v.x * f), Const::SafeFloat(v.y * f), Const::SafeFloat(v.z * f)};
}
engine::Vec3 WorldOf(const CharacterInGameView* view) {
  return view ? view->Owner()->GetTransform().WorldPosition() : engine::Vec3{};
}
}  // namespace

void AvatarViewModel::Init(SkylatchMain* mainGame) {
  m_MainGame = mainGame;
  // A repeated Init swaps the game pointer but must not subscribe again, or UpdateMove would run
  // several times a frame.
  if (running_) return;
  running_ = true;
  rx::EveryUpdate(this).Subscribe([this](const int64_t&) { UpdateMove(); });
}

float AvatarViewModel::MoveFraction(int64_t elapsed, int64_t total) {
  // A move of no length is over at once: the avatar stands on its target.
  if (total <= 0) return 1.f;
  if (elapsed >= total) return 1.f;
  if (elapsed <= 0) return 0.f;
  // Halfway example: 7,500,000 of 15,000,000 ticks gives 0.5.
  return Const::SafeFloat(static_cast<float>(elapsed) / static_cast<float>(total));
}

void AvatarViewModel::MoveAvatar(engine::GameObject* target, engine::GameObject* shadowTarget, int64_t durationMs) {
  startTime = m_MainGame ? m_MainGame->GetTick() : 0;
  // The clock runs at 10,000 ticks per millisecond, so 1500 ms becomes 15,000,000 ticks.
  duration = durationMs * 10000;
  startPos = WorldOf(avatarView);
  if (avatarShadowView) startShadowPos = WorldOf(avatarShadowView);
  movePos = target ? target->GetTransform().WorldPosition() - startPos : engine::Vec3{};
  // Without a lane of its own the shadow heads for the avatar's target, still from its own start
  // position.
  engine::GameObject* shadow = shadowTarget ? shadowTarget : target;
  moveShadowPos = shadow ? shadow->GetTransform().WorldPosition() - startShadowPos : engine::Vec3{};
  isMove = true;
}

void AvatarViewModel::UpdateMove() {
  if (!isMove || !m_MainGame) return;
  int64_t elapsed = m_MainGame->GetTick() - startTime;
  if (elapsed >= duration) {
    // Cleared before Access, so one move reports its arrival once.
    isMove = false;
    elapsed = duration;
    m_MainGame->BattleField().Access();
  }
  const float f = MoveFraction(elapsed, duration);
  if (avatarView) avatarView->Owner()->GetTransform().SetWorldPosition(startPos + Scaled(movePos, f));
  if (avatarShadowView) avatarShadowView->Owner()->GetTransform().SetWorldPosition(startShadowPos + Scaled(moveShadowPos, f));
}

void AvatarViewModel::MoveSkip() {
  isMove = false;
  // Unlike an arrival in UpdateMove, a skip does not call Access here; the model's own MoveSkip is
  // told instead.
  if (m_MainGame) m_MainGame->BattleField().avatar.MoveSkip();
  if (avatarView) avatarView->Owner()->GetTransform().SetWorldPosition(startPos + movePos);
  if (avatarShadowView) avatarShadowView->Owner()->GetTransform().SetWorldPosition(startShadowPos + moveShadowPos);
}

bool AvatarViewModel::IsAvatarShow() const { return avatarView && avatarView->Owner()->ActiveSelf(); }

void AvatarViewModel::MoveAvatarView(CharacterInGameView* characterView, engine::GameObject* target, int64_t tickSec) {
  startTime = m_MainGame ? m_MainGame->GetTick() : 0;
  // Despite its name, tickSec is scaled like the milliseconds in MoveAvatar.
  duration = tickSec * 10000;
  startPos = WorldOf(characterView);
  movePos = target ? target->GetTransform().WorldPosition() - startPos : engine::Vec3{};
  isMove = true;
}

void AvatarViewModel::HideShadow() {
  if (m_MainGame) m_MainGame->BattleField().SetShadowLine(BattleFieldModel::kNoLine);
  if (avatarShadowView) avatarShadowView->Owner()->SetActive(false);
}

void AvatarViewModel::End() {
  // The view is hidden, not destroyed, so a later LoadAvatar finds it alive and shows it again.
  if (avatarView) avatarView->Owner()->SetActive(false);
}

void AvatarViewModel::LoadAvatar(RacesType viewer, const std::string& modelPath, engine::GameObject* place,
                                 engine::GameObject* shadowPlace) {
  const std::string viewType = viewer == RacesType::Demon ? "EnterpriseAvatarView" : "RunnerAvatarView";
  LoadCharacter(viewType, modelPath, place).Forget();
  if (shadowPlace) {
    // The values are passed as parameters, not captured: the coroutine keeps its own copies, while
    // the lambda object is gone after this statement. The weak references cover a view model or
    // place destroyed meanwhile.
    [](engine::Weak<AvatarViewModel> self, std::string path, engine::Weak<engine::GameObject> p) -> task::Task<> {
      auto* s = self.Get();
      if (!s) co_return;
      CharacterInGameView* v = co_await s->LoadShadowCharacter(std::move(path), p.Get());
      if (auto* shadow = dynamic_cast<AvatarShadowView*>(v)) shadow->SetInfluence(RacesType::Runner);
    }(engine::Weak<AvatarViewModel>(this), modelPath, engine::Weak<engine::GameObject>(shadowPlace))
                                                                                                .Forget();
  }
}

void AvatarViewModel::ForcePlayAnimation(CreatureViewLink* view, StateCreature state) {
  // The qualified name selects the base version; an unqualified call would re-enter this override
  // without end.
  CreatureViewModel::ForcePlayAnimation(view, state);
}
