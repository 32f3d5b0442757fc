/*
 * Runs LoadSettings on literal argument lists, a fake environment and a temporary JSON file, so
 * the real environment plays no part. The fixture owns the file's path and removes the file after
 * each test. The first test checks which source wins for a key; the other two check that a bad or
 * out-of-range value gives an empty result and that values on the bound are taken.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "services/relay/settings.h"

namespace relay_server {
namespace {

// The map is captured by value, so the lookup stays valid after the argument is gone. A name
// absent from the map gives nullopt, which differs from a variable set to an empty string.
EnvLookup Env(std::map<std::string, std::string> vars) {
  return [vars](const std::string& name) -> std::optional<std::string> {
    auto it = vars.find(name);
    if (it == vars.end()) return std::nullopt;
    return it->second;
  };
}

class RelaySettingsTest : public ::testing::Test {
 protected:
  std::string WriteConfig(const std::string& text) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // path is returned.
    std::ofstream(path_) << text;
    return path_.string();
  }
  void TearDown() override { std::filesystem::remove(path_); }
  // The process id keeps test processes running side by side from sharing a file. Removing it in
  // TearDown is harmless when a test wrote none.
  std::filesystem::path path_ =
      std::filesystem::temp_directory_path() / ("relay_settings_" + std::to_string(::getpid()) + ".json");
};

TEST_F(RelaySettingsTest, LaterSourcesWin) {
  // Each key shows one layer: app_id is overridden by the environment, port by the argument (2000
  // over 1000), rate_limit comes from the file alone, and player_timeout_ms is read as a number
  // although it is a JSON string. bind is set nowhere, so it shows the default.
  const std::string file = WriteConfig(R"({"app_id":"from-file","port":1000,"rate_limit":5,"player_timeout_ms":"800"})");
  auto s = LoadSettings({"--config", file, "--port", "2000"}, Env({{"SKYLATCH_RELAY_APP_ID", "from-env"}}), nullptr);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->app_id, "from-env");
  EXPECT_EQ(s->port, 2000);
  EXPECT_EQ(s->rate_limit_per_second, 5u);
  EXPECT_EQ(s->player_timeout_ms, 800u);
  EXPECT_EQ(s->bind, "127.0.0.1");

  // The default config file lives under the config home.
  auto dir = std::filesystem::temp_directory_path() / ("relay_home_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "skylatch");
  std::ofstream(dir / "skylatch" / "relay.json") << R"({"app_id":"home"})";
  auto home = LoadSettings({}, Env({{"XDG_CONFIG_HOME", dir.string()}}), nullptr);
  // Removed before the assertions, so a failure leaves no directory behind.
  std::filesystem::remove_all(dir);
  ASSERT_TRUE(home);
  EXPECT_EQ(home->app_id, "home");
}

TEST_F(RelaySettingsTest, BadInputIsRefusedWithAReason) {
  const std::string not_json = WriteConfig("app_id = x");
  struct Case {
    std::vector<std::string> args;
    const char* reason;
  } cases[] = {
      {{}, "no application id"},
      {{"--app-id", "a", "--port", "70000"}, "bad value for port"},
      {{"--app-id", "a", "--port", "12x"}, "bad value for port"},
      {{"--app-id", "a", "--rate-limit", "0"}, "rate_limit must be at least 1"},
      {{"--app-id", "a", "--max-peers", "5000"}, "max_peers must be 1..4095"},
      {{"--app-id", "a", "--verbose", "1"}, "unknown option --verbose"},
      {{"--app-id"}, "missing value for --app-id"},
      {{"--config", not_json, "--app-id", "a"}, "config file is not a JSON object"},
      {{"--config", "/nonexistent/relay.json", "--app-id", "a"}, "cannot read config file"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(LoadSettings(c.args, Env({}), &error));
    // rfind from position 0 can match only at the start, so the reason is a required prefix and
    // the message may go on with details.
    EXPECT_EQ(error.rfind(c.reason, 0), 0u) << error;
  }
}

TEST_F(RelaySettingsTest, LimitsAreTakenUpToTheirBoundsAndRefusedPast) {
  // Where two values of a flag differ by one they straddle a bound: 64 hosts pass and 65 do not,
  // 100 ms passes and 99 does not. Zero is a valid size for actor properties but not a valid count
  // of hosts.
  struct Case {
    const char* flag;
    const char* value;
    bool ok;
  } cases[] = {
      {"--hosts", "64", true},                       {"--hosts", "65", false},
      {"--hosts", "0", false},                       {"--max-peers-per-address", "1", true},
      {"--max-peers-per-address", "0", false},       {"--hello-timeout-ms", "100", true},
      {"--hello-timeout-ms", "99", false},           {"--max-properties-per-actor", "64", true},
      {"--max-properties-per-actor", "65", false},   {"--max-snapshot-bytes", "1024", true},
      {"--max-snapshot-bytes", "1023", false},       {"--max-snapshot-bytes", "1048576", true},
      {"--max-snapshot-bytes", "1048577", false},    {"--max-actor-property-bytes", "0", true},
  };
  for (const Case& c : cases) {
    std::string error;
    auto s = LoadSettings({"--app-id", "a", c.flag, c.value}, Env({}), &error);
    EXPECT_EQ(s.has_value(), c.ok) << c.flag << " " << c.value << ": " << error;
  }
  auto s = LoadSettings({"--app-id", "a", "--hosts", "4", "--max-room-property-bytes", "9"}, Env({}), nullptr);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->hosts, 4u);
  EXPECT_EQ(s->max_room_property_bytes, 9u);
}

}  // namespace
}  // namespace relay_server
