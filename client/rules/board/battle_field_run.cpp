// The board's side of a run: preparing the lane, arrival at each stop, bypass or battle,
// the activation wait, the battle time limit, the server, and the end of the run.
#include <random>

#include "client/data/debugb.h"
#include "client/rules/board/battle_field_model.h"
#include "client/rules/board/runner_slot_model.h"
#include "client/rules/const_match.h"
#include "client/rules/skylatch_main.h"

// Locks the lane, prepares it and starts the avatar's timed walk. A lane out of range changes
// nothing and returns false, so the lock marker holds either kNoLine or a valid index.
bool BattleFieldModel::ReadyRun(int lineIndex, int64_t firstUnit) {
  if (lineIndex < 0 || lineIndex >= Const::MAX_BATTLEFIELD_LINE) {
    Debugb::Warn("[rules] run on a lane out of range dropped: " + std::to_string(lineIndex));
    return false;
  }
  SetLockLines(lineIndex, shadowLineIndex_);
  // EndRun does not clear this one, so GetLine(-1) still finds the lane after the run.
  runLineRecently_ = lineIndex;
  BattleFieldLines[lineIndex].ReadyRun();
  BattleFieldLines[lineIndex].StartRunAt(firstUnit);
  // The shadow marker is kNoLine when there is no shadow, which must not be used as an index.
  if (shadowLineIndex_ >= 0 && shadowLineIndex_ < Const::MAX_BATTLEFIELD_LINE)
    BattleFieldLines[shadowLineIndex_].ReadyRun();
  avatar.Ready(lineIndex);
  return true;
}

int64_t BattleFieldModel::FirstUnitOfRun(int lineIndex) const {
  const FieldLineData* line = lineIndex >= 0 && lineIndex < Const::MAX_BATTLEFIELD_LINE ? GetLine(lineIndex) : nullptr;
  return line ? line->FirstUnitOfRun() : FieldLineData::kNoUnit;
}

// kNoLine removes the shadow. Otherwise a lane is drawn again until it differs from selectLine:
// for lane 2 the result is 0, 1, 3 or 4.
void BattleFieldModel::SetShadowLine(int selectLine) {
  if (selectLine == kNoLine) {
    SetLockLines(lockLineIndex_, kNoLine);
    return;
  }
  // Each client draws its own shadow lane (it is only shown).
  std::mt19937 gen{std::random_device{}()};
  std::uniform_int_distribution<int> pick(0, Const::MAX_BATTLEFIELD_LINE - 1);
  int lane;
  do lane = pick(gen);
  while (lane == selectLine);
  SetLockLines(lockLineIndex_, lane);
}

void BattleFieldModel::SetLockLines(int lockLine, int shadowLine) {
  if (lockLine == lockLineIndex_ && shadowLine == shadowLineIndex_) return;
  // Both markers are written before the notice goes out, so a listener does not see a new lock
  // beside an old shadow. An unchanged pair sends no notice.
  lockLineIndex_ = lockLine;
  shadowLineIndex_ = shadowLine;
  lockLinesChanged_.OnNext(rx::Unit{});
}

// Above 1 the run stands at a creature, 1 is the server and 0 the hand; -1 means that no run holds
// a lane.
int BattleFieldModel::GetAccessIndex() const {
  const FieldLineData* line = lockLineIndex_ == kNoLine ? nullptr : GetLine(lockLineIndex_);
  return line ? line->AccessIndex : -1;
}

int BattleFieldModel::GetAccessShadowIndex() const {
  const FieldLineData* line = shadowLineIndex_ < 0 ? nullptr : GetLine(shadowLineIndex_);
  return line ? line->AccessIndex : -1;
}

// Gives nullptr when no lane is locked, so callers must test the result.
std::shared_ptr<CreatureSlotData> BattleFieldModel::GetAccessSlotData() const {
  const FieldLineData* line = lockLineIndex_ == kNoLine ? nullptr : GetLine(lockLineIndex_);
  return line ? line->GetAccessSlot() : nullptr;
}

// False both for a creature that is not active and for no unit at all.
bool BattleFieldModel::CheckFirewall() const {
  auto slot = GetAccessSlotData();
  return slot && slot->IsActive;
}

// The avatar's speed value counts once for each stop between the last position and the next. From
// 5 to a stop at 3 with speed 400 this gives 400 * 2 = 800.
int64_t BattleFieldModel::AvatarMoveTime() const {
  const FieldLineData* line = GetLine(avatar.lineIndex);
  const int at = line ? line->AccessIndex : 0;
  return static_cast<int64_t>(avatar.Data().speed) * (avatar.startAccessIndex - at);
}

// Setting the avatar to Access is what brings the watch from Init into AvatarUpdate, where the
// kind of stop is decided.
void BattleFieldModel::Access() {
  if (auto slot = GetAccessSlotData()) slot->SetState("Wait");
  avatar.Access();
}

void BattleFieldModel::AvatarUpdate(StateAvatar state) {
  if (state == StateAvatar::Access) {
    const FieldLineData* line = GetLine(avatar.lineIndex);
    const int at = line ? line->AccessIndex : -1;
    // The next move is measured from this stop, so AvatarMoveTime does not count the way already
    // covered.
    avatar.startAccessIndex = at;
    // Index 3 goes to AccessFirewall at once. Index 1 or 0 first passes through EndAccess for half
    // a second. With -1 the state stays at Access.
    if (at > 1)
      avatar.SetState(StateAvatar::AccessFirewall);
    else if (at == 0)
      CheckEndAccessTiming(StateAvatar::AccessHand);
    else if (at == 1)
      CheckEndAccessTiming(StateAvatar::AccessServer);
  } else if (state == StateAvatar::RunEnd) {
    Access();
  }
}

void BattleFieldModel::CheckEndAccessTiming(StateAvatar state) {
  avatar.SetState(StateAvatar::EndAccess);
  timers_.Cancel(endAccessTimer_);
  endAccessTimer_ = timers_.After(0.5, [this, state] {
    endAccessTimer_ = 0;
    // If the run ended or moved on during the half second, the state is no longer EndAccess and
    // the late step must not overwrite it.
    if (avatar.state() == StateAvatar::EndAccess) avatar.SetState(state);
  });
}

// Chooses the next step by the kind of stop. An active creature or a server goes to the bypass
// skills first, a creature that is not active starts the activation wait, and the hand is accessed
// directly.
void BattleFieldModel::CheckAccess() {
  const int at = GetAccessIndex();
  auto& slots = m_MainGame->RunnerSlot();
  if (at > 1) {
    if (CheckFirewall())
      slots.UseByPass(SkillEventStyle::BypassFirst);
    else
      m_MainGame->SetStateRun(StateRun::WaitActiveFirewall);
  } else if (at == 1) {
    slots.UseByPass(SkillEventStyle::BypassServer);
  } else if (at == 0) {
    m_MainGame->SetStateRun(StateRun::AccessHand);
  }
}

// Runs a countdown and a watch on the creature's activation side by side. Whichever finishes first
// calls ResetWaitActive, which cancels both, so a single outcome follows.
void BattleFieldModel::WaitAccessFirewall() {
  auto unit = GetAccessSlotData();
  if (!unit) return;
  unit->StartCrashTimer(Const::GetUnityTick(m_MainGame->Charts().ConfigNumber("WAIT_RAISEUP_TIME")));
  prevTick_ = m_MainGame->GetTick();
  // The callbacks hold the creature weakly, so the wait does not keep a removed creature alive.
  std::weak_ptr<CreatureSlotData> weak = unit;
  auto timeout = [this] {
    // Only the side that owns the Runner's packets reports the timeout, so it is not sent twice.
    if (m_MainGame->IsMyPacket(RacesType::Runner)) m_MainGame->Relay().PassCreatureNotActive();
  };
  timers_.Cancel(crashTimer_);
  crashTimer_ = timers_.EveryFrame([this, weak, timeout] {
    auto u = weak.lock();
    if (!u) {
      crashTimer_ = 0;
      return false;
    }
    UpdateWaitTimer(u, timeout);
    // UpdateWaitTimer may have cancelled this very timer, so the answer is read again after the
    // call.
    return timers_.IsRunning(crashTimer_);
  });
  timers_.Cancel(activeWatch_);
  activeWatch_ = timers_.Watch<bool>(
      [weak] {
        auto u = weak.lock();
        return u && u->IsActive;
      },
      [this, weak](const bool&) {
        // The test is on the creature at the run's current stop, so an activation that no longer
        // matters to the run starts no bypass.
        if (!CheckFirewall()) return;
        ResetWaitActive(weak.lock().get());
        m_MainGame->RunnerSlot().UseByPass(SkillEventStyle::BypassFirst);
      },
      true);
}

void BattleFieldModel::UpdateWaitTimer(const std::shared_ptr<CreatureSlotData>& unit,
                                       const std::function<void()>& action) {
  const int64_t now = m_MainGame->GetTick();
  // Adds the ticks since the last frame and stops at the maximum. At 90 of 100, a frame of 16
  // ticks gives 100, not 106, and the wait is over.
  unit->CrashTimer = std::min(unit->CrashTimer + (now - prevTick_), unit->CrashTimerMax);
  prevTick_ = now;
  if (unit->CrashTimer >= unit->CrashTimerMax) {
    // The reset comes before the action, so the action finds no wait still running.
    ResetWaitActive(unit.get());
    if (action) action();
  }
}

// Accepts nullptr, in which case the timers stop and no creature's count is touched.
void BattleFieldModel::ResetWaitActive(CreatureSlotData* unit) {
  timers_.Cancel(crashTimer_);
  timers_.Cancel(activeWatch_);
  if (unit) unit->CrashTimer = 0;
}

void BattleFieldModel::GiveUpFirewall() {
  if (auto unit = GetAccessSlotData()) ResetWaitActive(unit.get());
}

bool BattleFieldModel::IsWaitingActivation() const { return timers_.IsRunning(crashTimer_); }

void BattleFieldModel::WaitBattleFirewall() {
  // The tutorial has no time limit, and neither has a stop without a unit.
  if (!GetAccessSlotData() || m_MainGame->IsTutorial()) return;
  CancelBattleTimer();
  // Two phases under one id, so a break, a crash or the run's end cancels whichever runs.
  battleTimer_ = timers_.After(Const::RUN_MSG_TIMER, [this] {
    // The setting is in milliseconds and the timer takes seconds: 30000 becomes 30.0.
    const double limit = static_cast<double>(m_MainGame->Charts().ConfigNumber("WAIT_BATTLE_TIME")) / 1000.0;
    battleTimer_ = timers_.After(limit, [this] {
      battleTimer_ = 0;
      m_MainGame->SetStateRun(StateRun::BattleTimeOver);
    });
  });
}

void BattleFieldModel::CancelBattleTimer() { timers_.Cancel(battleTimer_); }

bool BattleFieldModel::IsBattleTimerRunning() const { return timers_.IsRunning(battleTimer_); }

// Breaks the creature without moving the run on; CrashFirewall adds the step to NextMove.
void BattleFieldModel::BreakFirewall() {
  CancelBattleTimer();
  if (FieldLineData* line = lockLineIndex_ == kNoLine ? nullptr : GetLine(lockLineIndex_)) line->CrashFirewall();
}

void BattleFieldModel::CrashFirewall() {
  BreakFirewall();
  m_MainGame->SetStateRun(StateRun::NextMove);
}

// The creature goes into its death state at once but stays visible through the message wait and
// the avatar's success time. Only then is it hidden and the run moved on.
void BattleFieldModel::SuccessFirewall() {
  auto unit = GetAccessSlotData();
  if (unit) unit->SetState("Death");
  m_MainGame->Audio().PlaySfx("ingame_creature_broken");
  std::weak_ptr<CreatureSlotData> weak = unit;
  timers_.After(Const::RUN_MSG_TIMER, [this, weak] {
    avatar.Success([this, weak] {
      if (auto u = weak.lock()) u->IsShowObject = false;
      m_MainGame->SetStateRun(StateRun::NextMove);
    });
  });
}

void BattleFieldModel::PassFirewall() {
  if (auto unit = GetAccessSlotData()) unit->SetState("React");
  timers_.After(Const::RUN_MSG_TIMER, [this] {
    // Pass also sets the flag that lets NextFirewall move on without a further message wait.
    avatar.Pass([this] { m_MainGame->SetStateRun(StateRun::NextMove); });
  });
}

void BattleFieldModel::FailFirewall() {
  if (auto unit = GetAccessSlotData()) unit->SetState("Attack");
  // A lost battle ends the run after the avatar's fail wait; there is no next stop.
  avatar.Fail([this] { m_MainGame->SetStateRun(StateRun::End); });
}

void BattleFieldModel::NextFirewall() {
  if (lockLineIndex_ == kNoLine) return;
  BattleFieldLines[lockLineIndex_].NextAccessSlot();
  m_MainGame->SetStateRun(StateRun::NextMoving);
  // After a bypass the avatar leaves at once. After a battle it waits for the message first.
  if (avatar.IsPassSuccess())
    avatar.NextMove();
  else
    timers_.After(Const::RUN_MSG_TIMER, [this] { avatar.NextMove(); });
}

// The server is opened locally on both sides, but the packet with its instance id goes out only
// from the Runner's side.
void BattleFieldModel::AccessServer() {
  auto server = GetAccessSlotData();
  if (!server) return;
  server->IsActive = true;
  if (m_MainGame->IsMyPacket(RacesType::Runner)) {
    PlayRunPacket p;
    p.racesType = RacesType::Runner;
    p.stateRun = StateRun::OpenServer;
    p.creatureId = server->InstantId;
    m_MainGame->Relay().PlayRun(p, nullptr);
  }
}

void BattleFieldModel::PassServer() {
  timers_.After(Const::RUN_MSG_TIMER, [this] { m_MainGame->SetStateRun(StateRun::AccessHand); });
}

void BattleFieldModel::EndRun() {
  // Whatever the run left waiting ends with it.
  CancelBattleTimer();
  ResetWaitActive(nullptr);
  // The timers above are stopped even when no lane is locked; the rest needs the lane.
  if (lockLineIndex_ == kNoLine) return;
  // The unit is found through the lock marker, so it must be reset before the marker is cleared.
  if (auto unit = GetAccessSlotData()) {
    unit->SetState("Wait");
    unit->CrashTimer = 0;
  }
  SetWaitLine(lockLineIndex_);
  // The shadow marker is kept; SetShadowLine with kNoLine takes it away.
  SetLockLines(kNoLine, shadowLineIndex_);
  avatar.End();
}

void BattleFieldModel::SetWaitLine(int line) {
  waitLineIndex_ = line;
  // A newer run restarts the five seconds, so an older timer cannot clear its marker early.
  timers_.Cancel(waitLineTimer_);
  waitLineTimer_ = timers_.After(5.0, [this] {
    waitLineTimer_ = 0;
    waitLineIndex_ = -1;
  });
}

void BattleFieldModel::ResetCreatures() {
  // Uses the avatar's lane, which EndRun leaves in place, so this also works once the lock is
  // gone.
  if (FieldLineData* line = GetLine(avatar.lineIndex)) {
    line->CreatureResetSkill();
    line->ShowObject(true);
  }
}
