// The service in process with hooks that hold a request where it stands: one account's large
// reads, or a worker, held as long as the test likes, show what still gets through.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/backend/client.h"
#include "platform/backend/protocol.h"
#include "platform/log/log.h"
#include "services/backend/http_server.h"
#include "services/backend/service.h"
#include "services/backend/sqlite_store.h"
#include "tests/services/backend/backend_process.h"

namespace {

using backend::Json;
using backend_test::Await;

// Holds every caller of Pass() until Open(); counts who is held.
class Gate {
 public:
  void Pass() {
    std::unique_lock lock(mutex_);
    // The count goes up before the wait and never comes down, so it tells how many calls have ever
    // entered, including ones that found the gate already open.
    ++held_;
    cv_.notify_all();
    // There is no time limit here: a held thread leaves only after Open(). The predicate also lets
    // a caller that arrives after Open() through without sleeping.
    cv_.wait(lock, [this] { return open_; });
  }
  void Open() {
    std::lock_guard lock(mutex_);
    open_ = true;
    cv_.notify_all();
  }
  int Held() {
    std::lock_guard lock(mutex_);
    return held_;
  }
  // Returns false if fewer than n callers arrive before the hang guard runs out, so a test fails
  // with a message instead of waiting forever. More than n arrivals also count as success.
  bool WaitHeld(int n) {
    std::unique_lock lock(mutex_);
    return cv_.wait_for(lock, std::chrono::duration<double>(test_support::kHangGuardSeconds), [&] { return held_ >= n; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  int held_ = 0;
  bool open_ = false;
};

// Runs the store, service and HTTP server inside the test process, so a test can set hooks on them
// and still talk to them through real clients. Start() has to succeed before Client() or
// SignedUp() is used, because both need the bound port.
class InProcessServer {
 public:
  explicit InProcessServer(const std::function<void(backend_server::Settings&)>& tune) {
    // Port 0 lets the system pick a free port; Bind() returns the one it got.
    s_.port = 0;
    s_.database = (dir_.Path() / "backend.db").string();
    s_.app_id = backend::GenerateApplicationKey();
    s_.signature_key = backend::GenerateApplicationKey();
    s_.password_cost = backend_server::PasswordCost::Min;
    s_.password_checks_queued = 4096;
    // Runs after the defaults and before anything is built from s_, so a test can override each
    // value above and the store, service and server all see the result.
    tune(s_);
    store_ = std::make_unique<backend_server::SqliteStore>(s_.database);
    service_ = std::make_unique<backend_server::Service>(*store_, s_);
    server_ = std::make_unique<backend_server::HttpServer>(*service_, s_);
  }
  // Stop() makes Run() return, and the join must finish before server_ is destroyed, since the
  // serving thread is still using it. The thread is not joinable when Start() was never called or
  // Bind() failed.
  ~InProcessServer() {
    server_->Stop();
    if (serving_.joinable()) serving_.join();
  }
  bool Start() {
    // Binding happens on the calling thread, so port_ is set before the serving thread exists and
    // a failed bind starts no thread.
    port_ = server_->Bind();
    if (port_ <= 0) return false;
    serving_ = std::thread([this] { server_->Run(); });
    // Waits at least a millisecond per turn, so roughly five seconds or more before giving up; the
    // return value then reports whether the loop really came up.
    for (int i = 0; i < 5000 && !server_->IsRunning(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return server_->IsRunning();
  }
  std::unique_ptr<backend::Client> Client() const {
    backend::ClientSettings cs;
    cs.port = port_;
    cs.app_id = s_.app_id;
    cs.signature_key = s_.signature_key;
    auto c = std::make_unique<backend::Client>();
    c->Initialize(cs);
    return c;
  }
  std::unique_ptr<backend::Client> SignedUp(const std::string& id) const {
    auto c = Client();
    // A failed sign-up is recorded with the id but does not end the test here; the client is
    // returned either way.
    EXPECT_TRUE(Await(*c, [&](auto d) { c->CustomSignUp(id, "pw", d); }).IsSuccess()) << id;
    return c;
  }
  backend_server::SqliteStore& Store() { return *store_; }
  backend_server::HttpServer& Server() { return *server_; }

 private:
  // The order of these members matters. They are destroyed from the bottom up, so the server goes
  // before the service it calls, the service before the store it refers to, and the directory
  // after the store that has its database there.
  backend_test::TempDir dir_;
  backend_server::Settings s_;
  std::unique_ptr<backend_server::SqliteStore> store_;
  std::unique_ptr<backend_server::Service> service_;
  std::unique_ptr<backend_server::HttpServer> server_;
  std::thread serving_;
  int port_ = 0;
};

TEST(Isolation, AnAccountsLargeReadsHoldingTheirReadersHoldUpNoOtherAccount) {
  InProcessServer server([](backend_server::Settings& s) {
    s.threads = 4;
    s.account_bytes_in_flight = 1 << 30;  // all its reads at once (the budget has its own test)
  });
  ASSERT_TRUE(server.Start());
  // The large account: every client of it reads all its rows, held while their reads are open.
  constexpr int kLargeReads = 3;  // all workers but one
  constexpr int kRows = 40;
  std::vector<std::unique_ptr<backend::Client>> large;
  large.push_back(server.SignedUp("large"));
  // One read of all rows carries 40 x 200 KiB = 8,192,000 bytes of blobs. Three at once make
  // 24,576,000, far below the 1 << 30 allowed in flight, so the byte budget does not keep any of
  // them from reaching the gate.
  const std::string big(200 * 1024, 'x');
  for (int i = 0; i < kRows; ++i)
    ASSERT_TRUE(Await(*large[0], [&](auto d) {
                  large[0]->Insert("CharacterInfo", Json{{"Slot", i}, {"Blob", big}}, d);
                }).IsSuccess());
  auto other = server.SignedUp("other");
  ASSERT_TRUE(Await(*other, [&](auto d) { other->Insert("UserInfo", Json{{"Gold", 1}}, d); })
                  .IsSuccess());
  // Starts at 1 because large[0] was signed in by its sign-up. The further clients log in to the
  // same account, so all the reads belong to one owner.
  for (int i = 1; i < kLargeReads; ++i) {
    large.push_back(server.Client());
    ASSERT_TRUE(Await(*large.back(), [&](auto d) { large.back()->CustomLogin("large", "pw", d); })
                    .IsSuccess());
  }
  const int64_t large_id = server.Store().AccountByCustomId("large", nullptr)->id;

  Gate reads;
  // Set only now, after the rows are in and the id is known, so the setup above cannot be held.
  // Rows of other owners pass by the gate.
  server.Store().SetRowReadHook([&](int64_t owner) {
    if (owner == large_id) reads.Pass();
  });
  // Sized in full before the reads start, since each callback writes to its own index.
  std::vector<std::optional<backend::Result>> large_results(kLargeReads);
  for (int i = 0; i < kLargeReads; ++i)
    large[static_cast<size_t>(i)]->GetMyData("CharacterInfo", Json::object(), 100,
                                          [&, i](const backend::Result& r) {
                                            large_results[static_cast<size_t>(i)] = r;
                                          });
  ASSERT_TRUE(reads.WaitHeld(kLargeReads)) << "every large read holds its reader";

  // Meanwhile the other account reads, writes and signs in: none of it waits for the large one.
  EXPECT_EQ(Await(*other, [&](auto d) { other->GetMyData("UserInfo", Json::object(), 10, d); })
                .FlatRows()
                .size(),
            1u);
  // Changes Gold from 1 to 2; the read further down expects 2, which shows that the write took
  // effect while the large reads were held.
  EXPECT_TRUE(Await(*other, [&](auto d) {
                other->Update("UserInfo", Json{{"owner_inDate", other->UserInDate()}},
                              Json{{"Gold", 2}}, d);
              }).IsSuccess());
  EXPECT_TRUE(Await(*other, [&](auto d) { other->Insert("CharacterInfo", Json{{"Slot", 1}}, d); })
                  .IsSuccess());
  auto newcomer = server.SignedUp("newcomer");
  const auto read_back =
      Await(*other, [&](auto d) { other->GetMyData("UserInfo", Json::object(), 10, d); });
  ASSERT_EQ(read_back.FlatRows().size(), 1u);
  EXPECT_EQ(read_back.FlatRows()[0]["Gold"], 2);
  for (const auto& r : large_results) EXPECT_FALSE(r.has_value()) << "the large reads are still held";

  // Has to come before the polling below, as no large read can finish while the gate is shut.
  reads.Open();
  for (int i = 0; i < kLargeReads; ++i) {
    auto& c = *large[static_cast<size_t>(i)];
    ASSERT_TRUE(backend_test::PollUntil(c, [&] { return large_results[static_cast<size_t>(i)].has_value(); }));
    const auto& r = *large_results[static_cast<size_t>(i)];
    ASSERT_TRUE(r.IsSuccess()) << r.ToString();
    // The reads asked for up to 100 rows, so all 40 must come back: being held may not shorten a
    // result.
    EXPECT_EQ(r.FlatRows().size(), static_cast<size_t>(kRows));
  }
}

TEST(Isolation, AFullRequestQueueAnswers503WithRetryAfter) {
  InProcessServer server([](backend_server::Settings& s) {
    s.threads = 1;
    s.max_queued_requests = 1;
  });
  ASSERT_TRUE(server.Start());
  Gate worker;
  // Atomic because the hook reads it on a server thread while the test changes it.
  std::atomic<bool> hold{true};
  server.Server().SetRequestHook([&](const backend_server::Request& r) {
    if (hold && r.path == backend::path::kServerTime) worker.Pass();
  });
  auto first = server.Client(), queued = server.Client(), past = server.Client();
  std::optional<backend::Result> first_result, queued_result;
  first->GetServerTime([&](const backend::Result& r) { first_result = r; });
  // The first request must be seen in the worker before the second is sent; otherwise the first
  // could still be in the queue and the second be the one refused.
  ASSERT_TRUE(worker.WaitHeld(1)) << "the only worker is held";
  queued->GetServerTime([&](const backend::Result& r) { queued_result = r; });
  // Sending is asynchronous, so the test waits until the request is really queued. Only then are
  // the one worker and the one queue place both taken, and the third request has nowhere to go.
  for (int i = 0; i < 10000 && server.Server().QueuedRequests() < 1; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_EQ(server.Server().QueuedRequests(), 1u) << "a queue of one holds one request";

  const auto busy = Await(*past, [&](auto d) { past->GetServerTime(d); });
  EXPECT_EQ(busy.StatusCode(), "503");
  EXPECT_EQ(busy.ErrorCode(), "ServiceUnavailable");
  EXPECT_EQ(busy.RetryAfterSeconds(), 1);

  // Cleared before the gate opens, so later requests skip the gate altogether.
  hold = false;
  worker.Open();
  ASSERT_TRUE(backend_test::PollUntil(*first, [&] { return first_result.has_value(); }));
  ASSERT_TRUE(backend_test::PollUntil(*queued, [&] { return queued_result.has_value(); }));
  EXPECT_EQ(first_result->StatusCode(), "200");
  EXPECT_EQ(queued_result->StatusCode(), "200") << "the queued request is served, not dropped";
  EXPECT_EQ(Await(*past, [&](auto d) { past->GetServerTime(d); }).StatusCode(), "200")
      << "once there is room the refused client is served";
}

// The waiting thread serves a request itself only while a worker's place is free: at most
// `threads` requests are served at once, and the others wait their turn in the queue.
TEST(Isolation, AtMostThreadsRequestsAreServedAtOnceAndTheRestAreQueued) {
  InProcessServer server([](backend_server::Settings& s) { s.threads = 3; });
  ASSERT_TRUE(server.Start());
  Gate workers;
  server.Server().SetRequestHook([&](const backend_server::Request& r) {
    if (r.path == backend::path::kServerTime) workers.Pass();
  });
  // Five requests against three threads: three are held in workers and two must wait.
  constexpr int kClients = 5;
  std::vector<std::unique_ptr<backend::Client>> clients;
  std::vector<std::optional<backend::Result>> results(kClients);
  for (int i = 0; i < kClients; ++i) {
    clients.push_back(server.Client());
    clients.back()->GetServerTime([&, i](const backend::Result& r) { results[static_cast<size_t>(i)] = r; });
  }
  ASSERT_TRUE(workers.WaitHeld(3));
  // Waits for both remaining requests to show up in the queue; checking Held() earlier could pass
  // merely because they had not arrived yet.
  for (int i = 0; i < 10000 && server.Server().QueuedRequests() < 2; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(server.Server().QueuedRequests(), 2u);
  // Held() counts every entry, so a fourth request that got into the hook would show here even if
  // it came late.
  EXPECT_EQ(workers.Held(), 3) << "no more requests served at once than there are workers";
  workers.Open();
  for (int i = 0; i < kClients; ++i) {
    auto& c = *clients[static_cast<size_t>(i)];
    ASSERT_TRUE(backend_test::PollUntil(c, [&] { return results[static_cast<size_t>(i)].has_value(); }));
    EXPECT_EQ(results[static_cast<size_t>(i)]->StatusCode(), "200") << i;
  }
}

}  // namespace

namespace {

// A stop that comes before the serving loop runs (a signal right after start) still ends it.
TEST(HttpServerStop, AStopBeforeOrAsTheLoopStartsEndsIt) {
  backend_test::TempDir dir;
  backend_server::Settings s;
  s.port = 0;
  s.database = (dir.Path() / "backend.db").string();
  s.app_id = backend::GenerateApplicationKey();
  s.signature_key = backend::GenerateApplicationKey();
  backend_server::SqliteStore store(s.database);
  // Store and service are shared by all the servers below; only the HTTP server is made anew for
  // each try.
  backend_server::Service service(store, s);
  {
    backend_server::HttpServer server(service, s);
    ASSERT_GT(server.Bind(), 0);
    server.Stop();
    // Run() is called on the test's own thread, so it can return only if the earlier Stop() was
    // remembered.
    EXPECT_TRUE(server.Run()) << "stopped before it began";
  }
  // Which of Stop() and Run() comes first is up to the scheduler, so the race is tried 20 times
  // with a fresh server each time.
  for (int i = 0; i < 20; ++i) {
    backend_server::HttpServer server(service, s);
    ASSERT_GT(server.Bind(), 0);
    std::thread serving([&] { server.Run(); });
    server.Stop();  // as the loop starts, or just before
    // Returns only if the loop ended, whichever side won; a lost stop would hang here.
    serving.join();
    EXPECT_FALSE(server.IsRunning()) << i;
  }
}

}  // namespace
