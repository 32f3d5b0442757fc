/*
 * Moves one match through its run states and ties each change to the models that act on it. Init
 * builds those models and must come before LoadPlayer, Play and Stop, which use them unchecked. A
 * state change enters through SetStateRun, which may hold it at a set halt; an accepted one first
 * adjusts the SP clocks and then runs the entry step of the board, slots, Runner or skills. Speed
 * taken from both sides during a run is remembered until it is given back. The match clock rests
 * on playTick, one offset shared by all instances in the process.
 */
#include "client/rules/skylatch_main.h"

#include <chrono>
#include <stdexcept>
#include <string>

#include "client/data/debugb.h"
#include "client/rules/board/battle_field_model.h"
#include "client/rules/board/runner_slot_model.h"
#include "client/rules/const_match.h"
#include "client/rules/skills/skill_model.h"
#include "platform/engine/clock.h"

int64_t SkylatchMain::playTick = 0;

namespace {
const MatchEnv& Checked(const MatchEnv& env) {
  // Runs while env_ is being initialised, so a missing service throws before any model or timer
  // exists.
  if (std::string missing = env.Missing(); !missing.empty())
    throw std::invalid_argument("match root: services not bound: " + missing);
  return env;
}
}  // namespace

SkylatchMain::SkylatchMain(const MatchEnv& env) : env_(Checked(env)) {}

bool SkylatchMain::IsMyPacket(RacesType side) const {
  return Session().IsTraining() || Session().IsSolo() || side == Session().LocalRaces();
}

SkylatchMain::~SkylatchMain() {
  // Ended first, so a server-tick reply that arrives from here on is dropped by the check in
  // InitTick.
  life_.End();
  // Timers first, so nothing runs on a half-destroyed model.
  timers_.CancelAll();
  // Stop leaves these running, so a game-over wait that is still pending has to be cancelled here.
  endTimers_.CancelAll();
}

void SkylatchMain::Init() {
  runner_ = std::make_unique<RunnerModel>();
  demon_ = std::make_unique<EnterpriseModel>();
  battleField_ = std::make_unique<BattleFieldModel>();
  runnerSlot_ = std::make_unique<RunnerSlotModel>();
  if (!skill_) skill_ = std::make_unique<SkillModel>();
  actionCard_ = std::make_unique<ActionCardModel>();
  message_ = std::make_unique<InGameMsgModel>();
  // All models are built before the first Init, because most of them receive this root and its
  // accessors dereference the pointers set above.
  runner_->Init(this);
  demon_->Init(this);
  battleField_->Init(this);
  runnerSlot_->Init(this);
  skill_->Init(this);
  actionCard_->Init();
  message_->Init(this);
  InitTick();
  isRunSpIncreaseAvatarState = Charts().ConfigNumber("RUN_SP_INCREASE_ALLOW") == 1;
  isBattleSpIncrease = Charts().ConfigNumber("BATTLE_SP_INCREASE_ALLOW") == 1;
  isRecord = false;
}

void SkylatchMain::LoadPlayer(const std::vector<CardData>& enterpriseCards, const std::vector<CardData>& runnerCards,
                              int64_t p_runID, int64_t p_enterID, const AvatarData& runnerAvatar, bool noShuffle) {
  runner_->Load(runnerCards, p_runID, noShuffle);
  demon_->Load(enterpriseCards, p_enterID, true);
  battleField_->Load(runnerAvatar);
}

void SkylatchMain::Play() {
  runner_->Play();
  demon_->Play();
}

void SkylatchMain::Stop() {
  runner_->Stop();
  demon_->Stop();
  skill_->StopAll();
  // Every wait the match started ends with it.
  timers_.CancelAll();
  battleField_->EndGame();
  runnerSlot_->Stop();
  message_->Stop();
}

// Lists the states that allow cards, so a state added to StateRun refuses them until it is named
// here.
bool SkylatchMain::CanUseCard() const {
  return stateRun_ == StateRun::None || stateRun_ == StateRun::Ready || stateRun_ == StateRun::EventReady ||
         stateRun_ == StateRun::End;
}

PlayerData& SkylatchMain::GetPlayerData(RacesType side) {
  return side == RacesType::Demon ? demon_->Data() : runner_->Data();
}

PlayerModel& SkylatchMain::UserPlayerModel() {
  if (Session().LocalRaces() == RacesType::Demon) return *demon_;
  return *runner_;
}

// Returns true only when this call changed the state. Out-of-range, paused, halted, repeated and
// after-game-over requests return false without running an entry step themselves.
bool SkylatchMain::SetStateRun(StateRun next) {
  if (!IsDefined(next)) {
    Debugb::Warn("[rules] run state out of range dropped: " + std::to_string(static_cast<int>(next)));
    return false;
  }
  // Recorded before the pause test, so a request made during a pause is not lost. If several
  // arrive, the last one is replayed on resume.
  ResumeStateRun = next;
  const bool hitsHalt = PauseStateRun != StateRun::None && PauseStateRun == next;
  if (isPause || isGameOver_) return false;
  if (hitsHalt) {
    // Set before the action runs, so an action that calls SetResumeStateRun at once can lift the
    // pause again.
    isPause = true;
    if (PauseRunAction) PauseRunAction();
    return false;
  }
  if (next == stateRun_) return false;
  // Stored before the two calls below, so code they reach reads the new state from GetStateRun.
  stateRun_ = next;
  AdjustSpForState(next);
  RunEntryStep(next);
  return true;
}

// Moves the halt and replays the held request. With Access held and the new halt at PassServer,
// Access is entered now; if the new halt is Access itself, the action runs straight away.
void SkylatchMain::SetPauseStateRun(StateRun state, std::function<void()> action) {
  PauseStateRun = state;
  PauseRunAction = std::move(action);
  isPause = false;
  SetStateRun(ResumeStateRun);
}

void SkylatchMain::SetResumeStateRun() {
  isPause = false;
  // Cleared before the replay, otherwise the held state would hit the same halt again.
  PauseStateRun = StateRun::None;
  SetStateRun(ResumeStateRun);
}

void SkylatchMain::RunEntryStep(StateRun state) {
  auto& field = *battleField_;
  switch (state) {
    case StateRun::SelectLine:
    case StateRun::EventSelectLine: runnerSlot_->StartRun(); break;
    case StateRun::Access: field.CheckAccess(); break;
    case StateRun::AccessServer: field.AccessServer(); break;
    case StateRun::WaitActiveFirewall: field.WaitAccessFirewall(); break;
    case StateRun::BattleFirewall:
      field.BattleStart();
      runner_->BattleFirewall();
      break;
    case StateRun::FailFirewall: field.FailFirewall(); break;
    case StateRun::SuccessFirewall: field.SuccessFirewall(); break;
    case StateRun::PassFirewall:
    case StateRun::NotActivePassFirewall: field.PassFirewall(); break;
    case StateRun::PassServer: field.PassServer(); break;
    case StateRun::NextMove: field.NextFirewall(); break;
    case StateRun::End:
      runnerSlot_->EndRun();
      skill_->ActiveEndRun();
      field.EndRun();
      break;
    default: break;
  }
}

void SkylatchMain::PauseClocks(bool pause) {
  runner_->PauseActionTimer(pause, SpPauseReason::RunState);
  demon_->PauseActionTimer(pause, SpPauseReason::RunState);
}

// Sums the percentages of the rules in force. With 20 for the run and 10 for battle on the
// Runner's side, r is 30, the regeneration buff gets -30, and 30 is kept for RestoreSpeed.
void SkylatchMain::ReduceSpeed() {
  if (reducedRunner_ != 0 || reducedDemon_ != 0) return;  // a restarted run is slowed once
  float r = 0, d = 0;
  if (isRunSpIncreaseAvatarState) {
    r += static_cast<float>(Charts().ConfigNumber("RUN_SP_INCREASE_PERCENT_RUNNER"));
    d += static_cast<float>(Charts().ConfigNumber("RUN_SP_INCREASE_PERCENT_DEMON"));
  }
  if (isBattleSpIncrease) {
    PauseClocks(true);
    r += static_cast<float>(Charts().ConfigNumber("BATTLE_SP_INCREASE_PERCENT_RUNNER"));
    d += static_cast<float>(Charts().ConfigNumber("BATTLE_SP_INCREASE_PERCENT_DEMON"));
  }
  runner_->AdjustAPRegenBuff(-r);
  demon_->AdjustAPRegenBuff(-d);
  reducedRunner_ = r;
  reducedDemon_ = d;
}

void SkylatchMain::RestoreSpeed() {
  // Give back exactly what the run took, however often the hand or the end is reached.
  timers_.Cancel(speedDown_);
  runner_->AdjustAPRegenBuff(reducedRunner_);
  demon_->AdjustAPRegenBuff(reducedDemon_);
  // At zero, a second restore adds nothing and ReduceSpeed's guard lets the next run be slowed.
  reducedRunner_ = reducedDemon_ = 0;
  if (isRunSpIncreaseAvatarState || isBattleSpIncrease) PauseClocks(false);
}

void SkylatchMain::AdjustSpForState(StateRun state) {
  switch (state) {
    case StateRun::SelectLine:
    case StateRun::EventSelectLine:
      if (!isRunSpIncreaseAvatarState && !isBattleSpIncrease) break;
      timers_.Cancel(speedDown_);
      speedDown_ = timers_.After(Const::DIALOGUE_TIMER + 0.4, [this] {
        speedDown_ = 0;
        ReduceSpeed();
      });
      break;
    // A short run can get here while the slowdown is still waiting; RestoreSpeed cancels that
    // wait, so it cannot strike after the run.
    case StateRun::AccessHand:
    case StateRun::AccessServer:
    case StateRun::End: RestoreSpeed(); break;
    case StateRun::BattleFirewall:
      if (isBattleSpIncrease) PauseClocks(false);
      break;
    case StateRun::NextMove:
    case StateRun::NextMoving:
      // With both flags on, the clocks are resumed and then paused, so the battle rule wins;
      // swapping the two lines would leave them running.
      if (isRunSpIncreaseAvatarState) PauseClocks(false);
      if (isBattleSpIncrease) PauseClocks(true);
      break;
    default: break;
  }
}

int64_t SkylatchMain::UtcNowTicks() {
  using namespace std::chrono;
  return duration_cast<nanoseconds>(engine::GetClock().UtcNow().time_since_epoch()).count() / 100;
}

// If the reply came at local 1,000 with server time 940, playTick is 60, and at local 1,050 this
// returns 990. While the offset is still 0, local time comes back unchanged.
int64_t SkylatchMain::GetTick() const { return UtcNowTicks() - playTick; }

void SkylatchMain::InitTick(std::function<void(int64_t)> callback) {
  // The reply holds the lifetime token instead of this, since it may come after the match is
  // destroyed; playTick and UtcNowTicks are static and need no instance.
  Clock().RequestServerTicks([life = life_.Get(), callback = std::move(callback)](int64_t serverTicks) {
    if (life.Ended()) return;  // the match is gone
    playTick = UtcNowTicks() - serverTicks;
    if (callback) callback(serverTicks);
  });
}
