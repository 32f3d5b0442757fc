#pragma once
// The match-loading step: the kinds of match, then the steps the match scene's presenters and
// object pool pass while they load. One value for the process, shown by the loading bar.
#include <cstdint>

#include "platform/rx/reactive_property.h"

enum class InGameLoading : int32_t {
  None = 0,
  NormalMatch = 1,
  Training = 2,
  Tutorial = 3,
  Awake = 4,
  InitStart = 5,
  InitFinish = 6,
  LoadStart = 7,
  LoadField = 8,
  LoadHand = 9,
  LoadCommon = 10,
  LoadRunner = 11,
  LoadDevil = 12,
  LoadEffect = 13,
  LoadSound = 14,
  WaitGame = 15,
  StartGame = 16,
};

class InGameLoadingState {
 public:
  static rx::ReactiveProperty<InGameLoading>& LoadingState() {
    static rx::ReactiveProperty<InGameLoading> state{InGameLoading::None};
    return state;
  }
  static void SetLoadingState(InGameLoading step) { LoadingState().SetValue(step); }
};
