#pragma once
// What a tutorial step is, by its kind: the dispatch of the step kinds, the scripted actions
// of the opponent and of the player, and the run state a halt step waits for.
#include "client/data/chart_enums.h"
#include "client/data/enums.h"

enum class TutorialStepKind {
  Focus,           // 101..198: point at one element of the match screen
  Halt,            // 200..299: stop the run when it reaches a state
  ActionDemon,     // a scripted action of the Demon
  ActionRunner,    // a scripted action of the Runner
  Say,             // a speaker's line
  Delay,           // only the step's wait
  Resume,          // resume the halted run
  ShowElemental,   // the element table
  Unhandled,       // the script stops here
};

TutorialStepKind ClassifyStep(TutorialType type);

enum class TutorialActionKind {
  UseCard,
  AddAp,
  AddCredit,
  RaiseUp,
  Active,
  UseRun,
  Success,
  Fail,
  KeepBuffGuide,
  LineBuffGuide,
  TargetBuffGuide,
  ClearBuffGuide,
  ElementSlotOpen,
  ElementSlotClose,
  Unhandled,
};

TutorialActionKind ClassifyAction(TutorialActionType type);

// The run state a halt step waits for: the step's name without "WaitRun", read as a run
// state; None for types outside the halt range.
StateRun ConvertStateRun(TutorialType type);
inline bool EqualState(StateRun state, TutorialType type) {
  const StateRun s = ConvertStateRun(type);
  return s != StateRun::None && s == state;
}
