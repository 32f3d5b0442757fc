// The client reports a failure, never a hang, when the service is down, drops a request,
// restarts mid-request or answers something that is not JSON; and completions only run in Poll.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "platform/backend/client.h"
#include "tests/services/backend/backend_process.h"

namespace {

using backend::Client;
using backend::Json;
using backend::Result;
using backend_test::Await;
using backend_test::BackendProcess;

// A loopback listener that misbehaves in one chosen way.
class FakeServer {
 public:
  enum class Kind { Hang, CloseAfterRequest, Malformed };
  explicit FakeServer(Kind kind) : kind_(kind) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int one = 1;
    setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    setsockopt(fd_, SOL_SOCKET, SO_REUSEPORT, &one, sizeof one);
    bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    listen(fd_, 8);
    thread_ = std::thread([this] { Serve(); });
  }
  ~FakeServer() { Close(); }
  void Close() {
    if (fd_ < 0) return;
    stop_ = true;
    shutdown(fd_, SHUT_RDWR);
    close(fd_);
    fd_ = -1;
    thread_.join();
    for (int c : clients_) close(c);
  }
  int Port() const { return port_; }
  int Requests() const { return requests_; }

 private:
  void Serve() {
    while (!stop_) {
      const int c = accept(fd_, nullptr, nullptr);
      if (c < 0) return;
      char buf[4096];
      // Read until the headers (and the small body) have arrived.
      std::string got;
      while (got.find("\r\n\r\n") == std::string::npos) {
        const ssize_t n = recv(c, buf, sizeof buf, 0);
        if (n <= 0) break;
        got.append(buf, static_cast<size_t>(n));
      }
      ++requests_;
      if (kind_ == Kind::Malformed) {
        const std::string reply =
            "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 9\r\n"
            "Connection: close\r\n\r\n{\"rows\":[";
        send(c, reply.data(), reply.size(), MSG_NOSIGNAL);
        close(c);
      } else if (kind_ == Kind::CloseAfterRequest) {
        // Reset, as a crashing process would: no orderly close, no lingering port.
        linger hard{1, 0};
        setsockopt(c, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
        close(c);
      } else {
        clients_.push_back(c);  // never answered
      }
    }
  }
  Kind kind_;
  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> requests_{0};
  std::vector<int> clients_;
  std::thread thread_;
};

backend::ClientSettings SettingsFor(int port) {
  backend::ClientSettings s;
  s.port = port;
  s.app_id = backend::GenerateApplicationKey();
  s.signature_key = backend::GenerateApplicationKey();
  s.timeout_seconds = 0.5;
  s.sync_timeout_seconds = 0.5;
  return s;
}

int UnusedPort() {
  FakeServer probe(FakeServer::Kind::CloseAfterRequest);
  const int port = probe.Port();
  probe.Close();
  return port;
}

TEST(ClientFailure, CompletionsRunOnlyInsidePoll) {
  FakeServer fake(FakeServer::Kind::CloseAfterRequest);
  Client c;
  ASSERT_TRUE(c.Initialize(SettingsFor(fake.Port())));
  int calls = 0;
  c.GetServerTime([&](const Result&) { ++calls; });
  c.GetServerStatus([&](const Result&) { ++calls; });
  // An answer is ready to be delivered, yet nothing has run it.
  ASSERT_TRUE(c.WaitForCompletion(test_support::kHangGuardSeconds));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(calls, 0) << "nothing runs outside Poll";
  ASSERT_TRUE(backend_test::PollUntil(c, [&] { return calls == 2; }));

  // A completion that makes a new request never sees it answered within the same Poll, even
  // when the answer is ready before that Poll returns.
  int inner = 0;
  bool outer = false;
  c.GetServerTime([&](const Result&) {
    outer = true;
    c.GetServerTime([&](const Result&) { ++inner; });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  });
  ASSERT_TRUE(backend_test::PollUntil(c, [&] { return outer; }));
  EXPECT_EQ(inner, 0);
  ASSERT_TRUE(backend_test::PollUntil(c, [&] { return inner == 1; }));
}

TEST(ClientFailure, EachBrokenServiceGivesItsOwnFailureNotAHang) {
  struct Case {
    const char* what;
    std::optional<FakeServer::Kind> kind;  // none: nothing listens
    const char* error_code;
  };
  const Case cases[] = {
      {"server down", std::nullopt, "NetworkError"},
      {"request dropped", FakeServer::Kind::CloseAfterRequest, nullptr},
      {"never answers", FakeServer::Kind::Hang, "Timeout"},
      {"malformed JSON", FakeServer::Kind::Malformed, "MalformedResponse"},
  };
  for (const auto& k : cases) {
    std::optional<FakeServer> fake;
    int port = UnusedPort();
    if (k.kind) {
      fake.emplace(*k.kind);
      port = fake->Port();
    }
    Client c;
    ASSERT_TRUE(c.Initialize(SettingsFor(port)));
    // Awaited up to the hang guard only: a client that never ends a request shows as the
    // test's own "TestTimeout", and one that ends it by its own time-out says "Timeout".
    const Result async = Await(c, [&](auto d) { c.GetServerTime(d); });
    const Result sync = c.GetRankList("uuid", 10, 0);
    for (const Result* r : {&async, &sync}) {
      EXPECT_FALSE(r->IsSuccess()) << k.what;
      EXPECT_EQ(r->StatusCode(), "0") << k.what;
      EXPECT_NE(r->ErrorCode(), "TestTimeout") << k.what;
      if (k.error_code) {
        EXPECT_EQ(r->ErrorCode(), k.error_code) << k.what;
      }
    }
  }
}

TEST(ClientFailure, RestartMidRequestFailsThatRequestAndTheNextOneSucceeds) {
  FakeServer dying(FakeServer::Kind::CloseAfterRequest);
  const int port = dying.Port();
  Client c;
  // The real server below gets the same port, so the client keeps its settings.
  BackendProcess real(port);
  auto settings = real.ClientSettingsFor("restart");
  settings.port = port;
  settings.timeout_seconds = 2;
  ASSERT_TRUE(c.Initialize(settings));
  const Result lost = Await(c, [&](auto d) { c.GetServerTime(d); });
  EXPECT_FALSE(lost.IsSuccess());
  dying.Close();

  ASSERT_TRUE(real.Start());
  const Result back = Await(c, [&](auto d) { c.GetServerTime(d); });
  EXPECT_TRUE(back.IsSuccess()) << back.ToString();
}

TEST(ClientFailure, UninitialisedClientFailsEveryCall) {
  Client c;
  auto bad = SettingsFor(1);
  bad.app_id = "not-a-key";
  EXPECT_FALSE(c.Initialize(bad));
  EXPECT_FALSE(c.GetMyRank("x").IsSuccess());
  const Result r = Await(c, [&](auto d) { c.GuestLogin(d); });
  EXPECT_EQ(r.ErrorCode(), "NotInitialized");
}

TEST(ClientFailure, ARowThatCannotBeWrittenAsJsonFailsThroughPoll) {
  Client c;
  ASSERT_TRUE(c.Initialize(SettingsFor(1)));
  const Json bad{{"Name", "\xff\xfe"}};  // not UTF-8
  for (int kind = 0; kind < 2; ++kind) {
    std::optional<Result> got;
    auto done = [&](const Result& r) { got = r; };
    if (kind == 0) c.Insert("UserInfo", bad, done);
    else c.Update("UserInfo", Json{{"Slot", 1}}, bad, done);
    EXPECT_FALSE(got.has_value()) << "completions run only inside Poll";
    ASSERT_TRUE(backend_test::PollUntil(c, [&] { return got.has_value(); }));
    EXPECT_EQ(got->ErrorCode(), "ClientError") << kind;
    EXPECT_EQ(got->StatusCode(), "0");
  }
}

}  // namespace
