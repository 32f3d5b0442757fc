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

}  // namespace
