#pragma once
// The Demon's reaction while the Runner runs, and the Runner AI's firewall battle answer.
#include "client/ai/ai_actions.h"
#include "client/ai/bt_training_black_board.h"
#include "client/ai/priority_check_node.h"
#include "client/rules/model_timers.h"

class RunPriorityCheckNode : public PriorityCheckNode {
 public:
  explicit RunPriorityCheckNode(BTTrainingDemonAIBlackBoard& board)
      : PriorityCheckNode(board.mainGame, board.aiModel), blackBoard(board) {}
  Result Execute() override;
  void Resetpriority() override;

 private:
  BTTrainingDemonAIBlackBoard& blackBoard;
};

class BattlePriorityCheckNode : public PriorityCheckNode {
 public:
  BattlePriorityCheckNode(BTTrainingRunnurAIBlackBoard& board, AIBattleDialog& dialog)
      : PriorityCheckNode(board.mainGame, board.aiModel), blackBoard(board), InGameUI(dialog) {}
  Result Execute() override;
  void Resetpriority() override;
  void Dispose() override { timers_.CancelAll(); }
  // Answers the battle dialog after a short wait; ends on its own.
  void TryBreakCreature();

 private:
  BTTrainingRunnurAIBlackBoard& blackBoard;
  AIBattleDialog& InGameUI;
  ModelTimers timers_;  // the answer's wait ends with the node
};
