/*
 * Drives one side's regeneration from its action clock. Init builds the data and the clock, then
 * watches the clock's tick; each change goes to UpdateActionPoint, which pays out, and to
 * UpdateOverActionPoint, which measures progress towards the next payout. Both keep their own
 * start time but use the same interval. Init has to run before the other methods, since they use
 * the objects it creates.
 */
#include "client/rules/player_model.h"

#include "client/rules/const_match.h"
#include "client/rules/skylatch_main.h"

void PlayerModel::Init(SkylatchMain* mainGame) {
  m_MainGame = mainGame;
  playerData = std::make_unique<PlayerData>();
  playerData->SetEnv(&mainGame->Env());
  actionTimer = std::make_unique<ActionTimerModel>([mainGame] { return mainGame->GetTick(); });
  cooltimer = std::make_unique<CooltimeModel>(&mainGame->Env());
  // Drops the watch of an earlier Init, so that one tick is not paid out twice.
  timers_.Cancel(tickWatch_);
  tickWatch_ = timers_.Watch<int64_t>([this] { return actionTimer->Tick(); },
                                      [this](const int64_t& tick) {
                                        UpdateActionPoint(tick);
                                        UpdateOverActionPoint(tick);
                                      });
}

void PlayerModel::Load(const std::vector<CardData>& /*cards*/, int64_t p_characterID, bool /*noSuffle*/) {
  characterId = p_characterID;
}

void PlayerModel::Play() { actionTimer->Start(); }

void PlayerModel::Stop() {
  actionTimer->Stop();
  Destroy();
}

// This also ends the tick watch, so Play alone does not bring regeneration back after Stop; Init
// has to set the watch again.
void PlayerModel::Destroy() { timers_.CancelAll(); }

bool PlayerModel::ActionUseCard(int64_t id, int /*lineIndex*/, int /*lineSlotIndex*/) { return id != -1; }

void PlayerModel::PauseActionTimer(bool isStop, SpPauseReason reason) { actionTimer->SetPause(reason, isStop); }

void PlayerModel::AdjustAPRegenBuff(float percent) { actionTimer->AdjustAccelRatio(percent); }

int64_t PlayerModel::RefreshInterval() const {
  return m_MainGame->Charts().ConfigNumber("AP_REFRESH_TIMER") * Const::TICK;
}

void PlayerModel::UpdateActionPoint(int64_t tick) {
  const int64_t interval = RefreshInterval();
  // The interval must be exceeded, not just reached: from 0 with an interval of 1000, tick 1000
  // pays nothing and tick 1001 pays once and moves prevTime to 1000.
  if (prevTime + interval >= tick) return;
  prevTime += interval;  // one interval per step: a long frame is caught up frame by frame
  // A side lifted above its maximum by AddOverAP keeps the surplus here and earns credit instead.
  if (playerData->actionPoint < playerData->actionPointMax)
    playerData->AddAP(1);
  else
    playerData->AddCredit(playerData->overActionCredit, false, 0);
}

void PlayerModel::UpdateOverActionPoint(int64_t tick) {
  const int64_t interval = RefreshInterval();
  const int64_t elapsed = tick - prevOverTime;
  // Capped at the interval so that a late frame shows a full gauge, never more; the start time
  // moves on only afterwards.
  playerData->overActionPoint = std::min(elapsed, interval);
  playerData->overActionPointMax = interval;
  if (prevOverTime + interval < tick) prevOverTime += interval;
}
