/*
 * Runs children in list order and folds their results into one, which each composite also keeps in
 * _result.
 */
#include "client/ai/bt_node.h"

void BTSequence::Dispose() {
  for (auto& node : _nodes) node->Dispose();
  _nodes.clear();
}

Result BTSequence::Execute() {
  // An empty sequence succeeds. RUNNING is only remembered, so a later child can still turn the
  // whole pass into a FAILURE.
  Result running = Result::SUCCESS;
  // Index loop: a child may not change the list, but Dispose from inside a child would.
  for (size_t i = 0; i < _nodes.size(); ++i) {
    const Result r = _nodes[i]->Execute();
    if (r == Result::FAILURE) {
      _result = Result::FAILURE;
      return _result;
    }
    if (r == Result::RUNNING) running = Result::RUNNING;
  }
  _result = running;
  return _result;
}

void BTSelector::Dispose() {
  for (auto& node : _nodes) node->Dispose();
  _nodes.clear();
}

// RUNNING ends the search just as SUCCESS does; an empty list fails.
Result BTSelector::Execute() {
  for (size_t i = 0; i < _nodes.size(); ++i) {
    const Result r = _nodes[i]->Execute();
    if (r != Result::FAILURE) {
      _result = r;
      return _result;
    }
  }
  _result = Result::FAILURE;
  return _result;
}

// RUNNING passes through unchanged, and a null child counts as FAILURE, so it comes out as
// SUCCESS.
Result BTInverter::Execute() {
  Result r = _node ? _node->Execute() : Result::FAILURE;
  if (r == Result::SUCCESS)
    r = Result::FAILURE;
  else if (r == Result::FAILURE)
    r = Result::SUCCESS;
  _result = r;
  return _result;
}
