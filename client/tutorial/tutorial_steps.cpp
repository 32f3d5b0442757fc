/*
 * Translates the chart's enum values into the kinds the tutorial script acts on. Steps are sorted
 * by number range first and by single value after that, actions by a plain table, and the run
 * state of a halt step is read out of its enumerator's name. A value that fits nowhere yields
 * Unhandled or None, so callers need to deal with those two results.
 */
#include "client/tutorial/tutorial_steps.h"

#include <string>

#include "client/data/enum_names.h"

TutorialStepKind ClassifyStep(TutorialType type) {
  const int v = static_cast<int>(type);
  // Both bounds are inclusive. A value between the ranges, 199, belongs to neither and goes on to
  // the switch, as does anything below 101.
  if (v >= 101 && v <= 198) return TutorialStepKind::Focus;
  if (v >= 200 && v <= 299) return TutorialStepKind::Halt;
  switch (type) {
    case TutorialType::ActionEnterprise: return TutorialStepKind::ActionDemon;
    case TutorialType::ActionRunner: return TutorialStepKind::ActionRunner;
    case TutorialType::SayActor: return TutorialStepKind::Say;
    case TutorialType::Delay: return TutorialStepKind::Delay;
    case TutorialType::ResumeRun: return TutorialStepKind::Resume;
    case TutorialType::ShowElemental: return TutorialStepKind::ShowElemental;
    default: return TutorialStepKind::Unhandled;
  }
}

TutorialActionKind ClassifyAction(TutorialActionType type) {
  switch (type) {
    case TutorialActionType::ActionUseCard: return TutorialActionKind::UseCard;
    case TutorialActionType::ActionAddAp: return TutorialActionKind::AddAp;
    case TutorialActionType::ActionAddCredit: return TutorialActionKind::AddCredit;
    case TutorialActionType::ActionRaiseUp: return TutorialActionKind::RaiseUp;
    case TutorialActionType::ActionActive: return TutorialActionKind::Active;
    case TutorialActionType::ActionUseRun: return TutorialActionKind::UseRun;
    case TutorialActionType::ActionSuccess: return TutorialActionKind::Success;
    case TutorialActionType::ActionFail: return TutorialActionKind::Fail;
    case TutorialActionType::ActionKeepBuff: return TutorialActionKind::KeepBuffGuide;
    case TutorialActionType::ActionLineBuff: return TutorialActionKind::LineBuffGuide;
    case TutorialActionType::ActionTargetBuff: return TutorialActionKind::TargetBuffGuide;
    case TutorialActionType::ActionKeepBuffLineDeActive: return TutorialActionKind::ClearBuffGuide;
    case TutorialActionType::ActionElementSlotActive: return TutorialActionKind::ElementSlotOpen;
    case TutorialActionType::ActionElementSlotDeActive: return TutorialActionKind::ElementSlotClose;
    default: return TutorialActionKind::Unhandled;
  }
}

StateRun ConvertStateRun(TutorialType type) {
  const int v = static_cast<int>(type);
  if (v < 200 || v > 299) return StateRun::None;
  const std::string_view name = EnumName(type);
  constexpr std::string_view prefix = "WaitRun";
  // The names are part of the logic: what follows "WaitRun" has to be the name of a StateRun
  // value. If the two enums drift apart the result is None and EqualState is false, while
  // ClassifyStep still reports Halt. A name shorter than the prefix fails this comparison, so the
  // substr below cannot start past the end.
  if (name.substr(0, prefix.size()) != prefix) return StateRun::None;
  return EnumFromName<StateRun>(name.substr(prefix.size())).value_or(StateRun::None);
}
