// Two writes of one row at the same moment, each changing its own column: both are kept. The
// store's read hook makes both requests read the row before either writes, the order in which
// one write would undo the other.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/backend/crypto_util.h"
#include "platform/backend/protocol.h"
#include "platform/backend/request_signature.h"
#include "services/backend/service.h"
#include "services/backend/sqlite_store.h"

namespace {

using backend_server::Json;
using backend_server::Request;

// The first two reads of a round wait for each other; later reads (a retry) pass at once.
class ReadMeeting {
 public:
  void Arrive() {
    std::unique_lock lock(mutex_);
    // The order of the test matters: reads_ grows only while armed. In a round the first read
    // makes it 1 and waits, the second makes it 2 and wakes the first, and a third makes it 3 and
    // returns at once.
    if (!armed_ || ++reads_ > 2) return;
    cv_.notify_all();
    // Only a hang guard: the partner read is already on its way.
    cv_.wait_for(lock, std::chrono::seconds(30), [this] { return reads_ >= 2; });
  }
  // Starts a fresh round by clearing the count. Race() calls it only before its second thread
  // starts and after that thread is joined, so neither of its calls is in progress when the count
  // is reset.
  void Arm(bool on) {
    std::lock_guard lock(mutex_);
    armed_ = on;
    reads_ = 0;
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  bool armed_ = false;
  int reads_ = 0;
};

// Calls the service directly with signed requests, without HTTP, so that two threads can enter
// Handle() together and meet in the store's read hook.
class RowRace : public ::testing::Test {
 protected:
  RowRace() {
    std::string t = (std::filesystem::temp_directory_path() / "skylatch-race-XXXXXX").string();
    // mkdtemp writes the final name over the X's, so it needs the string's own writable buffer.
    dir_ = mkdtemp(t.data());
    s_.app_id = backend::GenerateApplicationKey();
    s_.signature_key = backend::GenerateApplicationKey();
    s_.password_cost = backend_server::PasswordCost::Min;
    // A file database: its reads run on their own connections, beside the writer.
    store_ = std::make_unique<backend_server::SqliteStore>((dir_ / "backend.db").string());
    // The meeting is not armed yet, so the reads of the setup and of ordinary calls pass straight
    // through.
    store_->SetRowReadHook([this](int64_t) { meeting_.Arrive(); });
    service_ = std::make_unique<backend_server::Service>(*store_, s_);
    service_->SeedDefaults();
    // token_ is still empty, so this call goes out without an authorization. If sign-up fails the
    // token stays empty, which each test checks first.
    const auto up = Call(backend::path::kSignUp, R"({"id":"racer","password":"pw"})");
    token_ = up.body.value("access_token", "");
  }
  ~RowRace() override {
    // The service refers to the store, so it goes first; the store is then gone before its
    // directory is deleted.
    service_.reset();
    store_.reset();
    std::filesystem::remove_all(dir_);
  }
  backend_server::Reply Call(const std::string& path, const std::string& body) {
    const int64_t now = backend_server::NowMs() / 1000;
    Request r;
    r.path = path;
    r.body = body;
    r.app_id = s_.app_id;
    r.timestamp = std::to_string(now);
    r.nonce = backend::NewNonce();
    r.remote_address = "192.0.2.7";
    if (!token_.empty()) r.authorization = "Bearer " + token_;
    // Comes last because the signature covers the fields set above, including the authorization.
    // The same `now` is used for the timestamp and the signature, so the two cannot differ.
    r.signature = backend::SignRequest(
        s_.signature_key, {r.app_id, now, r.nonce, r.method, r.path, r.authorization, r.body});
    return service_->Handle(r);
  }
  // Runs both calls at once, their reads made to meet.
  std::pair<int, int> Race(const std::function<int()>& a, const std::function<int()>& b) {
    meeting_.Arm(true);
    int sa = 0;
    std::thread other([&] { sa = a(); });
    const int sb = b();
    // sa is written by the other thread and may be read only after this join.
    other.join();
    meeting_.Arm(false);
    return {sa, sb};
  }

  std::filesystem::path dir_;
  backend_server::Settings s_;
  std::unique_ptr<backend_server::SqliteStore> store_;
  std::unique_ptr<backend_server::Service> service_;
  ReadMeeting meeting_;
  std::string token_;
};

// SKYLATCH_ROW_RACES sets the number of races for a longer one-off run (20 by default).
int RaceCount() {
  const char* v = std::getenv("SKYLATCH_ROW_RACES");
  // Unset, zero, negative or non-numeric values all end up as the default of 20.
  const int n = v ? std::atoi(v) : 0;
  return n > 0 ? n : 20;
}

TEST_F(RowRace, TwoUpdatesOfOneRowAtOnceKeepBothColumns) {
  ASSERT_FALSE(token_.empty());
  const int races = RaceCount();
  for (int i = 0; i < races; ++i) {
    const std::string slot = std::to_string(i);
    ASSERT_EQ(Call(backend::path::kTableInsert,
                   R"({"table":"UserInfo","row":{"Slot":)" + slot + "}}")
                  .status,
              201);
    auto update = [&](const char* column) {
      // column is copied because the returned function outlives this call's parameter; slot is
      // taken by reference and lives until the end of the race.
      return [&, column] {
        return Call(backend::path::kTableUpdate, R"({"table":"UserInfo","where":{"Slot":)" + slot +
                                                     R"(},"row":{")" + column + R"(":)" + slot + "}}")
            .status;
      };
    };
    // Both updates write the slot number, each to its own column, so race 7 should leave Gold 7
    // and Gems 7 in the row with Slot 7.
    const auto [a, b] = Race(update("Gold"), update("Gems"));
    EXPECT_EQ(a, 200) << "race " << i;
    EXPECT_EQ(b, 200) << "race " << i;
  }
  int lost = 0;
  for (int i = 0; i < races; ++i) {
    const std::string slot = std::to_string(i);
    const auto rows =
        Call(backend::path::kTableSelect, R"({"table":"UserInfo","where":{"Slot":)" + slot + "}}");
    ASSERT_EQ(rows.body["rows"].size(), 1u) << "slot " << slot << ": " << rows.body.dump();
    const Json& row = rows.body["rows"][0];
    // Numbers come back as text under "N", so slot 7 reads {"N":"7"}. A missing column falls back
    // to null, which does not match and counts as lost.
    const bool kept = row.value("Gold", Json()) == Json({{"N", slot}}) &&
                      row.value("Gems", Json()) == Json({{"N", slot}});
    if (!kept) ++lost;
    EXPECT_TRUE(kept) << "row " << slot << ": " << row.dump();
  }
  std::printf("lost updates: %d of %d races\n", lost, races);
}

TEST_F(RowRace, AScoreWrittenBesideAnUpdateOfTheSameRowKeepsBoth) {
  ASSERT_FALSE(token_.empty());
  const auto tables = Call(backend::path::kRankTables, "{}");
  ASSERT_EQ(tables.status, 200);
  std::string uuid;
  // The uuid stays empty when no table has this title, and the assertion below then prints what
  // was returned.
  for (const auto& t : tables.body["rows"])
    if (t["title"]["S"] == "Total_All") uuid = t["uuid"]["S"];
  ASSERT_FALSE(uuid.empty()) << tables.body.dump();
  const auto inserted =
      Call(backend::path::kTableInsert, R"({"table":"UserRank","row":{"ClassType":"1","Score":0}})");
  ASSERT_EQ(inserted.status, 201);
  const std::string in_date = inserted.body["inDate"];
  // The two writes take different routes to the same row: one through the ranking's score call,
  // the other through a plain table update.
  const auto [score, other] = Race(
      [&] {
        return Call(backend::path::kRankScore, R"({"uuid":")" + uuid +
                                                   R"(","table":"UserRank","inDate":")" + in_date +
                                                   R"(","row":{"Score":42}})")
            .status;
      },
      [&] {
        return Call(backend::path::kTableUpdate,
                    R"({"table":"UserRank","where":{"inDate":")" + in_date + R"("},"row":{"Wins":3}})")
            .status;
      });
  EXPECT_EQ(score, 200);
  EXPECT_EQ(other, 200);
  const auto rows = Call(backend::path::kTableSelect, R"({"table":"UserRank"})");
  ASSERT_EQ(rows.body["rows"].size(), 1u);
  const Json& row = rows.body["rows"][0];
  // The row began with Score 0 and no Wins, so 42 and 3 together show that neither write put back
  // the older row it had read.
  EXPECT_EQ(row.value("Score", Json()), Json({{"N", "42"}})) << row.dump();
  EXPECT_EQ(row.value("Wins", Json()), Json({{"N", "3"}})) << row.dump();
}

}  // namespace
