// The client's device state when its file is damaged or gone: the file is kept aside, the
// guest identity is taken back from a copy when one has it, and the player is told.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "platform/backend/device_state.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A copy kept in memory, as the credential store or the local server would keep it.
struct Copy {
  std::optional<std::string> kept;
  backend::GuestKeyCopy Use() {
    return {[this] { return kept; }, [this](const std::string& k) {
              kept = k;
              return true;
            }};
  }
};

class DeviceStateTest : public ::testing::Test {
 protected:
  DeviceStateTest() : dir_(fs::temp_directory_path() / ("skylatch-device-" + std::to_string(::getpid()))) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~DeviceStateTest() override { fs::remove_all(dir_); }
  fs::path File() const { return backend::DeviceState::FileIn(dir_); }
  int KeptAside(const std::string& content) const {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir_))
      if (e.path().filename().string().starts_with("backend.dat.damaged-") && Read(e.path()) == content) ++n;
    return n;
  }
  fs::path dir_;
};

TEST_F(DeviceStateTest, ADamagedOrLostFileTakesTheGuestIdentityBackFromACopy) {
  std::string key;
  Copy copy;
  {
    backend::DeviceState first;
    first.Open(File(), {copy.Use()});
    key = first.GuestKeyOrCreate();
  }
  ASSERT_EQ(copy.kept, key) << "a new identity is kept in the copy too";
  struct Case {
    const char* what;
    std::optional<std::string> content;  // nothing: the file is gone
    bool told;
  };
  const Case cases[] = {
      {"not JSON", std::string("{\"guest\":\"0a1b"), true},
      {"a member of the wrong kind", std::string("{\"guest\":5}"), true},
      {"gone", std::nullopt, false},
  };
  for (const auto& k : cases) {
    if (k.content) std::ofstream(File(), std::ios::trunc) << *k.content;
    else fs::remove(File());
    backend::DeviceState again;
    again.Open(File(), {copy.Use()});
    EXPECT_EQ(again.GuestKey(), key) << k.what;
    EXPECT_EQ(!again.Notice().empty(), k.told) << k.what << ": " << again.Notice();
    if (k.content) {
      EXPECT_EQ(KeptAside(*k.content), 1) << k.what << ": the damaged file is kept as it was";
      EXPECT_NE(again.Notice().find("found again"), std::string::npos) << again.Notice();
    }
    backend::DeviceState reread;
    reread.Open(File());
    EXPECT_EQ(reread.GuestKey(), key) << k.what << ": the file is whole again";
    for (const auto& e : fs::directory_iterator(dir_))
      if (e.path().filename().string().starts_with("backend.dat.damaged-")) fs::remove(e.path());
  }
}

TEST_F(DeviceStateTest, WithoutAnyCopyADamagedFileIsKeptAsideAndThePlayerTold) {
  std::ofstream(File()) << "garbage";
  backend::DeviceState state;
  state.Open(File());
  EXPECT_EQ(state.GuestKey(), "");
  EXPECT_NE(state.Notice().find("No copy"), std::string::npos) << state.Notice();
  EXPECT_EQ(KeptAside("garbage"), 1);
  EXPECT_FALSE(state.GuestKeyOrCreate().empty());
  EXPECT_EQ(KeptAside("garbage"), 1) << "a new identity never overwrites the kept file";
}

TEST_F(DeviceStateTest, CopiesFollowTheFileAndAForgottenIdentityIsForgottenEverywhere) {
  // A file kept before there were copies: the copy takes its identity at the next start.
  std::ofstream(File()) << R"({"guest":"00112233445566778899aabbccddeeff","token":"t"})";
  Copy copy;
  backend::DeviceState state;
  state.Open(File(), {copy.Use()});
  EXPECT_EQ(copy.kept, "00112233445566778899aabbccddeeff");
  EXPECT_EQ(state.Notice(), "");
  // The service said the account is gone: no copy brings it back.
  state.DeleteGuestKey();
  EXPECT_EQ(copy.kept, "");
  fs::remove(File());
  backend::DeviceState after;
  after.Open(File(), {copy.Use()});
  EXPECT_EQ(after.GuestKey(), "");
  // A copy holding something that is no guest key is not taken.
  copy.kept = "not-a-key";
  backend::DeviceState odd;
  odd.Open(File(), {copy.Use()});
  EXPECT_EQ(odd.GuestKey(), "");
}

}  // namespace
