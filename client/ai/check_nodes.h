#pragma once
// The leaves that read the match into the blackboard each tick and steer the mode selector.
#include "client/ai/bt_node.h"
#include "client/ai/bt_training_black_board.h"

class CheckNode : public BTNode {
 public:
  explicit CheckNode(BTTrainingAIBlackBoard& board) : blackBoard(board) {}

 protected:
  BTTrainingAIBlackBoard& blackBoard;
};

class SPCheckNode : public CheckNode {
 public:
  using CheckNode::CheckNode;
  Result Execute() override;
};

class MPCheckNode : public CheckNode {
 public:
  using CheckNode::CheckNode;
  Result Execute() override;
};

// SUCCESS while a run is on (the avatar is shown).
class RunCheckNode : public CheckNode {
 public:
  using CheckNode::CheckNode;
  Result Execute() override;
};

// SUCCESS while no run is on.
class NormalCheckNode : public CheckNode {
 public:
  using CheckNode::CheckNode;
  Result Execute() override;
};

class KeepCheckNode : public CheckNode {
 public:
  using CheckNode::CheckNode;
  Result Execute() override;
};

class FortressCheckNode : public CheckNode {
 public:
  using CheckNode::CheckNode;
  Result Execute() override;
};

class AccessCheckNode : public CheckNode {
 public:
  using CheckNode::CheckNode;
  Result Execute() override;
};

class BattleCheckNode : public BTNode {
 public:
  explicit BattleCheckNode(BTTrainingRunnurAIBlackBoard& board) : blackBoard(board) {}
  Result Execute() override;

 private:
  BTTrainingRunnurAIBlackBoard& blackBoard;
};
