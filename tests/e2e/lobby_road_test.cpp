// A new player's road through the lobby, headless with the game's own embedded services and a
// scripted player touching the screen through the pointer dispatch: a guest presses Play, no
// opponent comes before the search's timer, and the guest's Demon beats the computer's Runner
// by raising a core on a lane and completing it, picking the core in the lane's card list by its
// name; the result's button leads back to a lobby whose top bar, rating and victory box show
// what the win gave; the deck page's carousel turns to the first character, whose first preset
// holds a full deck; and a sideways drag over the shop's goods brings the home page in. Frames
// are kept under $SKYLATCH_BUILD_DIR/screenshots/.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "client/rules/const_match.h"
#include "tests/e2e/quick_content.h"
#include "tests/e2e/spawn_game.h"

namespace fs = std::filesystem;

namespace {

std::string Read(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The shipped content with a few configuration cells replaced: no forced tutorial, the
// computer as opponent 4 s into a search, a match decided by its first core, and an attendance
// season long over (its popup would otherwise open over the lobby on the days of its season).
// The Demon starts with full action points and credit, enough for a core's play, its six
// raises and its completion, and the Runner's first run needs a full bar of action points
// from none: the guest's core is complete before the computer can run at it.
fs::path QuickContent(const fs::path& root) {
  return e2e::ContentWithConfig(root, SKYLATCH_CONTENT,
                                {{"AUTO_TUTORIAL_ALLOW", "0"},
                                 {"AUTO_MATCHING_AI_TIMER", "4"},
                                 {"MAX_WIN_POINT", "1"},
                                 {"DAILY_CHECK_START_DAY", "2000.01.01"},
                                 {"DAILY_CHECK_END_DAY", "2000.01.02"},
                                 {"AP_DEMON_START", "10"},
                                 {"START_CREDIT", "30"},
                                 {"AP_RUNNER_START", "0"},
                                 {"RUNNER_NEED_RUN_AP", "10"}});
}

// The first number of a gauge's "value/max".
double GaugeValue(const std::string& printed) { return std::stod(printed.substr(0, printed.find('/'))); }

// Every value the script printed for `what`, in order.
std::vector<std::string> Printed(const std::string& log, const std::string& what) {
  std::vector<std::string> out;
  std::istringstream in(log);
  const std::string mark = "[script] text " + what + ": ";
  for (std::string line; std::getline(in, line);)
    if (const size_t at = line.find(mark); at != std::string::npos) out.push_back(line.substr(at + mark.size()));
  return out;
}

// Every line holding `text`, in order.
std::vector<std::string> Lines(const std::string& log, const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);)
    if (line.find(text) != std::string::npos) out.push_back(line);
  return out;
}

TEST(LobbyRoad, ANewGuestBeatsTheComputerFindsItsRewardsInTheLobbyTakesAFullFirstPresetAndSwipesFromTheShop) {
  char tmpl[] = "/tmp/skylatch_lobby_e2e_XXXXXX";
  const fs::path root = mkdtemp(tmpl);
  const fs::path content = QuickContent(root);
  const char* build = std::getenv("SKYLATCH_BUILD_DIR");
  const fs::path shots = (build ? fs::path(build) : root) / "screenshots";
  fs::create_directories(shots);
  auto shot = [&shots](const std::string& name) { return "shot " + (shots / (name + ".png")).string() + "\n"; };
  const std::string top =
      "text AccountView/LevelBadge/txt_Num\ntext AccountView/slider_Gauge\ntext InfoGold/ValueText\n"
      "text InfoDia/ValueText\ntext RatingText\n";
  const fs::path script = root / "road.txt";
  std::ofstream(script)
      << "tap GuestLoginButton\ntap NicknameInputField\ntype Road2026\ntap NicknameButton\ntap StartButton\n"
         "scene SceneOpening\ntap SkipButton\ntap CloseButton\nscene SceneMain\n"
         // A new player's first lobby opens the how-to-play pages.
         "tap Btn_Skip\nsleep 1\n" +
             top +
             "tap PlayButton\nscene SceneTraining\nwait \"Game start!\" 120\n"
             // The last lane's server place lists the Demon's server cards: the core is found by
             // its name, marked by a touch and played by a second; its raise button is pressed
             // until it has grown fully, and its completion wins the match's one core.
             "tap UILine4/TouchServer\ntapuntil \"Heartcore\" RaiseUpButton\n" + shot("lobby_road_core") +
             "tapuntil RaiseUpButton CompleteButton\ntapuntil CompleteButton btnOK\nsleep 3\n" +
             shot("lobby_road_result") + "tap btnOK\nscene SceneMain\nsleep 2\n" + top +
             "text RewardNameText\n" + shot("lobby_road_after_match") +
             // The middle card is the guest's Demon; two taps left of it reach the first character.
             "tap btn_Deck\nsleep 3\ndrag 120 514 120 514 0\nsleep 2\ndrag 120 514 120 514 0\nsleep 2\n" +
             shot("lobby_road_first_character") + "tap btn_Shop\nsleep 2\n" + shot("lobby_road_shop") +
             // A sideways drag over the goods: the home page comes in.
             "drag 900 1000 150 1000 0.4\nsleep 1\nwait PlayButton\n" + shot("lobby_road_swiped_home") + "quit\n";
  const int relayPort = e2e::FreeUdpPort();
  ASSERT_NE(relayPort, 0);
  const fs::path log = root / "road.log";
  const pid_t pid = e2e::SpawnGame({SKYLATCH_BINARY, "--headless", "--screenshot", (root / "last.png").string(), "--frames",
                                    "100000000", "--content", content.string(), "--data-dir", (root / "player").string(),
                                    "--relay-port", std::to_string(relayPort), "--input-script", script.string()},
                                   log);
  ASSERT_NE(pid, -1);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  const std::string out = Read(log);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "every step ran: " << out;

  // The guest's Demon took the match's one core with the core it completed.
  const std::vector<std::string> over = Lines(out, "[match] game over: ");
  ASSERT_EQ(over.size(), 1u) << out;
  std::smatch m;
  ASSERT_TRUE(std::regex_search(over[0], m, std::regex(R"(winner (\w+), points Runner (\d+) Demon (\d+), rank score (-?\d+))")))
      << over[0];
  EXPECT_EQ(m[1], "Demon");
  EXPECT_EQ(m[3], "1");
  const int score = std::stoi(m[4]);
  EXPECT_GT(score, 0) << "a won match brings rating";

  // Back in the lobby, the win's rewards are on the account: a core win's experience on the
  // top bar's gauge (a level 1 account stays at level 1) and its gold on the counter, the
  // rating raised by the match's score, and a victory box on the home page. Dia is no reward.
  const std::vector<std::string> level = Printed(out, "AccountView/LevelBadge/txt_Num"),
                                 exp = Printed(out, "AccountView/slider_Gauge"), gold = Printed(out, "InfoGold/ValueText"),
                                 dia = Printed(out, "InfoDia/ValueText"), rating = Printed(out, "RatingText");
  ASSERT_EQ(level.size(), 2u) << out;
  ASSERT_EQ(exp.size(), 2u);
  ASSERT_EQ(gold.size(), 2u);
  ASSERT_EQ(dia.size(), 2u);
  ASSERT_EQ(rating.size(), 2u);
  EXPECT_EQ(level[0], "1");
  EXPECT_EQ(level[1], "1");
  EXPECT_EQ(GaugeValue(exp[1]) - GaugeValue(exp[0]), Const::CoreWinExpReward[0]) << exp[0] << " then " << exp[1];
  EXPECT_EQ(std::stoi(gold[1]) - std::stoi(gold[0]), Const::CoreWinCoinReward[0]) << gold[0] << " then " << gold[1];
  EXPECT_EQ(dia[1], dia[0]);
  EXPECT_EQ(rating[1], std::to_string(std::stoi(rating[0]) + score));
  EXPECT_EQ(Printed(out, "RewardNameText"), std::vector<std::string>{"Victory box"});

  // The first character shown on its first preset, every slot filled.
  const std::vector<std::string> deck = Lines(out, "[lobby] deck page: character ");
  ASSERT_FALSE(deck.empty()) << out;
  ASSERT_TRUE(std::regex_search(deck.back(), m, std::regex(R"(character (\d+), preset (\d+), (\d+) cards)"))) << deck.back();
  EXPECT_EQ(m[1], "10100101");
  EXPECT_EQ(m[2], "0");
  EXPECT_EQ(m[3], "12");
  if (HasFailure()) std::printf("the game's log is in %s\n", log.c_str());
  else fs::remove_all(root);
}

}  // namespace
