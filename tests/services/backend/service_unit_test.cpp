// Request checks of the service in process, on an in-memory store.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/backend/crypto_util.h"
#include "platform/backend/protocol.h"
#include "platform/backend/request_signature.h"
#include "services/backend/service.h"
#include "services/backend/sqlite_store.h"

namespace {

using backend_server::Json;
using backend_server::Request;

class ServiceUnit : public ::testing::Test {
 protected:
  ServiceUnit() : store_(":memory:"), service_(store_, MakeSettings()) { service_.SeedDefaults(); }
  static backend_server::Settings MakeSettings() {
    backend_server::Settings s;
    s.app_id = backend::GenerateApplicationKey();
    s.signature_key = backend::GenerateApplicationKey();
    s.password_cost = backend_server::PasswordCost::Min;
    return s;
  }
  Request Signed(const std::string& path, const std::string& body, int64_t skew = 0) {
    const auto& s = service_.GetSettings();
    const int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count() + skew;
    Request r;
    r.path = path;
    r.body = body;
    r.app_id = s.app_id;
    r.timestamp = std::to_string(now);
    r.signature = backend::SignRequest(s.signature_key, s.app_id, now, path, body);
    return r;
  }
  backend_server::SqliteStore store_;
  backend_server::Service service_;
};

TEST_F(ServiceUnit, RequestsWithoutAValidApplicationSignatureAreRefused) {
  struct Case {
    const char* what;
    std::function<void(Request&)> spoil;
  };
  const Case cases[] = {
      {"other app id", [](Request& r) { r.app_id = backend::GenerateApplicationKey(); }},
      {"no signature", [](Request& r) { r.signature.clear(); }},
      {"body changed after signing", [](Request& r) { r.body = "{\"x\":2}"; }},
      {"path changed after signing", [](Request& r) { r.path = backend::path::kServerStatus; }},
      {"timestamp not a number", [](Request& r) { r.timestamp = "12a"; }},
  };
  EXPECT_EQ(service_.Handle(Signed(backend::path::kServerTime, "{\"x\":1}")).status, 200);
  for (const auto& k : cases) {
    Request r = Signed(backend::path::kServerTime, "{\"x\":1}");
    k.spoil(r);
    EXPECT_EQ(service_.Handle(r).status, 403) << k.what;
  }
  EXPECT_EQ(service_.Handle(Signed(backend::path::kServerTime, "{}", -3600)).status, 403)
      << "an old request cannot be replayed later";
}

TEST_F(ServiceUnit, BadBodiesAndSessionsAreRefused) {
  struct Case {
    const char* path;
    std::string body;
    int status;
  };
  std::string deep(5000, '[');
  const Case cases[] = {
      {"/v1/nowhere", "{}", 404},
      {backend::path::kServerTime, "not json", 400},
      {backend::path::kServerTime, "[1,2]", 400},
      {backend::path::kServerTime, "{\"a\":" + deep + std::string(5000, ']') + "}", 400},
      {backend::path::kLogin, "{\"id\":5,\"password\":\"x\"}", 400},
      {backend::path::kGuestLogin, "{\"guest_key\":\"zz\"}", 400},
      {backend::path::kUserInfo, "{}", 401},
  };
  for (const auto& k : cases) {
    const auto reply = service_.Handle(Signed(k.path, k.body));
    EXPECT_EQ(reply.status, k.status) << k.path << " " << k.body.substr(0, 40);
    EXPECT_TRUE(reply.body.contains("errorCode"));
  }
  Request r = Signed(backend::path::kUserInfo, "{}");
  r.authorization = "Bearer " + backend::RandomHex(32);
  EXPECT_EQ(service_.Handle(r).status, 401);
}

}  // namespace

namespace {

TEST(ServiceSessions, AnExpiredSessionIsRefusedWith401) {
  backend_server::SqliteStore store(":memory:");
  backend_server::Settings s;
  s.app_id = backend::GenerateApplicationKey();
  s.signature_key = backend::GenerateApplicationKey();
  s.password_cost = backend_server::PasswordCost::Min;
  s.session_ttl_seconds = 1;
  backend_server::Service service(store, s);
  auto call = [&](const std::string& path, const std::string& body, const std::string& token) {
    const int64_t now = backend_server::NowMs() / 1000;
    Request r{path, body, s.app_id, std::to_string(now),
              backend::SignRequest(s.signature_key, s.app_id, now, path, body),
              token.empty() ? "" : "Bearer " + token};
    return service.Handle(r);
  };
  const auto up = call(backend::path::kSignUp, R"({"id":"ttl","password":"pw"})", "");
  ASSERT_EQ(up.status, 201);
  const std::string token = up.body["access_token"];
  EXPECT_EQ(call(backend::path::kUserInfo, "{}", token).status, 200);
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  EXPECT_EQ(call(backend::path::kUserInfo, "{}", token).status, 401);
  EXPECT_EQ(call(backend::path::kTokenLogin, "{}", token).status, 401);
}

}  // namespace
