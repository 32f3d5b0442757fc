/*
 * Runs one countdown per event card, fed by frame time once the card is played. Load creates the
 * timers from one chart setting shared by all cards, ActiveEventCardCooltime starts the timer with
 * the matching card number, and the per-frame step advances it until FinishCooltime marks it ready
 * again.
 */
#include "client/rules/cooltime_model.h"

#include "client/rules/const_match.h"
#include "client/rules/match_env.h"
#include "platform/engine/time.h"

void CardCooltimeData::Init(int64_t p_cardID, float p_coolTime) {
  cardID = p_cardID;
  maxTime = p_coolTime;
  isFinish = true;
}

void CardCooltimeData::TimerStart() {
  isFinish = false;
  Ratio = 0;
  elapseTime = 0;
  // Drops a countdown still running, so that a restart does not advance the time twice per frame.
  timers_.Cancel(step_);
  // Counts game time at the fixed-step rate, one frame's worth per frame.
  step_ = timers_.EveryFrame([this] {
    ElapseTick(static_cast<float>(engine::Time::DeltaTime()));
    return !isFinish;
  });
}

void CardCooltimeData::ElapseTick(float dt) {
  if (isFinish) return;
  elapseTime += dt;
  // Ratio is the share still to wait: 2.5 of 10 seconds elapsed gives 0.75.
  Ratio = maxTime > 0 ? 1.0f - elapseTime / maxTime : 0.0f;
  if (elapseTime >= maxTime) FinishCooltime();
}

void CardCooltimeData::FinishCooltime() {
  if (env) env->audio->PlaySfx("ingame_card_ready");
  timers_.Cancel(step_);
  elapseTime = maxTime;
  Ratio = 0;
  isFinish = true;
}

void CooltimeModel::Load(const std::vector<std::shared_ptr<CardData>>& eventCardList) {
  const int64_t ms = env_ ? env_->charts->ConfigNumber("EVENT_CARD_COOLTIME_M_SEC") : 0;
  for (const auto& card : eventCardList) {
    auto cd = std::make_unique<CardCooltimeData>();
    cd->env = env_;
    cd->Init(card->num, static_cast<float>(ms / Const::SEC));  // whole seconds, remainder dropped
    eventCardCooltimers_.push_back(std::move(cd));
  }
}

void CooltimeModel::ActiveEventCardCooltime(int64_t useCardID) {
  for (auto& cd : eventCardCooltimers_) {
    if (cd->cardID == useCardID) {
      cd->TimerStart();
      return;
    }
  }
}

bool CooltimeModel::IsFinishEventCardCooltime(int64_t useCardID) const {
  for (const auto& cd : eventCardCooltimers_)
    if (cd->cardID == useCardID) return cd->IsFinish();
  // A card with no timer here has no cooldown and counts as finished.
  return true;
}
