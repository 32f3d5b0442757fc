#pragma once
// The training AI's actions bound to the board presenters: a card play, a run start and the
// Demon's object commands go where a player's touch goes (the board presenter of the AI's
// side, and the Runner's hand for the run button), so the AI takes the same checks, sounds
// and packets as a player.
//
// The match flow's training presenter creates one over the AI side's board presenter and
// hands it to `TrainingAI::Init` as `Bindings::actions`.
#include "client/ai/ai_actions.h"

class FieldPresenter;
class RunnerHandLink;

class PresenterAIActions : public AIPlayerActions {
 public:
  // runnerHand: the Runner's hand (its run button); may be null, then a run starts through
  // the board presenter's own run request.
  explicit PresenterAIActions(FieldPresenter& board, RunnerHandLink* runnerHand = nullptr)
      : board_(board), runnerHand_(runnerHand) {}

  bool ActionUseCard(int64_t cardId, int lineIndex, int lineSlotIndex) override;
  bool CanUseCard(int64_t cardId, int lineIndex, int lineSlotIndex) override;
  void SendUseCard(const UseCardPacket& packet) override;
  bool ActionStartRun(int lineIndex) override;
  bool ActiveObject(CreatureSlotData& object) override;
  bool RaiseUpObject(CreatureSlotData& object) override;
  bool CompleteObject(CreatureSlotData& object) override;

 private:
  FieldPresenter& board_;
  RunnerHandLink* runnerHand_;
};
