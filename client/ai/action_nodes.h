#pragma once
// The leaves that turn the scored action into a concrete play: which card, lane, stage, slot
// or board object. Card plays and run starts become the blackboard's pending action.
#include <memory>
#include <vector>

#include "client/ai/bt_node.h"
#include "client/ai/bt_training_black_board.h"

class DeviceSlotData;

class ActionDemonNode : public BTNode {
 public:
  explicit ActionDemonNode(BTTrainingDemonAIBlackBoard& board) : blackBoard(board) {}

  void FortressSpawn();
  void KeepSpawn();
  bool RaiseUpTarget(const std::shared_ptr<CreatureSlotData>& target);
  bool CompletedTarget(const std::shared_ptr<CreatureSlotData>& target);
  bool ActiveTarget(const std::shared_ptr<CreatureSlotData>& target);
  void TryRandomRaiseUp();
  std::vector<std::shared_ptr<CreatureSlotData>> GetKeepList(const std::vector<CardCategory>& categories) const;
  void TryRandomTreasureActive();

 protected:
  template <class T>
  const T& Pick(const std::vector<T>& list) {
    const int n = static_cast<int>(list.size());
    int i = blackBoard.Random().RandomPick(0, n);
    if (i < 0 || i >= n) i = 0;
    return list[i];
  }

  BTTrainingDemonAIBlackBoard& blackBoard;
};

class DemonNormalActionNode : public ActionDemonNode {
 public:
  using ActionDemonNode::ActionDemonNode;
  Result Execute() override;
  void RandomRaiseUp();
  void RandomCreatureActive();
};

class RunActionNode : public ActionDemonNode {
 public:
  using ActionDemonNode::ActionDemonNode;
  Result Execute() override;
  void AccessCreatureActive();
};

class RunnerNormalActionNode : public BTNode {
 public:
  explicit RunnerNormalActionNode(BTTrainingRunnurAIBlackBoard& board) : blackBoard(board) {}
  Result Execute() override;

  std::shared_ptr<CardData> GetMyUseCard(bool isRandom);
  bool Run();
  void SlotEvent(const CardData& card);
  // The slots a slot-event card may go onto (by its first skill's type); empty: none now.
  std::vector<std::shared_ptr<DeviceSlotData>> SlotEventTargets(const CardData& card) const;
  void Item(const CardData& card);
  void Spell(const CardData& card);
  void RunCard(const CardData& card);

 private:
  template <class T>
  const T& Pick(const std::vector<T>& list) {
    const int n = static_cast<int>(list.size());
    int i = blackBoard.Random().RandomPick(0, n);
    if (i < 0 || i >= n) i = 0;
    return list[i];
  }

  BTTrainingRunnurAIBlackBoard& blackBoard;
};
