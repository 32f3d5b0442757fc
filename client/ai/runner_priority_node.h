/*
 * Declares a behaviour-tree node whose members are working data for a single scoring pass. Execute
 * clears them through Resetpriority, fills them step by step and leaves the outcome on the
 * blackboard.
 */
#pragma once
// The Runner AI's scoring while no run is on: five card categories are scored and sorted,
// and the record names the kind of action, the element wanted and the lane for a run.
#include <vector>

#include "client/ai/bt_training_black_board.h"
#include "client/ai/priority_check_node.h"

struct RunnerPriorityData {
  int32_t priority = 0;
  CardCategory category = CardCategory::None;
};

class RunnerNormalSafePriorityCheckNode : public PriorityCheckNode {
 public:
  explicit RunnerNormalSafePriorityCheckNode(BTTrainingRunnurAIBlackBoard& board)
      : PriorityCheckNode(board.mainGame, board.aiModel), blackBoard(board) {}
  Result Execute() override;
  void Resetpriority() override;

  bool EmergencyRun() const;
  void CalcCard();
  void CalcLineSituation();
  void CalcOverCard();
  void CalcRunnerSlot();
  void CalcElementSlot();
  void CalcRun();
  void CalcPriority();
  void ExecuteActionHandRandomCard();
  void ExecuteActionItem();
  void ExecuteActionSpell();
  void ExecuteActionRun(int firstPriority, const RunnerPriorityData& second);

 private:
  bool HandHas(CardCategory category) const;
  int Credit() const;
  bool SlotsFull() const;

  // Held by reference, so the board must outlive this node; TrainingAI::Dispose drops the tree
  // before the board.
  BTTrainingRunnurAIBlackBoard& blackBoard;
  bool hasFoodCard = false, hasToolCard = false, hasRunCard = false, hasPotionCard = false, hasSpellCard = false,
       hasElementCard = false, hasWaterElement = false, hasEarthElement = false, hasFireElement = false;
  bool isEquipElement = false, isEquipFire = false, isEquipWater = false, isEquipEarth = false,
       isEquipFood = false, isEquipTool = false;
  // Entries may be null and are skipped wherever the hand is searched.
  std::vector<std::shared_ptr<CardData>> handCards;
  // Indexes into blackBoard.LineDatas, valid only for the pass that filled them.
  std::vector<int> emptyBothLine, emptyKeepLine, emptyFortressLine, raiseUpLine, treasureLine;
  std::vector<RunnerPriorityData> priority;
  int runBestLineIndex = -1;
  // itemPriority is shared by the tool, food and element steps, each overwriting it.
  int itemPriority = 0, runPriority = 0, spellPriority = 0;
  int curItemCardCount = 0, curRunCardCount = 0, curElementCardCount = 0, curSpellCardCount = 0;
};
