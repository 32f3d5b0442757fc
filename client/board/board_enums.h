#pragma once
// States shared by the board's presenters, hands, slots and the creature views.
#include <cstdint>

// The Runner hand's run button.
enum class StateRunButton : int32_t { None = 0, Wait = 1, Ready = 2, Pushed = 3, CardPushed = 4, Pause = 5, Playing = 6 };

// The kind of Runner slot the selected card must be applied to.
enum class StateSelectDevice : int32_t { None = 0, Element = 1, Food = 2, Tool = 3 };

// Animation states of a board model (its timelines are named model + "_" + state name).
enum class StateCreature : int32_t {
  None = 0,
  Summon = 1,
  NoAct_Idle = 2,
  NoAct_Idle2 = 3,
  Act_Idle = 4,
  Act_Idle2 = 5,
  Bat_Idle = 6,
  Active = 7,
  Def_Succ = 8,
  Def_Run = 9,
  Def_Fail = 10,
  Act_Bypass = 11,
  NoAct_Bypass = 12,
  Grow = 13,
  Run_Get = 14,
  Ma_Get = 15,
  Run_Approach = 16,
};

const char* StateCreatureName(StateCreature state);
