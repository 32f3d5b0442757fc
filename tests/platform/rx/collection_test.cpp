/*
 * Writes the add, remove, count and reset events of one collection into a single log, so the
 * closing comparison checks the order across the streams as well as their content. Failed edits
 * must leave no entry.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rx/reactive_collection.h"

namespace {

TEST(ReactiveCollection, ReportsAddRemoveCountAndReset) {
  rx::ReactiveCollection<std::string> c;
  std::vector<std::string> log;
  auto a = c.ObserveAdd().Subscribe([&](const rx::CollectionAddEvent<std::string>& e) {
    log.push_back("add " + std::to_string(e.Index) + " " + e.Value + " n=" + std::to_string(c.Count()));
  });
  auto r = c.ObserveRemove().Subscribe([&](const rx::CollectionRemoveEvent<std::string>& e) {
    log.push_back("remove " + std::to_string(e.Index) + " " + e.Value);
  });
  auto n = c.ObserveCountChanged().Subscribe([&](int count) { log.push_back("count " + std::to_string(count)); });
  auto z = c.ObserveReset().Subscribe([&](rx::Unit) { log.push_back("reset"); });

  c.Add("a");
  c.Add("b");
  c.Insert(0, "x");
  EXPECT_FALSE(c.Insert(9, "bad"));
  EXPECT_TRUE(c.Remove("a"));
  EXPECT_FALSE(c.Remove("missing"));
  EXPECT_FALSE(c.RemoveAt(5));
  // The first Clear reports the reset and then count 0. The second finds the collection already
  // empty, so the count has not moved and just the reset is logged.
  c.Clear();
  c.Clear();
  EXPECT_EQ(log, (std::vector<std::string>{"add 0 a n=1", "count 1", "add 1 b n=2", "count 2", "add 0 x n=3", "count 3",
                                           "remove 1 a", "count 2", "reset", "count 0", "reset"}));
}

}  // namespace
