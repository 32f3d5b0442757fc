#pragma once
// The game's backend client against a real skylatch-backend on loopback: a stepped engine with
// the persistent managers of a fresh client, its data folder in a temporary place, and the
// authored charts loaded so new accounts get their defaults.
#include <csignal>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "client/data/chart_folder.h"
#include "client/net/backend/install.h"
#include "client/net/backend/network_analytics.h"
#include "client/net/backend/network_be_manager.h"
#include "platform/backend/client.h"
#include "tests/framework/framework_fixture.h"
#include "tests/services/backend/backend_process.h"
#include "tests/support/hang_guard.h"

struct NetworkBETestAccess {
  static std::vector<PatchData>& Pending(NetworkBEManager& m) { return m.patchList_; }
  static std::map<std::string, std::string>& Listed(NetworkBEManager& m) { return m.dictChart_; }
  static void Check(NetworkBEManager& m) {
    std::erase_if(m.chartOrder_, [&m](const std::string& n) { return !m.dictChart_.count(n); });
    m.CheckPatch(false);
  }
};

namespace be_test {

inline LoginPacket Rec(std::string id, std::string password = {}) {
  LoginPacket p;
  p.Id = std::move(id);
  p.Password = std::move(password);
  return p;
}

class BackendClientTest : public fw_test::FrameworkTest {
 protected:
  static void SetUpTestSuite() {
    // As the game's main does: a socket closed by its peer is an error where it is written,
    // not the end of the process.
    std::signal(SIGPIPE, SIG_IGN);
    server_ = new backend_test::BackendProcess();
    ASSERT_TRUE(server_->Start());
    // The authored charts; the service makes "PatchData" itself.
    const auto charts = server_->Dir() / "authored";
    std::filesystem::create_directories(charts);
    for (const auto& f : std::filesystem::directory_iterator(fw_test::ContentDir() / "charts"))
      if (f.path().stem() != "PatchData") std::filesystem::copy_file(f.path(), charts / f.path().filename());
    std::string out;
    ASSERT_EQ(server_->Admin({"publish-charts", charts.string()}, &out), 0) << out;
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }

  void SetUp() override {
    FrameworkTest::SetUp();
    InstallBackendManagers();
    NetworkBEManager::customPasswordPrefix = "test-pfx";
    NetworkBEManager::MyLoginType = LoginType::None;
    UseServer(server_, ::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  // A restart of the client: a fresh process on the same data folder and backend settings.
  void RestartClient() {
    FreshProcess();
    InstallBackendManagers();
    Start();
  }
  void TearDown() override {
    NetworkBEManager::clientSettings.reset();
    NetworkBEManager::googleSettings.reset();
    NetworkBEManager::facebookSettings.reset();
    FrameworkTest::TearDown();
  }

  // Settings of a client of `server` with its own folder (not yet started).
  void UseServer(backend_test::BackendProcess* server, const std::string& clientName) {
    auto s = server->ClientSettingsFor(clientName);
    s.data_dir = data_ / "backend" / clientName;
    NetworkBEManager::clientSettings = s;
    NetworkBEManager::googleSettings = server->Provider(backend::ProviderKind::GamesServices, clientName + "-g");
    NetworkBEManager::facebookSettings = server->Provider(backend::ProviderKind::Social, clientName + "-f");
  }

  // Starts the persistent managers and loads the authored charts.
  NetworkBEManager& Start() {
    FacadeManager::GlobalObjects();
    for (const auto& r : LoadChartFolder(*FacadeManager::Meta, fw_test::ContentDir() / "charts", StrMeta::GetLang()))
      EXPECT_EQ(r.result, MetaDataManager::LoadResult::Loaded) << r.chartName;
    return *FacadeManager::NetBE.Get();
  }
  NetworkBEManager& BE() { return *FacadeManager::NetBE.Get(); }

  // Steps frames (with a little real time for the worker) until `done()` holds.
  template <class Done>
  bool Until(Done done, double seconds = test_support::kHangGuardSeconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      Step();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return false;
  }

  // A page that asks: completions are bound to it.
  engine::GameObject* Page(const std::string& name = "Page") { return engine::GameObject::Create(name); }

  // Signs in with a custom id through the manager; the record it answered (InDate filled).
  LoginPacket SignIn(const std::string& id) {
    std::optional<LoginPacket> got;
    bool answered = false;
    BE().Login(Page(), Rec(id), [&](const LoginPacket* r) {
      answered = true;
      if (r) got = *r;
    });
    EXPECT_TRUE(Until([&] { return answered; }));
    EXPECT_TRUE(got && got->ErrorCode.empty()) << (got ? got->ErrorCode + " " + got->StatusCode : "null");
    answered = false;
    std::optional<LoginPacket> info;
    BE().UserInfo(Page(), got.value_or(LoginPacket{}), [&](const LoginPacket* r) {
      answered = true;
      if (r) info = *r;
    });
    EXPECT_TRUE(Until([&] { return answered; }));
    EXPECT_TRUE(info.has_value());
    LoginPacket record = info.value_or(LoginPacket{});
    record.ErrorCode.clear();
    DataFacade::Account().Set(&record);
    return record;
  }

  bool CreateUserDB(const LoginPacket& record) {
    std::optional<bool> ok;
    BE().CreateUserDB(Page(), record, [&](bool b) { ok = b; });
    EXPECT_TRUE(Until([&] { return ok.has_value(); }));
    return ok.value_or(false);
  }

  // The account's rows of a table, read with the manager's client.
  backend::Json Rows(const std::string& table) {
    std::optional<backend::Result> r;
    BE().GetMyData(table, DataFacade::Account().loginData().InDate, [&](const backend::Result& x) { r = x; });
    EXPECT_TRUE(Until([&] { return r.has_value(); }));
    return r ? r->FlatRows() : backend::Json::array();
  }

  static inline backend_test::BackendProcess* server_ = nullptr;
};

}  // namespace be_test
