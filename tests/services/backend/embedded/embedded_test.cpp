// The in-process backend: starts on loopback, publishes the bundled charts once, keeps its data
// and keys across restarts, and accepts its own sign-in stand-ins.
#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

#include "platform/backend/client.h"
#include "services/backend/embedded/embedded_backend.h"
#include "platform/backend/sign_in_provider.h"
#include "tests/services/backend/backend_process.h"

namespace {

using backend::Json;
using backend_test::Await;

TEST(EmbeddedBackend, ServesGuestsChartsAndFederationFromTheDataFolder) {
  backend_test::TempDir dir;
  const auto charts = dir.Path() / "charts";
  std::filesystem::create_directories(charts);
  std::ofstream(charts / "Config.json") << R"({"rows":[{"key":"A","value":"1"}]})";

  std::string in_date;
  std::string config_id;
  {
    backend::EmbeddedBackend server;
    ASSERT_TRUE(server.Start({dir.Path() / "data", charts, "min"}));
    struct stat st{};
    ASSERT_EQ(stat((dir.Path() / "data" / "backend-server.json").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600) << "the server's keys are private";

    backend::Client c;
    ASSERT_TRUE(c.Initialize(server.MakeClientSettings(dir.Path() / "client")));
    ASSERT_EQ(Await(c, [&](auto d) { c.GuestLogin(d); }).StatusCode(), "201");
    in_date = c.UserInDate();
    const auto list = Await(c, [&](auto d) { c.GetChartList(d); });
    ASSERT_EQ(list.FlatRows().size(), 2u);  // Config and PatchData
    config_id = list.FlatRows()[0]["selectedChartFileId"];

    backend::LocalSignInProvider google(
        c, server.MakeProviderSettings(backend::ProviderKind::GamesServices, dir.Path() / "client"));
    google.SignIn({}, nullptr);
    EXPECT_EQ(c.FederationLogin(google.Token(), google.KindName()).StatusCode(), "201");
  }
  // A changed bundled chart is not republished over a store that already has charts.
  std::ofstream(charts / "Config.json") << R"({"rows":[{"key":"A","value":"2"}]})";
  backend::EmbeddedBackend server;
  ASSERT_TRUE(server.Start({dir.Path() / "data", charts, "min"}));
  backend::Client c;
  ASSERT_TRUE(c.Initialize(server.MakeClientSettings(dir.Path() / "client")));
  ASSERT_EQ(Await(c, [&](auto d) { c.GuestLogin(d); }).StatusCode(), "200");
  EXPECT_EQ(c.UserInDate(), in_date);
  const auto list = Await(c, [&](auto d) { c.GetChartList(d); });
  EXPECT_EQ(list.FlatRows()[0]["selectedChartFileId"], config_id);

  // The local profile id is kept too, so the same federated account answers.
  backend::LocalSignInProvider google(
      c, server.MakeProviderSettings(backend::ProviderKind::GamesServices, dir.Path() / "client"));
  google.SignIn({}, nullptr);
  EXPECT_EQ(c.FederationLogin(google.Token(), google.KindName()).StatusCode(), "200");
}

// The client's own sign-in file damaged: the same guest account answers, from the server's
// record of the device, and the player is told; with that record gone too a new account is
// made, and the player is told that.
TEST(EmbeddedBackend, ADamagedSignInFileNeverStartsASecondGuestAccountWhileACopyIsKept) {
  for (const bool record_kept : {true, false}) {
    SCOPED_TRACE(record_kept ? "the server's record kept" : "the server's record gone too");
    backend_test::TempDir dir;
    backend::EmbeddedBackend server;
    ASSERT_TRUE(server.Start({dir.Path() / "data", {}, "min"}));
    std::string first;
    {
      backend::Client c;
      ASSERT_TRUE(c.Initialize(server.MakeClientSettings(dir.Path() / "client")));
      ASSERT_EQ(Await(c, [&](auto d) { c.GuestLogin(d); }).StatusCode(), "201");
      first = c.UserInDate();
    }
    std::ofstream(dir.Path() / "client" / "backend.dat", std::ios::trunc) << "{\"guest\":";
    if (!record_kept) std::filesystem::remove(dir.Path() / "data" / "device.json");
    backend::Client again;
    ASSERT_TRUE(again.Initialize(server.MakeClientSettings(dir.Path() / "client")));
    EXPECT_NE(again.DeviceNotice().find("kept as backend.dat.damaged-"), std::string::npos) << again.DeviceNotice();
    const auto r = Await(again, [&](auto d) { again.GuestLogin(d); });
    if (record_kept) {
      EXPECT_EQ(r.StatusCode(), "200");
      EXPECT_EQ(again.UserInDate(), first) << "the same account";
    } else {
      EXPECT_EQ(r.StatusCode(), "201");
      EXPECT_NE(again.DeviceNotice().find("No copy"), std::string::npos) << again.DeviceNotice();
    }
  }
}

}  // namespace

namespace {

// A damaged file is kept beside a new one and the player is told; nothing is replaced silently.
TEST(EmbeddedBackend, ADamagedDatabaseOrKeyFileIsSetAsideAndANewOneMade) {
  struct Case {
    const char* file;
    std::string garbage;
    const char* told;
  };
  const Case cases[] = {
      {"backend.db", std::string(8192, 'x'), "save database was damaged"},
      {"backend.db", "", "save database was found empty"},
      {"backend-server.json", "{\"app_id\":\"short\"}", "key file was damaged"},
      {"backend-server.json", "not json", "key file was damaged"},
  };
  for (const auto& k : cases) {
    backend_test::TempDir dir;
    const auto data = dir.Path() / "data";
    {
      backend::EmbeddedBackend first;
      ASSERT_TRUE(first.Start({data, {}, "min"}));
      EXPECT_EQ(first.Notice(), "") << "a fresh folder is all well";
    }
    std::filesystem::remove(data / (std::string(k.file) + "-wal"));
    std::filesystem::remove(data / (std::string(k.file) + "-shm"));
    std::ofstream(data / k.file, std::ios::trunc) << k.garbage;

    backend::EmbeddedBackend server;
    ASSERT_TRUE(server.Start({data, {}, "min"})) << k.file;
    EXPECT_NE(server.Notice().find(k.told), std::string::npos) << server.Notice();
    int kept = 0;
    for (const auto& e : std::filesystem::directory_iterator(data)) {
      const std::string name = e.path().filename().string();
      if (name.starts_with(std::string(k.file) + ".damaged-")) {
        ++kept;
        std::ifstream in(e.path());
        std::string text((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(text, k.garbage) << "the damaged file is kept as it was";
      }
    }
    EXPECT_EQ(kept, 1) << k.file;
    backend::Client c;
    ASSERT_TRUE(c.Initialize(server.MakeClientSettings(dir.Path() / "client")));
    EXPECT_TRUE(Await(c, [&](auto d) { c.GuestLogin(d); }).IsSuccess()) << k.file;
  }
}

}  // namespace
