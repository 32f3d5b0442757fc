#pragma once
// The Demon AI's scoring while no run is on: place a keep, place a creature, activate a
// creature, or raise up / activate a keep; with the lane and element or kind of a placement.
#include <vector>

#include "client/ai/bt_training_black_board.h"
#include "client/ai/priority_check_node.h"

struct DemonPriorityData {
  int32_t priority = 0;
  BTExecuteAction category = BTExecuteAction::None;
};

class DemonNormalSafePriorityCheckNode : public PriorityCheckNode {
 public:
  explicit DemonNormalSafePriorityCheckNode(BTTrainingDemonAIBlackBoard& board)
      : PriorityCheckNode(board.mainGame, board.aiModel), blackBoard(board) {}
  Result Execute() override;
  void Resetpriority() override;

  void Caching();
  void CalcFortressPriority();
  void CalcKeepPriority();
  void CalcFortressActive();
  void CalcKeepActive();
  void CalcFortressSpawnDetailPriority();
  void CalcKeepSpawnPriority();
  void CalcExecutionPriority();

 private:
  int Lanes() const { return static_cast<int>(blackBoard.LineDatas.size()); }
  int PickLane();
  BTExecuteAction TieRule();

  BTTrainingDemonAIBlackBoard& blackBoard;
  int treasureTotalCount = 0, coreCount = 0, trapCount = 0, treasureCount = 0;
  int creatureTotalCount = 0, lineCreatureExistCount = 0;
  int coreAllInLineIndex = -1;
  std::vector<DemonPriorityData> priority;
  int raiseUp = 0, creatureActive = 0;
};
