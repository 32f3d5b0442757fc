// The logging facade, collection helpers, display helpers, the native bridge's neutral plugin and the build tools.
#include <gtest/gtest.h>

#include <map>

#include "client/framework/collection_helpers.h"
#include "client/data/debugb.h"
#include "client/framework/display_helpers.h"
#include "client/framework/native_manager.h"
#include "client/framework/tools/build_util.h"
#include "platform/engine/game_object.h"
#include "platform/engine/render/camera.h"
#include "platform/log/log.h"
#include "tests/framework/framework_fixture.h"

using engine::GameObject;

namespace {

TEST(DebugbTest, DebugBuildsLogTheCallersWordingAndReleaseBuildsWriteNothing) {
  slog::Capture log;
  Debugb::Log("[Flow] ", "page ", 3);
  Debugb::LogWarning("[Sound] missing");
  Debugb::LogError("[ERR] ", 1.5);
  // The arguments are joined without separators, so the spaces come from the caller, and each call
  // ends its own line. Debugb::Writes is the build's own switch, which lets the same test hold in
  // both kinds of build.
  EXPECT_EQ(log.Text(), Debugb::Writes ? "[Flow] page 3\n[Sound] missing\n[ERR] 1.5\n" : "");
}

TEST(DebugbTest, GetStringPrefixesTheFrameCounterAndSevenDigitTick) {
  // With no frame source set, the text comes back without a prefix.
  EXPECT_EQ(Debugb::GetString("a", 1, 'b'), "a1b");
  Debugb::SetFrameSource([] { return std::pair<int64_t, int64_t>(42, 123456789012); });
  // Only the last seven digits of the tick are shown: 123456789012 becomes 6789012. Shorter ticks
  // are filled with zeros, so 5 becomes 0000005 and the column keeps its width.
  EXPECT_EQ(Debugb::GetString("[net] ", 7), "42 <color=#FFFF00>6789012</color> [net] 7");
  Debugb::SetFrameSource([] { return std::pair<int64_t, int64_t>(1, 5); });
  EXPECT_EQ(Debugb::GetString("x"), "1 <color=#FFFF00>0000005</color> x");
  // The source is process-wide. Left in place, it would add its prefix to text built by later
  // tests.
  Debugb::SetFrameSource(nullptr);
}

TEST(Collections, ShuffleDrawsFromTheEnd) {
  std::vector<int> draws;
  std::vector<int> v{1, 2, 3};
  // The callback gets the number of elements still open and returns an index below it; that
  // element is swapped with the last open one. Drawing 0 each time turns 1,2,3 into 3,2,1 (n = 3)
  // and then into 2,3,1 (n = 2). The final single element needs no draw.
  ExtensionsList::Shuffle<int>(v, [&](int n) {
    draws.push_back(n);
    return 0;
  });
  EXPECT_EQ(draws, (std::vector<int>{3, 2}));
  EXPECT_EQ(v, (std::vector<int>{2, 3, 1}));
  // Lists of zero or one element must not ask for a random number at all, so the random sequence
  // does not advance for them.
  for (std::vector<int> small : {std::vector<int>{}, std::vector<int>{7}}) {
    draws.clear();
    auto copy = small;
    ExtensionsList::Shuffle<int>(small, [&](int n) { return draws.push_back(n), 0; });
    EXPECT_TRUE(draws.empty());
    EXPECT_EQ(small, copy);
  }
}

TEST(Collections, LookupsNeverThrow) {
  std::map<std::string, std::any> d{{"n", 3}, {"s", std::string("x")}};
  EXPECT_EQ(IContainerHelper::GetAsInt(d, std::string("n")), 3);
  // A value of another type is reported like a missing key, as an empty optional, instead of
  // letting a bad any_cast throw.
  EXPECT_FALSE(IContainerHelper::GetAsInt(d, std::string("s")).has_value());
  EXPECT_FALSE(IContainerHelper::GetAsBool(d, std::string("missing")).has_value());
  EXPECT_EQ(IContainerHelper::GetAsString(d, std::string("s")), "x");
  std::vector<int> list{1, 2};
  // The result tells whether the value was added: 2 is already there and is refused, 3 is
  // appended.
  EXPECT_FALSE(IContainerHelper::AddNotOverlap(list, 2));
  EXPECT_TRUE(IContainerHelper::AddNotOverlap(list, 3));
  EXPECT_EQ(list.size(), 3u);
  const std::string* none = nullptr;
  EXPECT_TRUE(IContainerHelper::IsNullOrEmpty(none));
  EXPECT_TRUE(IContainerHelper::IsNullOrEmpty(std::string()));
  EXPECT_FALSE(IContainerHelper::IsNullOrEmpty(std::string("a")));
}

TEST(BuildTools, VersionCodesAndSwitches) {
  // Each part takes one byte, and a code with fewer than four parts ends in an empty low byte. The
  // position of a part thus depends on how many there are: "1.2" gives 66048 while "1.2.3" gives
  // 16909056, so codes compare sensibly only between versions with the same number of parts.
  EXPECT_EQ(BuildUtil::GetVersionCode("1.2.3"), (1 << 24) + (2 << 16) + (3 << 8));
  EXPECT_EQ(BuildUtil::GetVersionCode("1.2"), (1 << 16) + (2 << 8));
  EXPECT_EQ(BuildUtil::GetVersionCode("1.2.3.4"), (1 << 24) + (2 << 16) + (3 << 8) + 4);
  EXPECT_EQ(BuildUtil::GetVersionCode(""), 0);
  BuildUtil::SetCommandLine({"game", "-GameVersion", "1.0.2", "-UseDebug", "TRUE", "-UseAAB", "yes", "-PatchGroup"});
  // Switch names match without regard to case: "-GameVersion" was given and "-gameversion" finds
  // it.
  ASSERT_NE(BuildUtil::GetCmdParam("-gameversion"), nullptr);
  EXPECT_EQ(*BuildUtil::GetCmdParam("-gameversion"), "1.0.2");
  EXPECT_EQ(BuildUtil::GetCmdParam("-PatchGroup"), nullptr) << "the last argument has no value";
  const BuildParam p = BuildUtil::ReadParam();
  // The value "TRUE" counts as true in capitals too, while "yes" is read as false.
  EXPECT_TRUE(p.UseDebug);
  EXPECT_FALSE(p.UseAAB);
  // The code is not derived from -GameVersion: 1.0.2 was given and the field stays 0.
  EXPECT_EQ(p.VersionCode, 0);
  BuildUtil::SetCommandLine({});
}

class DisplayTest : public fw_test::FrameworkTest {
 protected:
  // Both hooks are static and would outlive the test, so they are cleared before the engine goes.
  void TearDown() override {
    DisplayInfo::screenSize = nullptr;
    FrameRateLimiter::sleeper = nullptr;
    FrameworkTest::TearDown();
  }
};

TEST_F(DisplayTest, CameraScaleTable) {
  struct Case {
    float w, h;
    bool viewport, battle;
    float size, vx, vy, vw, vh;
  };
  // The reference screen is 1080x1920. At 2340 high the screen is 2340/1920 = 1.21875 times
  // taller, so the size grows by that factor, and with onViewport the view height shrinks to its
  // inverse. 1536x2048 is wider than the reference: the view takes 0.5625/0.75 = 0.75 of the width
  // and is centred by an offset of 0.125. The battle view keeps size 7 and shifts down instead.
  const Case cases[] = {
      {1080, 1920, false, false, 7, 0, 0, 1, 1},
      {1080, 2340, false, false, 7 * 1.21875f, 0, 0, 1, 1},
      {1080, 2340, true, false, 7 * 1.21875f, 0, 0, 1, 1 / 1.21875f},
      {1536, 2048, true, false, 7, 0.125f, 0, 0.75f, 1},
      {1080, 2340, true, true, 7, 0, -0.21875f * 7 * 0.065f, 1, 1 / 1.21875f},
  };
  for (const auto& c : cases) {
    // The case is captured by value because the hook is still set after this loop iteration has
    // ended.
    DisplayInfo::screenSize = [c] { return engine::Vec2{c.w, c.h}; };
    GameObject* o = GameObject::Create("cam");
    auto* cam = o->AddComponent<engine::render::Camera>();
    cam->SetOrthographicSize(7);
    // The object is switched off while the component is added, so both flags are set before it
    // first becomes active and reads them.
    o->SetActive(false);
    auto* resize = o->AddComponent<MainCameraResize>();
    resize->onViewport = c.viewport;
    resize->onBattleView = c.battle;
    o->SetActive(true);
    Step();
    EXPECT_NEAR(cam->OrthographicSize(), c.size, 1e-4) << c.w << "x" << c.h;
    const engine::Rect r = cam->ViewportRect();
    EXPECT_NEAR(r.x, c.vx, 1e-4);
    EXPECT_NEAR(r.y, c.vy, 1e-4);
    EXPECT_NEAR(r.w, c.vw, 1e-4);
    EXPECT_NEAR(r.h, c.vh, 1e-4);
    GameObject::Destroy(o);
    Step();
  }
}

TEST_F(DisplayTest, FrameRateLimiterWaits) {
  auto* limiter = GameObject::Create("limiter")->AddComponent<FrameRateLimiter>();
  EXPECT_EQ(limiter->WaitMilliseconds(0.010), 0) << "the default never waits";
  limiter->MaxFrames = 30;
  // At 30 frames a second a frame lasts 33.3 ms; 10 ms are used up, and the remaining 23.3 is cut
  // to whole milliseconds.
  EXPECT_EQ(limiter->WaitMilliseconds(0.010), 23);
  limiter->MaxFrames = 1;
  // The result is ignored. The call is made because it raises a MaxFrames below 4 to 4.
  limiter->WaitMilliseconds(0);
  EXPECT_FLOAT_EQ(limiter->MaxFrames, 4);
}

TEST_F(DisplayTest, NeutralNativePlugin) {
  NativeManager& n = NativeManager::Instance();
  EXPECT_TRUE(n.AddImageToGallery("x.png"));
  EXPECT_FALSE(n.CheckhasGalleryPermission());
  std::string got;
  n.GetFreeSpace([&](const std::string& s) { got = s; });
  n.OnGetFreeSpace("123");
  EXPECT_EQ(got, "123");
  int type = -1;
  // Nobody has asked for the network type yet, so this reply has no callback to reach. After
  // CheckNetworkState the same text arrives as the number 2.
  n.OnNetworkType("2");
  EXPECT_EQ(type, -1);
  n.CheckNetworkState([&](int t) { type = t; });
  n.OnNetworkType("2");
  EXPECT_EQ(type, 2);
  int closes = 0;
  n.InitWebView(nullptr, [&] { ++closes; }, nullptr, false, false);
  n.CloseWebView();
  // The close callback is used up by the first close, so a repeated close does not report twice.
  n.CloseWebView();
  EXPECT_EQ(closes, 1);
}

}  // namespace
