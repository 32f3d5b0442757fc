// Textures hold their pixels at the size they are drawn at on the reference screen: smaller
// art is rasterised (or scaled) smaller, a larger draw gets a sharper copy once it settles, the
// raster cache keeps each size apart, and pixels no scene draws any longer are let go.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/engine/app/app.h"
#include "platform/engine/render/raster_cache.h"
#include "platform/engine/render/texture.h"
#include "platform/engine/render/texture_report.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"
#include "tests/platform/engine/render/screen_util.h"
#include "tests/platform/engine/ui/ui_fixture.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;
using engine::render::RasterCache;
using engine::render::Texture;
using engine::render::TexturePtr;
using engine::ui::Image;

namespace {

// 200 x 100: navy on the left half, blue on the right, so a sample shows the picture held.
const char* kArt =
    "<svg xmlns='http://www.w3.org/2000/svg' width='200' height='100'>"
    "<rect width='100' height='100' fill='#0e1630'/><rect x='100' width='100' height='100' fill='#31a4df'/></svg>";

class HeldSizeTest : public testutil::UiTest {
 protected:
  HeldSizeTest() { RasterCache::SetDirectory(dir_.Path() / "cache"); }
  ~HeldSizeTest() override { RasterCache::SetDirectory({}); }

  std::string Svg(const std::string& name, const char* text = kArt) {
    const std::string path = dir_.File(name);
    std::ofstream(path) << text;
    return path;
  }
  // A PNG of the art, written through the rasteriser.
  std::string Png(const std::string& name) {
    auto t = Texture::Load(Svg(name + ".svg"));
    const std::string path = dir_.File(name);
    EXPECT_EQ(IMG_SavePNG(t->Surface(), path.c_str()), 0);
    return path;
  }
  Image* Show(const TexturePtr& t, engine::Vec2 size, engine::Vec2 centre = {540, 960}) {
    auto* img = Rect("art", centre, size)->AddComponent<Image>();
    img->SetSprite(engine::render::Sprite::FromTexture(t));
    return img;
  }
  static void Resize(Image* img, engine::Vec2 size) { img->Owner()->GetTransform().SetSizeDelta(size); }
  size_t Entries() const {
    size_t n = 0;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir_.Path() / "cache", ec)) n += e.path().extension() == ".rgba";
    return n;
  }
  static uint32_t Rgb(const Texture& t, int x, int y) {
    SDL_Surface* s = t.Surface();
    const auto* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
    return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
  }

  test_support::TempDir dir_;
};

TEST(HeldScale, RoundsUpToAnEighthOfAnOctaveAndNeverAboveTheFilesOwnSize) {
  const float step = std::exp2(1.f / 8);
  struct Case {
    float drawn, held;
  } cases[] = {
      {0, 1},  // never drawn: the file's own size
      {1, 1},         {0.9999f, 1},  {0.5f, 0.5f},  {0.49999f, 0.5f},  // transform noise stays on its step
      {0.51f, 0.5f * step},  // up: never blurrier than drawn
      {1 / step, 1 / step},  {1 / step + 0.01f, 1},
      {1.05f, 1},     {2, 1},  // stretched larger: as the file always looked
      {1e-6f, 1.f / 64},  // the smallest held
      {NAN, 1},       {INFINITY, 1},
  };
  for (const Case& c : cases) EXPECT_NEAR(Texture::HeldScaleFor(c.drawn), c.held, 1e-4f) << c.drawn;
}

TEST_F(HeldSizeTest, ArtDrawnSmallerIsHeldAtTheDrawnSizeOnEveryScreen) {
  for (int width : {540, 1080}) {
    auto t = Texture::Load(Svg("small" + std::to_string(width) + ".svg"));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->PixelWidth(), 0);  // nothing made before it is needed
    Image* img = Show(t, {100, 50});
    testutil::Screen screen(width, width * 16 / 9);
    screen.Render();
    // Sizes on the reference screen, whatever the output: the art stays as sharp at 1080 wide.
    EXPECT_EQ(t->Width(), 200) << width;
    EXPECT_EQ(t->PixelWidth(), 100) << width;
    EXPECT_EQ(t->PixelHeight(), 50) << width;
    EXPECT_TRUE(testutil::Near(screen.At(540 - 25, 960), {0x0e, 0x16, 0x30, 255})) << width;
    EXPECT_TRUE(testutil::Near(screen.At(540 + 25, 960), {0x31, 0xa4, 0xdf, 255})) << width;
    // Hit tests read layout pixels off the smaller copy.
    EXPECT_FLOAT_EQ(t->AlphaAt(199, 99), 1);
    EXPECT_EQ(Rgb(*t, 99, 10), 0x31a4dfu);
    engine::GameObject::Destroy(img->Owner());
    engine_.Step(1, 0.016);
  }
}

TEST_F(HeldSizeTest, ALargerDrawGetsASharperCopyOnceItStopsGrowing) {
  auto t = Texture::Load(Svg("grow.svg"));
  Image* img = Show(t, {50, 25});
  testutil::Screen screen(1080, 1920);
  screen.Render();
  EXPECT_EQ(t->PixelWidth(), 50);
  // A pop-in: larger every frame. The copy in hand serves until the size holds still.
  for (float w : {80.f, 120.f, 160.f, 200.f}) {
    Resize(img, {w, w / 2});
    screen.Render();
    EXPECT_EQ(t->PixelWidth(), 50) << w;
  }
  screen.Render();
  EXPECT_EQ(t->PixelWidth(), 200);
  EXPECT_TRUE(testutil::Near(screen.At(540 + 90, 960), {0x31, 0xa4, 0xdf, 255}));
  EXPECT_EQ(Entries(), 2u);  // one copy at the start and one at the end, none between
  // Drawn smaller again: the sharper copy stays (the largest draw decides).
  Resize(img, {100, 50});
  screen.Render();
  screen.Render();
  EXPECT_EQ(t->PixelWidth(), 200);
}

TEST_F(HeldSizeTest, ArtStretchedLargerThanItsOwnSizeKeepsItsOwnSize) {
  auto svg = Texture::Load(Svg("large.svg"));
  auto png = Texture::Load(Png("large.png"));
  ASSERT_NE(png, nullptr);
  Show(svg, {400, 200}, {540, 1200});
  Show(png, {1000, 500}, {540, 600});
  testutil::Screen screen(1080, 1920);
  screen.Render();
  screen.Render();
  EXPECT_EQ(svg->PixelWidth(), 200);
  EXPECT_EQ(png->PixelWidth(), 200);
  EXPECT_TRUE(testutil::Near(screen.At(540 + 150, 1200), {0x31, 0xa4, 0xdf, 255}));
}

TEST_F(HeldSizeTest, APngDrawnSmallerIsScaledDownOnceTheDrawSettles) {
  auto png = Texture::Load(Png("half.png"));
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(png->PixelWidth(), 200);  // decoded to learn its size
  Show(png, {100, 50});
  testutil::Screen screen(1080, 1920);
  screen.Render();
  auto rows = engine::render::TextureRows();
  auto row = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.name == png->Name(); });
  ASSERT_NE(row, rows.end());
  EXPECT_EQ(row->state, "above");
  EXPECT_EQ(row->drawn_width, 100);
  screen.Render();
  EXPECT_EQ(png->PixelWidth(), 100);
  EXPECT_EQ(png->PixelHeight(), 50);
  EXPECT_TRUE(testutil::Near(screen.At(540 + 25, 960), {0x31, 0xa4, 0xdf, 255}));
  rows = engine::render::TextureRows();
  row = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.name == png->Name(); });
  EXPECT_EQ(row->state, "fits");
  EXPECT_EQ(engine::render::Summarise(rows).above, 0);
}

TEST_F(HeldSizeTest, TheRasterCacheKeepsEachDrawnSizeApart) {
  EXPECT_NE(RasterCache::EntryFor(kArt, 100, 0), RasterCache::EntryFor(kArt, 0, 0));
  const std::string path = Svg("keyed.svg");
  {
    auto t = Texture::Load(path);
    Show(t, {100, 50})->Owner()->SetName("first");
    testutil::Screen screen(1080, 1920);
    screen.Render();
  }
  const fs::path entry = RasterCache::EntryFor(kArt, 100, 0);
  ASSERT_TRUE(fs::exists(entry));
  EXPECT_FALSE(fs::exists(RasterCache::EntryFor(kArt, 0, 0)));  // the full size was never made
  // Paint the entry green: a later start drawing at that size reads it instead of rasterising.
  {
    std::fstream f(entry, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(12);
    for (int i = 0; i < 100 * 50; ++i) f.write("\x00\xff\x00\xff", 4);
  }
  auto again = Texture::Load(path);
  again->NoteDrawn(0.5f);
  EXPECT_EQ(Rgb(*again, 10, 10), 0x00ff00u);
  auto full = Texture::Load(path);  // never drawn: its own size, from the SVG
  EXPECT_EQ(Rgb(*full, 10, 10), 0x0e1630u);
}

engine::App::Options SmallOffscreen(int idle_frames) {
  engine::App::Options o;
  o.driver = engine::App::Driver::Offscreen;
  o.offscreen_width = 108, o.offscreen_height = 192;
  o.audio = false;
  o.frame_rate_cap = 0;
  o.idle_texture_frames = idle_frames;
  return o;
}

TEST_F(HeldSizeTest, PixelsOnlyTheSceneBeforeDrewAreLetGoAndComeBackWhenDrawnAgain) {
  engine::App app;
  ASSERT_TRUE(app.Init(SmallOffscreen(0)));
  auto shared = Texture::Load(Svg("shared.svg"));
  auto titleOnly = Texture::Load(Svg("title.svg"));
  auto made = Texture::FromPixels(1, 1, reinterpret_cast<const uint8_t*>("\xff\xff\xff\xff"));
  canvas_object_->SetSurvivesSceneLoad(true);
  Show(shared, {100, 50}, {540, 1500});  // on the canvas, which outlives scenes
  auto& scenes = engine::SceneManager::Get();
  scenes.Register("Title", [&] {
    auto* root = engine::GameObject::Create("TitleCanvas");
    root->AddComponent<engine::ui::Canvas>();
    auto* art = engine::GameObject::Create("TitleArt", root);
    art->GetTransform().SetSizeDelta({200, 100});
    art->AddComponent<Image>()->SetSprite(engine::render::Sprite::FromTexture(titleOnly));
  });
  scenes.Register("Lobby", [] {});
  ASSERT_TRUE(scenes.LoadSceneNow("Title"));
  app.RenderFrame();
  ASSERT_EQ(titleOnly->PixelWidth(), 200);
  ASSERT_EQ(shared->PixelWidth(), 100);
  EXPECT_NE(made->Surface(), nullptr);

  ASSERT_TRUE(scenes.LoadSceneNow("Lobby"));
  engine_.Step(1, 0.016);
  app.RenderFrame();
  EXPECT_EQ(titleOnly->PixelWidth(), 0);
  EXPECT_EQ(shared->PixelWidth(), 100);  // still drawn
  EXPECT_NE(made->Surface(), nullptr);   // nothing to make it again from: kept
  // Drawn again later: made again at the size it was drawn at.
  EXPECT_EQ(titleOnly->Surface()->w, 200);
}

TEST_F(HeldSizeTest, PixelsNothingHasDrawnForAWhileAreLetGo) {
  engine::App app;
  ASSERT_TRUE(app.Init(SmallOffscreen(3)));
  auto shown = Texture::Load(Svg("shown.svg"));
  auto closed = Texture::Load(Svg("closed.svg"));
  Show(shown, {100, 50}, {540, 1500});
  Image* popup = Show(closed, {200, 100}, {540, 500});
  app.RenderFrame();
  ASSERT_EQ(closed->PixelWidth(), 200);
  popup->Owner()->SetActive(false);  // a popup closed within the scene
  // Rounds of three frames: undrawn for a whole round, within two of them.
  for (int i = 0; i < 6; ++i) app.RenderFrame();
  EXPECT_EQ(closed->PixelWidth(), 0);
  EXPECT_EQ(shown->PixelWidth(), 100);
  popup->Owner()->SetActive(true);
  app.RenderFrame();
  EXPECT_EQ(closed->PixelWidth(), 200);
}

}  // namespace
