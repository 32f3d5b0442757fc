#pragma once
// The Runner's avatar: its lane, the position it last left, whether it takes part in a run,
// and its animation state, with the timed steps between states.
#include <cstdint>
#include <functional>
#include <vector>

#include "client/data/avatar_data.h"
#include "client/data/enums.h"
#include "client/rules/model_timers.h"

class AvatarModel {
 public:
  using Action = std::function<void()>;

  void Init();
  void SetAvatarData(const AvatarData& data) { data_ = data; }
  const AvatarData& Data() const { return data_; }

  void Ready(int index);
  void Start();
  void AvatarRunStart();
  void ResetReady(int index);
  void Move();
  void NextMove() { Move(); }
  void MoveSkip();
  void Access();
  void Battle() { SetState(StateAvatar::BattleStart); }
  void Pass(Action endAction);
  void Success(Action endAction);
  void Fail(Action endAction);
  void OpenServer(bool isTrap, Action endAction);
  void SelectHand() { SetState(StateAvatar::AccessHand); }
  void End();
  void FieldReset() { SetState(StateAvatar::ResetField); }
  void StopTimer();
  // Ends every timer, the pass wait too (the match is over).
  void StopAll() { timers_.CancelAll(); listed_.clear(); }

  StateAvatar state() const { return state_; }
  void SetState(StateAvatar s) { state_ = s; }
  bool IsShow() const { return isShow_; }
  bool IsPassSuccess() const { return isPassSuccess_; }

  int lineIndex = 0;
  int startAccessIndex = 5;

 private:
  void AfterListed(double seconds, Action fn);

  bool isShow_ = false;
  bool isPassSuccess_ = false;
  StateAvatar state_ = StateAvatar::None;
  AvatarData data_;
  ModelTimers timers_;
  std::vector<ModelTimers::Id> listed_;  // the timers Move, NextMove and StopTimer cancel
};
