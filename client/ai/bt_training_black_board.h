#pragma once
// The training AI's blackboard: the keyed facts, a summary per lane, the decision record and
// the one pending action, which is chosen once, tried at once and retried on later ticks
// until it succeeds or a cancel rule drops it. One variant per race.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/ai/ai_actions.h"
#include "client/ai/ai_random.h"
#include "client/ai/bt_black_board.h"
#include "client/ai/bt_priority_data.h"

class SkylatchMain;
class PlayerModel;
class PlayerData;

// What every node of one AI shares. All pointers outlive the AI.
struct AIContext {
  SkylatchMain* mainGame = nullptr;
  PlayerModel* aiModel = nullptr;
  AIPlayerActions* actions = nullptr;
  AIRandom* random = nullptr;
};

class BTTrainingAIBlackBoard : public BTBlackBoard {
 public:
  explicit BTTrainingAIBlackBoard(const AIContext& context);
  void Dispose() override;
  virtual void PreCaching() {}
  virtual bool ExecuteWaitAction() { return false; }

  void SetNextExceute(const CardData& card, int line, int slot, const std::string& name);
  bool IsReadyExecuteAction() const { return PriorityData.IsReadyExecuteAction; }
  void ClearWaitAction();
  void ReCalcPriority();

  PlayerData& AIData();
  AIRandom& Random() { return *context_.random; }
  AIPlayerActions& Actions() { return *context_.actions; }
  const AIContext& Context() const { return context_; }

  std::vector<BTLineData> LineDatas;
  BTPriorityData PriorityData;
  int32_t overMana = 30;
  int32_t delay = 0;
  PlayerModel* aiModel;
  SkylatchMain* mainGame;

 protected:
  std::string StandByLine() ;

  AIContext context_;
};

class BTTrainingDemonAIBlackBoard : public BTTrainingAIBlackBoard {
 public:
  using BTTrainingAIBlackBoard::BTTrainingAIBlackBoard;
  void PreCaching() override;
  bool ExecuteWaitAction() override;

  // The cheapest card of the category in the battle deck, ties to the later card; null when
  // none costs 100 or less.
  std::shared_ptr<CardData> FindCheapCardFromCategory(CardCategory category) const;
  void SetNextExecuteRaiseUp(std::shared_ptr<CreatureSlotData> target);
  void SetNextExecuteComplete(std::shared_ptr<CreatureSlotData> target);
  void CreatureSpawnPriorityUp(int n) { PriorityData.FortressSpawn += n; }
  void TreasureSpawnPriorityUp(int n) { PriorityData.KeepSpawn += n; }
  void ActivePriorityUp(int n) { PriorityData.Active += n; }
  void CreatureActivePriorityUp(int n) { PriorityData.CreatureActive += n; }
  void RaiseUpPriorityUp(int n) { PriorityData.RaiseUp += n; }

  std::shared_ptr<CardData> cheapCreatureCard;
  int32_t raiseUpCount = 0;
  int32_t raiseUpCountOver = 3;
};

class BTTrainingRunnurAIBlackBoard : public BTTrainingAIBlackBoard {
 public:
  using BTTrainingAIBlackBoard::BTTrainingAIBlackBoard;
  bool ExecuteWaitAction() override;

  void SetNextExecuteRunnerSlot(int64_t cardId, int64_t slotId);
  void SetNextExecuteRun(int lineIndex);
  // Whether the Runner can break through every firewall of the lane (-1: the latest run's).
  bool RunRunCore(int lineIndex);

  bool isBreakCreature = false;
  bool isBattle = false;
  bool isNewCommand = false;
};
