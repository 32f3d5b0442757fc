#pragma once
// Base of the scoring nodes: they write the decision record and never act themselves.
#include "client/ai/bt_node.h"

class SkylatchMain;
class PlayerModel;

class PriorityCheckNode : public BTNode {
 public:
  PriorityCheckNode(SkylatchMain* main, PlayerModel* model) : mainGame(main), aiModel(model) {}
  Result Execute() override { return Result::RUNNING; }
  virtual void Resetpriority() {}

 protected:
  SkylatchMain* mainGame;
  PlayerModel* aiModel;
};
