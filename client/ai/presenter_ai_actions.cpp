/*
 * Carries the training AI's commands to the board presenter or the rules model behind it, and
 * returns their answers. Most calls are plain forwards. Starting a run is the exception, as it may
 * have to go through the run button's states first.
 */
#include "client/ai/presenter_ai_actions.h"

#include "client/board/board_parts.h"
#include "client/board/presenter/field_presenter.h"
#include "client/board/presenter/runner_field_presenter.h"
#include "client/rules/board/runner_slot_model.h"
#include "client/rules/skylatch_main.h"

bool PresenterAIActions::ActionUseCard(int64_t cardId, int lineIndex, int lineSlotIndex) {
  return board_.ActionUseCard(cardId, lineIndex, lineSlotIndex);
}

bool PresenterAIActions::CanUseCard(int64_t cardId, int lineIndex, int lineSlotIndex) {
  // Without a match no card counts as usable, and the send below does nothing.
  SkylatchMain* main = board_.MainGame();
  return main && main->Runner().CanUseCard(cardId, lineIndex, lineSlotIndex);
}

void PresenterAIActions::SendUseCard(const UseCardPacket& packet) {
  if (SkylatchMain* main = board_.MainGame()) main->Relay().UseCard(packet, nullptr);
}

// Fails on a board that is not the Runner's. The button path is taken only from Ready; otherwise
// the request goes straight to the board.
bool PresenterAIActions::ActionStartRun(int lineIndex) {
  auto* runner = dynamic_cast<RunnerFieldPresenter*>(&board_);
  if (!runner) return false;
  if (runnerHand_ && runnerHand_->IsReadyPlayRun().Value() == StateRunButton::Ready) {
    // The run button's press, then the lane touch: the board turns the pushed button into
    // the run request and sets the button back when the request is refused.
    runnerHand_->IsReadyPlayRun().SetValue(StateRunButton::Pushed);
    runner->ActionSelectLine(lineIndex);
    // Playing means the request went through; any other state is reported as a failed start.
    return runnerHand_->IsReadyPlayRun().Value() == StateRunButton::Playing;
  }
  return runner->ActionStartRun(lineIndex);
}

bool PresenterAIActions::ActiveObject(CreatureSlotData& object) { return board_.ActionActiveObject(object); }

bool PresenterAIActions::RaiseUpObject(CreatureSlotData& object) { return board_.RaiseUpFieldObject(object); }

bool PresenterAIActions::CompleteObject(CreatureSlotData& object) { return board_.CompleteFieldObject(object); }
