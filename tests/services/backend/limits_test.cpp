// The service under attack, on loopback: each limit of the HTTP front and of the accounts
// answers as it should and leaves other clients served.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend/client.h"
#include "platform/backend/transport.h"
#include "tests/services/backend/backend_process.h"

namespace {

using backend::Json;
using backend_test::Await;
using backend_test::BackendProcess;

// A raw loopback connection for requests no well-behaved client would send.
class Raw {
 public:
  // `from` another loopback address stands for another client.
  explicit Raw(int port, const char* from = nullptr) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    if (from) {
      sockaddr_in local{};
      local.sin_family = AF_INET;
      inet_pton(AF_INET, from, &local.sin_addr);
      bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local);
    }
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    timeval tv{5, 0};  // a test that would hang fails instead
    setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  }
  ~Raw() { close(fd_); }
  bool Connected() const { return connected_; }
  bool Send(const std::string& bytes) {
    return send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
  }
  // Everything until the server closes (or 5 s pass).
  std::string ReadAll() {
    std::string got;
    char buf[4096];
    for (;;) {
      const ssize_t n = recv(fd_, buf, sizeof buf, 0);
      if (n <= 0) return got;
      got.append(buf, static_cast<size_t>(n));
    }
  }
  // The status of the first reply, 0 when none came.
  int Status() {
    const std::string r = ReadAll();
    return r.starts_with("HTTP/1.1 ") ? std::stoi(r.substr(9, 3)) : 0;
  }
  // True once the server closed the connection (whatever it wrote first), polling until
  // `seconds` pass.
  bool ClosedWithin(double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    char buf[4096];
    while (std::chrono::steady_clock::now() < end) {
      const ssize_t n = recv(fd_, buf, sizeof buf, MSG_DONTWAIT);
      if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) return true;
      if (n < 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

 private:
  int fd_;
  bool connected_ = false;
};

std::string Head(const std::string& extra) {
  return "POST /v1/server/time HTTP/1.1\r\nHost: x\r\nConnection: close\r\n"
         "Content-Type: application/json\r\n" +
         extra + "\r\n";
}

TEST(Limits, BodiesAndHeadsPastTheirLimitsAreRefusedBeforeTheyAreRead) {
  BackendProcess server;
  server.Set("max_body_bytes", 4096);
  server.Set("max_head_bytes", 2048);
  ASSERT_TRUE(server.Start());
  auto chunked = [](size_t total) {
    std::string body;
    for (size_t sent = 0; sent < total; sent += 1000)
      body += "3e8\r\n" + std::string(1000, ' ') + "\r\n";
    return body + "0\r\n\r\n";
  };
  struct Case {
    const char* what;
    std::string request;
    int status;
  };
  const Case cases[] = {
      {"length one past the limit", Head("Content-Length: 4097\r\n"), 413},
      {"chunked body past the limit", Head("Transfer-Encoding: chunked\r\n") + chunked(200000), 413},
      {"compressed body", Head("Content-Encoding: gzip\r\nContent-Length: 10\r\n") + "0123456789",
       415},
      {"head past its limit", Head("X-Pad: " + std::string(2100, 'a') + "\r\n"), 431},
      // Framing that two readers could take differently is refused before any body is read.
      {"two lengths", Head("Content-Length: 2\r\nContent-Length: 3\r\n") + "{}", 400},
      {"length and chunked", Head("Content-Length: 2\r\nTransfer-Encoding: chunked\r\n") + "{}",
       400},
      {"an encoding other than chunked", Head("Transfer-Encoding: gzip\r\n") + "{}", 400},
      {"a length that is no number", Head("Content-Length: 2x\r\n") + "{}", 400},
      {"no length at all", Head(""), 411},
      {"a chunk that does not end where its size says",
       Head("Transfer-Encoding: chunked\r\n") + "2\r\n{}xx\r\n0\r\n\r\n", 400},
      // Within the limits the request reaches the service, which refuses the missing signature.
      {"chunked body at the limit", Head("Transfer-Encoding: chunked\r\n") + chunked(4000), 403},
      {"length at the limit",
       Head("Content-Length: 4096\r\n") + std::string(4096, ' '), 403},
  };
  for (const auto& k : cases) {
    Raw raw(server.Port());
    ASSERT_TRUE(raw.Connected());
    raw.Send(k.request);
    EXPECT_EQ(raw.Status(), k.status) << k.what;
  }
}

TEST(Limits, SlowAndIdleConnectionsHoldUpNobody) {
  BackendProcess server;
  server.Set("threads", 2);
  server.Set("header_timeout_ms", 60000);
  server.Set("body_timeout_ms", 60000);
  server.Set("min_body_bytes_per_second", 0);  // they stay as long as the test runs
  server.Set("keep_alive_ms", 60000);
  ASSERT_TRUE(server.Start());
  std::vector<std::unique_ptr<Raw>> held;
  for (int i = 0; i < 8; ++i) {  // a head that never ends
    held.push_back(std::make_unique<Raw>(server.Port()));
    held.back()->Send("POST /v1/server/time HTTP/1.1\r\nX-Slow: 1\r\n");
  }
  for (int i = 0; i < 8; ++i) {  // a whole head, then a body that never ends
    held.push_back(std::make_unique<Raw>(server.Port()));
    held.back()->Send(Head("Content-Length: 100\r\n") + "{");
  }
  for (int i = 0; i < 64; ++i) held.push_back(std::make_unique<Raw>(server.Port()));  // idle
  auto settings = server.ClientSettingsFor("bystander");
  settings.sync_timeout_seconds = 20;
  backend::Client c;
  ASSERT_TRUE(c.Initialize(settings));
  // Only a hang guard: each answer comes at once unless a slow sender holds a worker.
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(Await(c, [&](auto d) { c.GetServerTime(d); }, 20).StatusCode(), "200") << i;
}

TEST(Limits, IdleAndUnfinishedConnectionsAreClosedOnTimeUnderSteadyTraffic) {
  BackendProcess server;
  server.Set("header_timeout_ms", 300);
  server.Set("keep_alive_ms", 300);
  ASSERT_TRUE(server.Start());
  // Traffic from another client the whole time: the waiting changes threads with every request.
  std::atomic<bool> stop{false};
  std::atomic<int> answered{0};
  std::thread traffic([&] {
    backend::Transport t(server.ClientSettingsFor("steady"));
    while (!stop) {
      if (t.Send("/v1/server/time", Json::object(), "", 5).IsSuccess()) ++answered;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });
  while (answered < 5) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  std::vector<std::unique_ptr<Raw>> idle;
  for (int i = 0; i < 40; ++i) idle.push_back(std::make_unique<Raw>(server.Port()));
  for (int i = 0; i < 10; ++i) idle[static_cast<size_t>(i)]->Send("POST /v1/server/time HTTP/1.1\r\n");
  const int before = answered;
  for (size_t i = 0; i < idle.size(); ++i)
    EXPECT_TRUE(idle[i]->ClosedWithin(30)) << "connection " << i << " still open";
  const int during = answered - before;
  stop = true;
  traffic.join();
  EXPECT_GT(during, 10) << "the traffic went on meanwhile";
}

TEST(Limits, ConnectionsFromOneAddressAreCappedAndOthersStillServed) {
  BackendProcess server;
  server.Set("max_connections_per_address", 4);
  ASSERT_TRUE(server.Start());
  std::vector<std::unique_ptr<Raw>> held;
  for (int i = 0; i < 4; ++i) {
    held.push_back(std::make_unique<Raw>(server.Port(), "127.0.0.1"));
    ASSERT_TRUE(held.back()->Send("P")) << i;
  }
  // Exactly at the cap everyone is in; one past it hears 503 at once.
  auto one_past = std::make_unique<Raw>(server.Port(), "127.0.0.1");
  const std::string reply = one_past->ReadAll();
  EXPECT_TRUE(reply.starts_with("HTTP/1.1 503")) << reply;
  EXPECT_NE(reply.find("Retry-After: 1"), std::string::npos) << reply;
  // Another address is served meanwhile (refused only for the missing signature).
  Raw other(server.Port(), "127.0.0.2");
  ASSERT_TRUE(other.Connected());
  other.Send(Head("Content-Length: 2\r\n") + "{}");
  EXPECT_EQ(other.Status(), 403);
  // A closed connection frees its place.
  held.pop_back();
  bool admitted = false;
  for (int attempt = 0; attempt < 200 && !admitted; ++attempt) {
    Raw again(server.Port(), "127.0.0.1");
    again.Send(Head("Content-Length: 2\r\n") + "{}");
    admitted = again.Status() == 403;
    if (!admitted) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(admitted);
}

TEST(Limits, AHeadTooSlowTimesOutAndTooManyConnectionsHearBusy) {
  BackendProcess server;
  server.Set("header_timeout_ms", 200);
  server.Set("body_timeout_ms", 60000);
  server.Set("min_body_bytes_per_second", 1000);
  server.Set("max_connections", 3);
  ASSERT_TRUE(server.Start());
  {
    Raw slow(server.Port());
    slow.Send("POST /v1/server/time HTTP/1.1\r\n");
    EXPECT_EQ(slow.Status(), 408);
  }
  {
    // A body that trickles is dropped by its rate long before its time-out.
    Raw trickle(server.Port());
    trickle.Send(Head("Content-Length: 100000\r\n") + "{");
    const std::string reply = trickle.ReadAll();
    EXPECT_TRUE(reply.starts_with("HTTP/1.1 408")) << reply;
    EXPECT_NE(reply.find("request body too slow"), std::string::npos) << reply;
  }
  std::vector<std::unique_ptr<Raw>> held;
  for (int i = 0; i < 3; ++i) held.push_back(std::make_unique<Raw>(server.Port()));
  for (int i = 0; i < 3; ++i) held[static_cast<size_t>(i)]->Send("P");  // all three admitted
  Raw one_past(server.Port());
  const std::string reply = one_past.ReadAll();
  EXPECT_TRUE(reply.starts_with("HTTP/1.1 503")) << reply;
  EXPECT_NE(reply.find("Retry-After: 1"), std::string::npos) << reply;
  EXPECT_NE(reply.find("\"errorCode\""), std::string::npos) << reply;
}

TEST(Limits, CustomSignInsAreLimitedPerIdAndPerAddress) {
  BackendProcess server;
  server.Set("sign_in_failures_per_id", 3);
  server.Set("sign_ins_per_id", 6);
  server.Set("sign_in_failures_per_address", 5);
  ASSERT_TRUE(server.Start());
  backend::Client c;
  ASSERT_TRUE(c.Initialize(server.ClientSettingsFor("walker")));
  auto login = [&](const std::string& id, const std::string& pw) {
    return Await(c, [&](auto d) { c.CustomLogin(id, pw, d); });
  };
  ASSERT_TRUE(Await(c, [&](auto d) { c.CustomSignUp("victim", "right", d); }).IsSuccess());
  // Failures per id: the third wrong password is the last one heard.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(login("victim", "wrong").StatusCode(), "401") << i;
  const auto limited = login("victim", "right");
  EXPECT_EQ(limited.StatusCode(), "429") << "even the right password waits";
  EXPECT_GT(limited.RetryAfterSeconds(), 0);
  EXPECT_LE(limited.RetryAfterSeconds(), 60);
  EXPECT_EQ(limited.ErrorCode(), "TooManyRequestsException");
  // Failures per address: walking other ids runs into the address's limit (5 failures in all).
  EXPECT_EQ(login("walk-1", "x").StatusCode(), "401");
  EXPECT_EQ(login("walk-2", "x").StatusCode(), "401") << "the fifth failure is still heard";
  EXPECT_EQ(login("walk-3", "x").StatusCode(), "429") << "one past the address's limit";
  EXPECT_EQ(login("walk-4", "x").StatusCode(), "429");
}

TEST(Limits, RepeatedSuccessfulSignInsAreLimitedPerId) {
  BackendProcess server;
  server.Set("sign_ins_per_id", 3);
  ASSERT_TRUE(server.Start());
  backend::Client c;
  ASSERT_TRUE(c.Initialize(server.ClientSettingsFor("repeat")));
  ASSERT_EQ(Await(c, [&](auto d) { c.CustomSignUp("again", "pw", d); }).StatusCode(), "201");
  EXPECT_EQ(Await(c, [&](auto d) { c.CustomLogin("again", "pw", d); }).StatusCode(), "200");
  EXPECT_EQ(Await(c, [&](auto d) { c.CustomLogin("again", "pw", d); }).StatusCode(), "200");
  EXPECT_EQ(Await(c, [&](auto d) { c.CustomLogin("again", "pw", d); }).StatusCode(), "429");
}

TEST(Limits, AnAccountsRowsAndBytesHaveQuotas) {
  BackendProcess server;
  server.Set("max_rows_per_account", 3);
  server.Set("max_bytes_per_account", 2048);
  ASSERT_TRUE(server.Start());
  backend::Client c;
  ASSERT_TRUE(c.Initialize(server.ClientSettingsFor("hoarder")));
  ASSERT_TRUE(Await(c, [&](auto d) { c.CustomSignUp("hoarder", "pw", d); }).IsSuccess());
  auto insert = [&](const Json& row) {
    return Await(c, [&](auto d) { c.Insert("UserInfo", row, d); }).StatusCode();
  };
  EXPECT_EQ(insert(Json{{"n", 1}}), "201");
  EXPECT_EQ(insert(Json{{"n", 2}}), "201");
  EXPECT_EQ(insert(Json{{"n", 3}}), "201") << "exactly at the row quota";
  EXPECT_EQ(insert(Json{{"n", 4}}), "413") << "one past it";
  // Bytes: growing a row past the account's bytes is refused, and the row keeps its value.
  const Json where{{"n", 1}};
  const auto big = Await(c, [&](auto d) {
    c.Update("UserInfo", where, Json{{"pad", std::string(2100, 'x')}}, d);
  });
  EXPECT_EQ(big.StatusCode(), "413");
  const auto rows = Await(c, [&](auto d) { c.GetMyData("UserInfo", where, 10, d); });
  ASSERT_EQ(rows.FlatRows().size(), 1u);
  EXPECT_FALSE(rows.FlatRows()[0].contains("pad"));
  // Another account has its own quota.
  backend::Client other;
  ASSERT_TRUE(other.Initialize(server.ClientSettingsFor("other")));
  ASSERT_TRUE(Await(other, [&](auto d) { other.CustomSignUp("other", "pw", d); }).IsSuccess());
  EXPECT_EQ(Await(other, [&](auto d) { other.Insert("UserInfo", Json{{"n", 1}}, d); }).StatusCode(),
            "201");
}

TEST(Limits, DatabaseFilesArePrivate) {
  BackendProcess server;
  ASSERT_TRUE(server.Start());
  backend::Client c;
  ASSERT_TRUE(c.Initialize(server.ClientSettingsFor("files")));
  ASSERT_TRUE(Await(c, [&](auto d) { c.CustomSignUp("files", "pw", d); }).IsSuccess());
  for (const char* suffix : {"", "-wal", "-shm"}) {
    struct stat st{};
    const std::string file = server.Database().string() + suffix;
    ASSERT_EQ(stat(file.c_str(), &st), 0) << file;
    EXPECT_EQ(st.st_mode & 0777, 0600u) << file;
  }
}

TEST(Limits, OneConnectionServesManyRequestsAndIsRemadeAfterARestart) {
  BackendProcess server;
  ASSERT_TRUE(server.Start());
  backend::Transport t(server.ClientSettingsFor("reuse"));
  for (int i = 0; i < 20; ++i)
    ASSERT_TRUE(t.Send("/v1/server/time", Json::object(), "", 5).IsSuccess()) << i;
  EXPECT_EQ(t.ConnectionsOpened(), 1);
  // The kept connection dies with the server; the next request connects again and succeeds.
  server.Stop();
  ASSERT_TRUE(server.Start());
  const auto after = t.Send("/v1/server/time", Json::object(), "", 5);
  EXPECT_TRUE(after.IsSuccess()) << after.ToString();
}

}  // namespace
