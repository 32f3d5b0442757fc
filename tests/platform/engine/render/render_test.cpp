// Drivers, textures and the letterbox.
#include "platform/engine/render/renderer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/render/texture.h"
#include "platform/engine/ui/image.h"
#include "platform/log/log.h"
#include "tests/platform/engine/render/screen_util.h"
#include "tests/support/temp_dir.h"
#include "tests/platform/engine/ui/ui_fixture.h"

using engine::Rect;
using engine::render::TextureCache;

namespace {

// One folder per process: textures are cached by path.
const test_support::TempDir& Dir() {
  static test_support::TempDir dir;
  return dir;
}

// An existing file of that name is overwritten, but TextureCache goes by path and may still hold
// the old picture, so give each test's file its own name.
std::string WriteFile(const std::string& name, const std::string& text) {
  std::string path = Dir().File(name);
  std::ofstream(path) << text;
  return path;
}

TEST(Letterbox, ReferenceFitsCentredInAnyOutput) {
  struct Case {
    engine::Vec2 out;
    Rect want;
  };
  // The smaller of the two scales wins and the spare space is split evenly. For 1000x1000 that is
  // 1000 / 1920, so the width is 1080 * 0.5208 = 562.5 and x is (1000 - 562.5) / 2 = 218.75. For
  // 1080x2400 the scale is 1 and y is (2400 - 1920) / 2 = 240. An output with no width gives an
  // empty rect.
  for (Case c : {Case{{1080, 1920}, {0, 0, 1080, 1920}}, Case{{540, 960}, {0, 0, 540, 960}},
                 Case{{1000, 1000}, {218.75f, 0, 562.5f, 1000}}, Case{{1080, 2400}, {0, 240, 1080, 1920}},
                 Case{{0, 100}, {}}}) {
    Rect r = engine::render::FitReference(c.out, {1080, 1920});
    for (auto [got, want] : {std::pair{r.x, c.want.x}, {r.y, c.want.y}, {r.w, c.want.w}, {r.h, c.want.h}})
      EXPECT_NEAR(got, want, 0.01f) << c.out.x << "x" << c.out.y;
  }
}

class RenderTest : public testutil::UiTest {};

TEST_F(RenderTest, WideOutputGetsBlackBarsAroundTheClearColour) {
  // At 400x200 the reference scales by 200 / 1920 to 112.5 wide, spanning x 143.75 to 256.25.
  // Pixel 10 therefore falls in a bar and pixel 200 in the cleared area.
  testutil::Screen screen(400, 200);
  screen.Render(engine::Color{0, 0, 1, 1});
  EXPECT_TRUE(testutil::Near(screen.AtPixel(10, 100), {0, 0, 0, 255}));
  EXPECT_TRUE(testutil::Near(screen.AtPixel(200, 100), {0, 0, 255, 255}));
}

TEST_F(RenderTest, SvgAndPngLoadThroughTheCacheOncePerPath) {
  std::string svg = WriteFile("dot.svg",
                              "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='20'>"
                              "<rect width='40' height='20' fill='#0e1630'/><circle cx='30' cy='10' r='8' fill='#31a4df'/></svg>");
  auto t = TextureCache::Get().Load(svg);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->Width(), 40);
  EXPECT_EQ(t->Height(), 20);
  EXPECT_EQ(TextureCache::Get().Load(svg), t);

  // The 40x20 art is drawn ten times larger with its left edge at 540 - 200 = 340. Reference x 640
  // is then art x 30, the circle's centre, and x 390 is art x 5, plain background.
  auto* img = Rect("svg", {540, 960}, {400, 200})->AddComponent<engine::ui::Image>();
  img->SetSprite(engine::render::Sprite::FromTexture(t));
  testutil::Screen screen;
  screen.Render();
  EXPECT_TRUE(testutil::Near(screen.At(540 + 100, 960), {0x31, 0xa4, 0xdf, 255}));
  EXPECT_TRUE(testutil::Near(screen.At(540 - 150, 960), {0x0e, 0x16, 0x30, 255}));

  // A PNG written by the offscreen driver loads back with its pixels.
  std::string png = Dir().File("frame.png");
  // The default Screen is 540x960, hence the width expected below and (270, 480) as the middle of
  // the frame.
  ASSERT_TRUE(screen.Renderer().SavePng(png));
  auto back = engine::render::Texture::Load(png);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Width(), 540);
  EXPECT_FLOAT_EQ(back->AlphaAt(270, 480), 1);
}

TEST_F(RenderTest, MissingOrBrokenImagesGiveNullAndAreLoggedOnce) {
  slog::Capture capture;
  std::string bad = WriteFile("broken.png", "not an image");
  EXPECT_EQ(TextureCache::Get().Load(bad), nullptr);
  EXPECT_EQ(TextureCache::Get().Load(bad), nullptr);
  EXPECT_EQ(TextureCache::Get().Load("/nonexistent/x.png"), nullptr);
  size_t logged = 0;
  // Stepping `at` past each hit keeps find from returning the same one forever. Three failed loads
  // must leave two lines: the broken file is reported on its first load only, the missing one
  // once.
  for (size_t at = 0; (at = capture.Text().find("cannot load image", at)) != std::string::npos; ++at) ++logged;
  EXPECT_EQ(logged, 2u);
}

TEST_F(RenderTest, NullDriverRendersNothingAndNeedsNothing) {
  auto null = engine::render::CreateNullRenderer();
  Rect("a", {540, 960}, {100, 100})->AddComponent<engine::ui::Image>();
  // The UI is still walked and its one graphic counted, although nothing is drawn.
  auto stats = engine::ui::RenderUi(*null);
  EXPECT_EQ(stats.graphics, 1);
  std::vector<uint8_t> px;
  int w, h;
  // With no pixels behind the driver, reading the screen and saving it both report false, and the
  // outputs are not used afterwards.
  EXPECT_FALSE(null->ReadScreen(px, w, h));
  EXPECT_FALSE(null->SavePng("/tmp/never.png"));
}

}  // namespace
