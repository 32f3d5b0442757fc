// A player's road from a cold start to the lobby, twice, against a real skylatch-backend: the
// game runs headless and a scripted player touches the screen through the pointer dispatch.
// The first start signs in as a guest, picks a nickname, patches the charts and skips the
// opening; the second start signs in with the stored record by itself and needs one touch.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/spawn_game.h"
#include "tests/services/backend/backend_process.h"


namespace {

std::string Read(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs the game to its end; the exit code (or -1).
int RunGame(const std::vector<std::string>& extra, const std::filesystem::path& log) {
  std::vector<std::string> args = {SKYLATCH_BINARY, "--headless"};
  args.insert(args.end(), extra.begin(), extra.end());
  const pid_t pid = e2e::SpawnGame(std::move(args), log);
  if (pid == -1) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

TEST(TitleRoad, GuestReachesTheLobbyAndTheSecondStartReusesTheSignIn) {
  char tmpl[] = "/tmp/skylatch_title_e2e_XXXXXX";
  const std::filesystem::path root = mkdtemp(tmpl);
  backend_test::BackendProcess server;
  ASSERT_TRUE(server.Start());
  const auto charts = server.Dir() / "authored";
  std::filesystem::create_directories(charts);
  for (const auto& f : std::filesystem::directory_iterator(std::filesystem::path(SKYLATCH_CONTENT) / "charts"))
    if (f.path().stem() != "PatchData") std::filesystem::copy_file(f.path(), charts / f.path().filename());
  std::string out;
  ASSERT_EQ(server.Admin({"publish-charts", charts.string()}, &out), 0) << out;

  const backend::ClientSettings s = server.ClientSettingsFor("e2e");
  const auto settings = root / "backend.json";
  std::ofstream(settings) << nlohmann::json{{"host", s.host}, {"port", s.port}, {"app_id", s.app_id}, {"signature_key", s.signature_key}}.dump();
  const auto data = root / "player";
  const int relayPort = e2e::FreeUdpPort();
  ASSERT_NE(relayPort, 0);
  const std::vector<std::string> common = {"--data-dir", data.string(), "--backend", settings.string(), "--relay-port",
                                           std::to_string(relayPort)};

  const auto first = root / "first.txt";
  std::ofstream(first) << "# a new player\n"
                          "tap GuestLoginButton\n"
                          "tap NicknameInputField\n"
                          "type Runner2026\n"
                          "tap NicknameButton\n"
                          "tap StartButton\n"
                          "scene SceneOpening\n"
                          "tap SkipButton\n"
                          "tap CloseButton\n"
                          "scene SceneMain\n"
                          "quit\n";
  auto args = common;
  args.insert(args.end(), {"--input-script", first.string()});
  ASSERT_EQ(RunGame(args, root / "first.log"), 0) << Read(root / "first.log");
  EXPECT_NE(Read(root / "first.log").find("[script] scene SceneMain"), std::string::npos);
  const auto account = nlohmann::json::parse(Read(data / "data" / "account.json"));
  EXPECT_EQ(account.value("NickName", ""), "Runner2026");
  const std::string inDate = account.value("InDate", "");
  EXPECT_FALSE(inDate.empty());
  EXPECT_EQ(account.value("Password", ""), "");

  // The second start: no sign-in choice and no nickname, only the start touch.
  const auto second = root / "second.txt";
  std::ofstream(second) << "tap StartButton\nscene SceneMain\nquit\n";
  args = common;
  args.insert(args.end(), {"--input-script", second.string()});
  ASSERT_EQ(RunGame(args, root / "second.log"), 0) << Read(root / "second.log");
  EXPECT_NE(Read(root / "second.log").find("[script] scene SceneMain"), std::string::npos);
  EXPECT_EQ(nlohmann::json::parse(Read(data / "data" / "account.json")).value("InDate", ""), inDate) << "the same account";
  std::filesystem::remove_all(root);
}

}  // namespace
