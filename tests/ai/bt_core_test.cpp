// The composite nodes' result rules and the blackboard's read-adds-default rule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/ai/bt_black_board.h"
#include "client/ai/bt_node.h"

namespace {

// A child with a fixed result that logs its calls: its name on Execute, '~' on Dispose. The trace
// is held by reference, so it must outlive the leaf.
class Leaf : public BTNode {
 public:
  Leaf(Result r, std::string& trace, char name) : r_(r), trace_(trace), name_(name) {}
  Result Execute() override {
    trace_ += name_;
    return r_;
  }
  void Dispose() override { trace_ += '~'; }

 private:
  Result r_;
  std::string& trace_;
  char name_;
};

constexpr Result R = Result::RUNNING, S = Result::SUCCESS, F = Result::FAILURE;

// Names the children 'a', 'b' and so on by position, so a trace of "ab" means the first two ran,
// in that order, and no later one did.
BTNodeList Leaves(const std::vector<Result>& results, std::string& trace) {
  BTNodeList list;
  for (size_t i = 0; i < results.size(); ++i)
    list.push_back(std::make_unique<Leaf>(results[i], trace, static_cast<char>('a' + i)));
  return list;
}

struct Case {
  std::vector<Result> children;
  Result sequence;
  std::string sequenceRan;
  Result selector;
  std::string selectorRan;
};

TEST(BTCompositeTest, SequenceAndSelectorByChildResults) {
  // In the second row the sequence passes the running 'a' and stops at the failing 'b', giving
  // "ab", while the selector already settles for the running 'a'.
  const Case cases[] = {
      {{R, S, R}, R, "abc", R, "a"},  // RUNNING never stops a sequence
      {{R, F, S}, F, "ab", R, "a"},
      {{S, S}, S, "ab", S, "a"},
      {{F, F}, F, "a", F, "ab"},
      {{F, S}, F, "a", S, "ab"},
      {{}, S, "", F, ""},
  };
  for (const auto& c : cases) {
    std::string trace;
    // Each composite gets leaves of its own, since the list holds unique_ptrs and is handed over.
    BTSequence seq(Leaves(c.children, trace));
    EXPECT_EQ(seq.Execute(), c.sequence);
    EXPECT_EQ(trace, c.sequenceRan);
    trace.clear();
    BTSelector sel(Leaves(c.children, trace));
    EXPECT_EQ(sel.Execute(), c.selector);
    EXPECT_EQ(trace, c.selectorRan);
  }
}

// Three leaves, two of them under a nested selector, must leave three marks. The marks carry no
// names, so the string proves that each leaf was reached, not in which order.
TEST(BTCompositeTest, InverterAndDepthFirstDispose) {
  std::string trace;
  const std::pair<Result, Result> flips[] = {{R, R}, {S, F}, {F, S}};
  for (const auto& [in, out] : flips) EXPECT_EQ(BTInverter(std::make_unique<Leaf>(in, trace, 'x')).Execute(), out);

  trace.clear();
  BTNodeList inner = Leaves({S, S}, trace);
  BTNodeList outer;
  outer.push_back(std::make_unique<BTSelector>(std::move(inner)));
  outer.push_back(std::make_unique<Leaf>(S, trace, 'z'));
  BTSequence root(std::move(outer));
  root.Dispose();
  EXPECT_EQ(trace, "~~~");
  trace.clear();
  EXPECT_EQ(root.Execute(), S) << "a disposed sequence has no children left";
  EXPECT_EQ(trace, "");
}

TEST(BTBlackBoardTest, ReadsAddTheDefaultAndWritesReplace) {
  BTBlackBoard board;
  // Has to come before the first read, because GetValueInt itself creates the entry.
  EXPECT_FALSE(board.HasInt(BTKey::CoreCount));
  EXPECT_EQ(board.GetValueInt(BTKey::CoreCount), 0);
  EXPECT_TRUE(board.HasInt(BTKey::CoreCount));
  EXPECT_FALSE(board.GetValueBool(BTKey::HasSP));
  EXPECT_TRUE(board.HasBool(BTKey::HasSP));
  board.SetValueInt(BTKey::RunLineIndex, 3);
  board.SetValueInt(BTKey::RunLineIndex, 1);
  EXPECT_EQ(board.GetValueInt(BTKey::RunLineIndex), 1);
  board.Dispose();
  EXPECT_FALSE(board.HasInt(BTKey::RunLineIndex));
}

}  // namespace
