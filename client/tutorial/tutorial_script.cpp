/*
 * Turns each step the model hands out into one call on the stage or the match rules.
 * ActionTutorial sorts steps by sequence type and sends the two action kinds to ActionPlayer,
 * which sorts them again by action type. Along every path the completion action is either run at
 * once, passed on to whatever carries out the step, or dropped, and dropping it is how the script
 * stops, since the model moves on only through it.
 */
#include "client/tutorial/tutorial_script.h"

#include "client/data/debugb.h"
#include "client/rules/board/battle_field_model.h"
#include "client/rules/board/field_line_data.h"
#include "client/rules/const_match.h"
#include "client/rules/skylatch_main.h"
#include "client/tutorial/tutorial_steps.h"

TutorialScript::TutorialScript(SkylatchMain& main, TutorialStage& stage, TutorialDataManager* cursor)
    : main_(main), stage_(stage), model_(cursor) {
  // The handler captures this, so the script object must stay at the same address while the model
  // can still hand out steps.
  model_.Init(&main_, [this](TutorialData& step, std::function<void()> complete) {
    ActionTutorial(step, std::move(complete));
  });
}

void TutorialScript::ActionTutorial(TutorialData& step, std::function<void()> complete) {
  // Hidden before the step is sorted, so the previous step's box or focus is gone even when the
  // new step shows nothing.
  stage_.HideViews();
  switch (ClassifyStep(step.sequenceType)) {
    case TutorialStepKind::Focus: stage_.ShowFocus(step, std::move(complete)); return;
    case TutorialStepKind::Halt: PauseRun(step, std::move(complete)); return;
    case TutorialStepKind::ActionDemon: ActionPlayer(RacesType::Demon, step, std::move(complete)); return;
    case TutorialStepKind::ActionRunner: ActionPlayer(RacesType::Runner, step, std::move(complete)); return;
    case TutorialStepKind::Say: stage_.ShowScenario(step, std::move(complete)); return;
    // Needs no timer of its own, because the model waits the step's time after completion: a timer
    // of 2000 gives two seconds before the next step.
    case TutorialStepKind::Delay: complete(); return;
    case TutorialStepKind::Resume:
      main_.SetResumeStateRun();
      complete();
      return;
    case TutorialStepKind::ShowElemental: stage_.ShowElemental(step, std::move(complete)); return;
    case TutorialStepKind::Unhandled: break;
  }
  Debugb::LogWarning("[tutorial] step ", step.num, " of type ", static_cast<int>(step.sequenceType),
                     " is not played; the script stops");
}

void TutorialScript::PauseRun(TutorialData& step, std::function<void()> complete) {
  // The action goes to the match root along with the run state to pause at, so the step stays open
  // until the root runs it.
  main_.SetPauseStateRun(ConvertStateRun(step.sequenceType), std::move(complete));
}

void TutorialScript::ActionPlayer(RacesType side, TutorialData& step, std::function<void()> complete) {
  PlayerData& player = main_.GetPlayerData(side);
  switch (ClassifyAction(step.actionType)) {
    case TutorialActionKind::UseCard: {
      UseCardPacket packet;
      packet.racesType = side;
      packet.instantId = Const::GetInstantId();
      packet.cardId = step.actionCode;
      packet.lineIndex = step.lineIndex;
      packet.lineSlotIndex = -1;
      stage_.UseCard(packet, std::move(complete));
      return;
    }
    case TutorialActionKind::AddAp:
      // Resource changes are applied directly to the player's data and take effect within the
      // call, so the step can complete straight after.
      player.AddAP(static_cast<int32_t>(step.actionCode));
      complete();
      return;
    case TutorialActionKind::AddCredit:
      player.AddCredit(static_cast<int32_t>(step.actionCode), false, -1);
      complete();
      return;
    // RaiseUp and Active look up a Demon object and are played for the Demon, even if the step
    // itself is a Runner action.
    case TutorialActionKind::RaiseUp: EnterpriseAction(ActionSlotType::RaiseUp, step, std::move(complete)); return;
    case TutorialActionKind::Active: EnterpriseAction(ActionSlotType::Active, step, std::move(complete)); return;
    case TutorialActionKind::UseRun: {
      PlayRunPacket packet;
      packet.racesType = side;
      packet.stateRun = StateRun::SelectLine;
      packet.lineIndex = step.lineIndex;
      stage_.PlayRun(packet, std::move(complete));
      return;
    }
    case TutorialActionKind::Success: stage_.NetStateRun(StateRun::SuccessFirewall, std::move(complete)); return;
    case TutorialActionKind::Fail: stage_.NetStateRun(StateRun::FailFirewall, std::move(complete)); return;
    case TutorialActionKind::KeepBuffGuide:
      // The flags are line, slot and keep, in that order. The three guide actions set exactly one
      // of them, and the clear action sets none and also deselects the hand card.
      stage_.ShowEventCardTouchGuide(false, false, true);
      complete();
      return;
    case TutorialActionKind::LineBuffGuide:
      stage_.ShowEventCardTouchGuide(true, false, false);
      complete();
      return;
    case TutorialActionKind::TargetBuffGuide:
      stage_.ShowEventCardTouchGuide(false, true, false);
      complete();
      return;
    case TutorialActionKind::ClearBuffGuide:
      stage_.UnSelectHandCard();
      stage_.ShowEventCardTouchGuide(false, false, false);
      complete();
      return;
    case TutorialActionKind::ElementSlotOpen:
      stage_.SetElementSlotPanel(true);
      complete();
      return;
    case TutorialActionKind::ElementSlotClose:
      stage_.SetElementSlotPanel(false);
      complete();
      return;
    case TutorialActionKind::Unhandled: break;
  }
  Debugb::LogWarning("[tutorial] action ", static_cast<int>(step.actionType), " of step ", step.num,
                     " is not played; the script stops");
}

void TutorialScript::EnterpriseAction(ActionSlotType type, const TutorialData& step, std::function<void()> complete) {
  std::shared_ptr<CreatureSlotData> object;
  // A negative stage index means the lane's Treasure and not a creature: lane 2 with stage -1
  // gives the Treasure of lane 2, while lane 2 with stage 0 asks for the creature at stage 0. An
  // unknown lane leaves the object null, which the test below catches.
  if (step.stageIndex < 0) {
    if (FieldLineData* line = main_.BattleField().GetLine(step.lineIndex)) object = line->Treasure;
  } else {
    object = main_.BattleField().GetCreature(step.lineIndex, step.stageIndex);
  }
  if (!object) {
    // A script naming an empty place would otherwise crash; it stops here instead.
    Debugb::LogWarning("[tutorial] step ", step.num, ": no Demon object at lane ", step.lineIndex, " stage ",
                       step.stageIndex, "; the script stops");
    return;
  }
  // The local shared pointer keeps the object alive for the length of this call, even if the move
  // takes it off the board.
  stage_.UseSlot(RacesType::Demon, type, *object, std::move(complete));
}
