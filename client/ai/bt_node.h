#pragma once
// The generic behaviour-tree pieces: result values, the node base and the three composites.
#include <memory>
#include <vector>

enum class Result : int { RUNNING = 0, SUCCESS = 1, FAILURE = 2 };

class BTNode {
 public:
  virtual ~BTNode() = default;
  virtual void Dispose() {}
  virtual Result Execute() { return Result::FAILURE; }

 protected:
  Result _result = Result::FAILURE;  // written by composites only
};

using BTNodeList = std::vector<std::unique_ptr<BTNode>>;

// Runs every child in order; RUNNING does not stop it, the first FAILURE does.
class BTSequence : public BTNode {
 public:
  explicit BTSequence(BTNodeList nodes) : _nodes(std::move(nodes)) {}
  void Dispose() override;
  Result Execute() override;

 private:
  BTNodeList _nodes;
};

// The first child that does not fail decides.
class BTSelector : public BTNode {
 public:
  explicit BTSelector(BTNodeList nodes) : _nodes(std::move(nodes)) {}
  void Dispose() override;
  Result Execute() override;

 private:
  BTNodeList _nodes;
};

class BTInverter : public BTNode {
 public:
  explicit BTInverter(std::unique_ptr<BTNode> node) : _node(std::move(node)) {}
  void Dispose() override {
    if (_node) _node->Dispose();
  }
  Result Execute() override;

 private:
  std::unique_ptr<BTNode> _node;
};
