// A small screen rendered offscreen at the full reference size: an SVG backdrop, a title and
// wrapped body text with Hangul, a masked, scrolled list and a radial timer. Pixels are
// checked at known points; the frame is saved under screenshots/.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/render/texture.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/mask.h"
#include "platform/engine/ui/text.h"
#include "tests/platform/engine/render/screen_util.h"
#include "tests/platform/engine/ui/ui_fixture.h"
#include "tests/support/temp_dir.h"

using engine::Color;
using engine::Vec2;
using engine::ui::Image;
using engine::ui::Text;
using testutil::Near;
using testutil::Rgba;

namespace {

const Rgba kNavy{0x0e, 0x16, 0x30, 255}, kBlue{0x31, 0xa4, 0xdf, 255}, kPanel{0x1c, 0x2a, 0x52, 255};

class ScreenTest : public testutil::UiTest {
 protected:
  std::string Backdrop() {
    static test_support::TempDir dir;  // one per process: textures are cached by path
    std::string path = dir.File("backdrop.svg");
    std::ofstream(path) << "<svg xmlns='http://www.w3.org/2000/svg' width='108' height='192'>"
                           "<rect width='108' height='192' fill='#0e1630'/>"
                           "<circle cx='94' cy='14' r='10' fill='#31a4df'/></svg>";
    return path;
  }
};

TEST_F(ScreenTest, LobbyLikeScreen) {
  auto* backdrop = Rect("Backdrop", {540, 960}, {1080, 1920})->AddComponent<Image>();
  // Rasterised at screen size so the art stays crisp.
  backdrop->SetSprite(engine::render::Sprite::FromTexture(engine::render::Texture::LoadSvg(Backdrop(), 1080, 1920)));

  auto* title = Rect("Title", {540, 1700}, {1000, 120})->AddComponent<Text>();
  title->SetText("스카이래치 카드 배틀");
  title->SetFontSize(72);
  title->SetBold(true);
  title->SetAlignment(Text::Alignment::MiddleCenter);

  auto* body = Rect("Body", {540, 1450}, {900, 240})->AddComponent<Text>();
  body->SetText("러너와 데몬이 다섯 개의 레인에서 맞붙습니다. Runner against Demon, five lanes.");
  body->SetFontSize(44);
  body->SetColor(Color::Rgba8(0xf2, 0xd4, 0x5c));

  // The list viewport (800 x 500 at y 650..1150) masks rows of a content moved up by 120.
  auto* viewport = Rect("Viewport", {540, 900}, {800, 500});
  viewport->AddComponent<Image>()->SetColor(Color::Rgba8(0x1c, 0x2a, 0x52));
  viewport->AddComponent<engine::ui::Mask>();
  auto* content = Rect("Content", {0, 120}, {800, 500}, viewport);
  const Color rows[] = {Color::Rgba8(0xe8, 0x57, 0x3a), Color::Rgba8(0x8b, 0xbf, 0x4a), Color::Rgba8(0x3a, 0x9b, 0xe8),
                        Color::Rgba8(0xf2, 0xd4, 0x5c), Color::Rgba8(0x8a, 0x5a, 0xd6)};
  for (int i = 0; i < 5; ++i) {
    auto* row = Rect("Row", {0, 250 - 60 - 130.f * i}, {760, 120}, content);
    row->AddComponent<Image>()->SetColor(rows[i]);
    auto* label = Rect("Label", {0, 0}, {700, 100}, row)->AddComponent<Text>();
    label->SetText(engine::ui::EscapeRichText("<플레이어" + std::to_string(i + 1) + ">"));
    label->SetFontSize(40);
    label->SetAlignment(Text::Alignment::MiddleLeft);
  }

  auto* timer = Rect("Timer", {540, 300}, {240, 240})->AddComponent<Image>();
  timer->SetColor(Color::Rgba8(0x31, 0xa4, 0xdf));
  timer->SetType(Image::Type::Filled);
  timer->SetFillMethod(Image::FillMethod::Radial360);
  timer->SetFillOrigin(2);
  timer->SetFillAmount(0.75f);

  testutil::Screen screen(1080, 1920);
  screen.Render();
  screen.Save("screen_lobby_like");

  // Backdrop from the SVG, scaled 10x: navy with the accent circle top right.
  EXPECT_TRUE(Near(screen.At(100, 100), kNavy));
  EXPECT_TRUE(Near(screen.At(940, 1780), kBlue));
  // Title and body text put glyph pixels inside their rects; the title is centred.
  EXPECT_GT(screen.CountNot(kNavy, 300, 1660, 780, 1740), 200);
  EXPECT_EQ(screen.CountNot(kNavy, 0, 1660, 80, 1740), 0);
  EXPECT_GT(screen.CountNot(kNavy, 90, 1330, 990, 1570), 200);
  // Rows (120 high, 130 apart, content moved up by 120): row 0 lies wholly above the viewport
  // (650..1150) and is clipped, rows 1..3 are inside, row 4 straddles the bottom edge.
  EXPECT_TRUE(Near(screen.At(160, 1200), kNavy));
  EXPECT_TRUE(Near(screen.At(160, 1080), {0x8b, 0xbf, 0x4a, 255}));
  EXPECT_TRUE(Near(screen.At(160, 950), {0x3a, 0x9b, 0xe8, 255}));
  EXPECT_TRUE(Near(screen.At(160, 660), {0x8a, 0x5a, 0xd6, 255}));
  EXPECT_TRUE(Near(screen.At(160, 640), kNavy));
  EXPECT_TRUE(Near(screen.At(930, 900), kPanel));  // the mask's own graphic shows
  // Row labels (escaped, so the angle brackets show) draw white glyphs within the row.
  EXPECT_GT(screen.CountNot({0x3a, 0x9b, 0xe8, 255}, 200, 930, 700, 970), 50);
  // Radial timer: three quarters clockwise from the top leave the top-left quarter empty.
  EXPECT_TRUE(Near(screen.At(600, 360), kBlue));
  EXPECT_TRUE(Near(screen.At(480, 240), kBlue));
  EXPECT_TRUE(Near(screen.At(480, 360), kNavy));
}

}  // namespace
