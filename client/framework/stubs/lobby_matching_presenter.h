#pragma once
// The match-loading step the loading bar shows. Stand-in for the lobby's matchmaking
// presenter, which owns the step in its own subsystem.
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

class LobbyMatchingPresenter {
 public:
  static rx::ReactiveProperty<InGameLoading>& LoadingState() {
    static rx::ReactiveProperty<InGameLoading> state{InGameLoading::None};
    return state;
  }
  // Setting the same step again still reports it, so every report reaches the bar.
  static void SetLoadingState(InGameLoading step) { LoadingState().SetValueAndForceNotify(step); }
};
