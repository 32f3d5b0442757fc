// Concurrent writes share one transaction, yet each is kept or rolled back on its own, and none
// returns before its transaction committed.
#include "services/backend/group_commit.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using backend_server::GroupCommit;
using backend_server::SqliteDb;

int64_t Count(SqliteDb& db, const char* where) {
  auto st = db.Prepare((std::string("SELECT COUNT(*) FROM t WHERE ") + where).c_str());
  st.Step();
  return st.Int(0);
}

TEST(GroupCommit, WritesThatGatherShareACommitAndFailAlone) {
  SqliteDb db(":memory:");
  db.Exec("CREATE TABLE t(v INTEGER)");
  std::mutex db_mutex;
  GroupCommit commits(db, db_mutex);

  std::unique_lock hold(db_mutex);
  constexpr int kWriters = 6;
  std::vector<std::thread> writers;
  std::vector<int> outcome(kWriters, -1);  // 1 kept, 0 rolled back, 2 threw
  std::atomic<int> returned{0};
  auto start_writer = [&](int i) {
    writers.emplace_back([&, i] {
      try {
        const bool kept = commits.Run([i](SqliteDb& d) {
          auto st = d.Prepare("INSERT INTO t(v) VALUES(?)");
          st.Bind(1, int64_t{i}).Run();
          if (i == 3) throw std::runtime_error("refused");
          return i != 4;  // 4 takes its row back
        });
        outcome[static_cast<size_t>(i)] = kept ? 1 : 0;
      } catch (const std::runtime_error&) {
        outcome[static_cast<size_t>(i)] = 2;
      }
      ++returned;
    });
  };
  // Only a hang guard: each step is met as soon as the threads get to run.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  auto wait_for = [&](auto met) {
    while (!met() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    return met();
  };
  // The first leads with a batch of its own and waits for the connection; the rest gather.
  start_writer(0);
  const bool first_leads = wait_for([&] { return commits.Committing() == 1; });
  for (int i = 1; i < kWriters && first_leads; ++i) start_writer(i);
  const bool rest_gathered = first_leads && wait_for([&] {
    return commits.Waiting() == static_cast<size_t>(kWriters - 1);
  });
  EXPECT_EQ(returned.load(), 0) << "nothing returns before its commit";
  hold.unlock();
  for (auto& w : writers) w.join();
  ASSERT_TRUE(first_leads) << "the first writer never led";
  ASSERT_TRUE(rest_gathered) << "the other writers never gathered behind it";

  EXPECT_EQ(commits.Commits(), 2u) << "the leader's own batch, then everyone who gathered";
  EXPECT_EQ(outcome, (std::vector<int>{1, 1, 1, 2, 0, 1}));
  EXPECT_EQ(Count(db, "1"), 4);
  EXPECT_EQ(Count(db, "v IN (3, 4)"), 0);
}

// A commit hands the next batch to a caller that waits for it, never to a write queued by a
// caller that has not come to wait yet (as a request's nonce is), which would leave the next
// batch without a leader.
TEST(GroupCommit, TheNextBatchIsLedByAWaitingCallerNotByAWriteNobodyWaitsFor) {
  SqliteDb db(":memory:");
  db.Exec("CREATE TABLE t(v INTEGER)");
  std::mutex db_mutex;
  GroupCommit commits(db, db_mutex);
  auto insert = [](int v) {
    return [v](SqliteDb& d) {
      auto st = d.Prepare("INSERT INTO t(v) VALUES(?)");
      st.Bind(1, int64_t{v}).Run();
      return true;
    };
  };
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  auto wait_for = [&](auto met) {
    while (!met() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    return met();
  };
  std::unique_lock hold(db_mutex);
  std::atomic<bool> led_done{false}, waiter_done{false};
  std::thread leader([&] {
    commits.Run(insert(1));
    led_done = true;
  });
  ASSERT_TRUE(wait_for([&] { return commits.Committing() == 1; }));
  const auto unwaited = commits.Queue(insert(2));  // first in the next batch, nobody waits on it
  std::thread waiter([&] {
    commits.Run(insert(3));
    waiter_done = true;
  });
  ASSERT_TRUE(wait_for([&] { return commits.Waiting() == 2; }));
  hold.unlock();
  const bool both_returned = wait_for([&] { return led_done && waiter_done; });
  if (!both_returned) commits.Flush();  // frees a hung waiter so the test can end
  leader.join();
  waiter.join();
  ASSERT_TRUE(both_returned) << "the waiting caller was never told to lead its batch";
  EXPECT_EQ(commits.Commits(), 2u);
  EXPECT_TRUE(commits.Wait(unwaited)) << "the unwaited write went in with the waiter's batch";
  EXPECT_EQ(Count(db, "1"), 3);
}

TEST(GroupCommit, AFailedCommitKeepsNothingAndTheNextBatchStartsClean) {
  SqliteDb db(":memory:");
  db.Exec("PRAGMA foreign_keys=ON");
  db.Exec("CREATE TABLE p(id INTEGER PRIMARY KEY);"
          "CREATE TABLE t(v INTEGER REFERENCES p(id) DEFERRABLE INITIALLY DEFERRED)");
  std::mutex db_mutex;
  GroupCommit commits(db, db_mutex);
  // The row without its parent passes its own statement and is refused only at COMMIT.
  EXPECT_THROW(commits.Run([](SqliteDb& d) {
    d.Prepare("INSERT INTO p(id) VALUES(1)").Run();
    d.Prepare("INSERT INTO t(v) VALUES(2)").Run();
    return true;
  }),
               backend_server::SqliteError);
  EXPECT_EQ(Count(db, "1"), 0);
  auto parents = db.Prepare("SELECT COUNT(*) FROM p");
  parents.Step();
  EXPECT_EQ(parents.Int(0), 0) << "the whole batch was rolled back";
  EXPECT_TRUE(commits.Run([](SqliteDb& d) {
    d.Prepare("INSERT INTO p(id) VALUES(2)").Run();
    d.Prepare("INSERT INTO t(v) VALUES(2)").Run();
    return true;
  }));
  EXPECT_EQ(Count(db, "v = 2"), 1);
}

}  // namespace
