/*
 * Walks the avatar through its run states on timers: Ready, Set, SummonGo, then Run. Most steps go
 * through AfterListed, which lets Move and StopTimer cancel what is still pending. The states set
 * here are what the board watches to move the run on.
 */
#include "client/rules/board/avatar_model.h"
#include "client/rules/const_match.h"


void AvatarModel::Init() {
  SetState(StateAvatar::None);
  lineIndex = 0;
}

void AvatarModel::AfterListed(double seconds, Action fn) {
  // Finished timers are dropped here, so the list does not grow through a long match.
  std::erase_if(listed_, [this](ModelTimers::Id id) { return !timers_.IsRunning(id); });
  listed_.push_back(timers_.After(seconds, std::move(fn)));
}

void AvatarModel::Ready(int index) {
  SetState(StateAvatar::Ready);
  lineIndex = index;
  startAccessIndex = 5;
  isShow_ = true;
  isPassSuccess_ = false;
  AfterListed(2.0, [this] { Start(); });
}

void AvatarModel::Start() {
  SetState(StateAvatar::Set);
  AfterListed(Const::DIALOGUE_TIMER, [this] { AvatarRunStart(); });
}

void AvatarModel::AvatarRunStart() {
  SetState(StateAvatar::SummonGo);
  AfterListed(0.25, [this] { Move(); });
}

void AvatarModel::ResetReady(int index) {
  SetState(StateAvatar::ReStart);
  lineIndex = index;
  startAccessIndex = 5;
  AfterListed(1.0, [this] { Move(); });
}

void AvatarModel::Move() {
  // A pending start step would otherwise fire later and overwrite Run with an earlier state.
  StopTimer();
  SetState(StateAvatar::Run);
}

void AvatarModel::MoveSkip() {
  SetState(StateAvatar::RunSkip);
  AfterListed(1.0, [this] { SetState(StateAvatar::RunEnd); });
}

void AvatarModel::Access() {
  isPassSuccess_ = false;
  SetState(StateAvatar::Access);
}

void AvatarModel::Pass(Action endAction) {
  SetState(StateAvatar::Avoid);
  // Stays true until the next Access or Ready, so the board can tell a bypass from a won battle.
  isPassSuccess_ = true;
  // This wait is not listed, so StopTimer and Move leave it running and endAction still comes.
  timers_.After(0.5, [endAction = std::move(endAction)] {
    if (endAction) endAction();
  });
}

void AvatarModel::Success(Action endAction) {
  SetState(StateAvatar::SuccessFirewall);
  AfterListed(3.0, [endAction = std::move(endAction)] {
    if (endAction) endAction();
  });
}

void AvatarModel::Fail(Action endAction) {
  SetState(StateAvatar::FailFirewall);
  AfterListed(Const::AVATAR_FAIL_WAIT_TIME, [endAction = std::move(endAction)] {
    if (endAction) endAction();
  });
}

void AvatarModel::OpenServer(bool isTrap, Action endAction) {
  SetState(isTrap ? StateAvatar::Trap : StateAvatar::Treasure);
  AfterListed(3.0, [endAction = std::move(endAction)] {
    if (endAction) endAction();
  });
}

void AvatarModel::End() {
  SetState(StateAvatar::End);
  isShow_ = false;
}

void AvatarModel::StopTimer() {
  for (auto& id : listed_) timers_.Cancel(id);
  listed_.clear();
}
