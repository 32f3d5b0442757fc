/*
 * Checks how text is measured, broken into lines, parsed for markup and drawn. Layout tests build
 * labels of a chosen width and compare the resulting lines and sizes; the widths mostly come from
 * measuring other strings in the same font, so they do not depend on exact glyph sizes. Parser
 * tests work on strings alone. Two tests render: one samples an inline sprite, the other watches a
 * process-wide counter of rasterised lines.
 */
#include "platform/engine/ui/text.h"

#include <gtest/gtest.h>

#include "platform/engine/game_object.h"
#include "platform/engine/ui/font.h"
#include "platform/engine/ui/rich_text.h"
#include "tests/platform/engine/render/screen_util.h"
#include "tests/platform/engine/ui/ui_fixture.h"

using engine::Vec2;
using engine::ui::Text;

namespace {

class TextTest : public testutil::UiTest {
 protected:
  // A fatal failure here skips the test body, so a missing font is reported once instead of as
  // many wrong widths.
  void SetUp() override { ASSERT_NE(engine::ui::FontLibrary::Get().Get(40, false), nullptr) << "NanumGothic missing"; }

  Text* Label(const std::string& s, float width, int size = 40) {
    Text* t = Rect("label", {540, 960}, {width, 400})->AddComponent<Text>();
    t->SetFontSize(size);
    t->SetText(s);
    return t;
  }
  // Width of a string on one line.
  float WidthOf(const std::string& s) {
    // A width of 0 does no harm: the preferred width ignores wrapping at the rect.
    Text* t = Label(s, 0);
    float w = t->PreferredWidth();
    // Removes the throwaway label once its width is read, so it is not drawn in tests that render
    // later.
    engine::GameObject::Destroy(t->Owner());
    return w;
  }
  // Joins the segments of each line into one string. Trailing spaces are cut because a break at a
  // space may leave it at the end of the line.
  static std::vector<std::string> Lines(Text* t) {
    std::vector<std::string> out;
    for (const auto& line : t->Layout().lines) {
      std::string s;
      for (const auto& seg : line.segments) s += seg.utf8;
      while (!s.empty() && s.back() == ' ') s.pop_back();
      out.push_back(s);
    }
    return out;
  }
};

TEST_F(TextTest, EnglishWrapsAtSpacesAndSplitsOnlyOverlongWords) {
  // The 2 spare units absorb rounding but are too few for the next word.
  float fit = WidthOf("hello world") + 2;
  EXPECT_EQ(Lines(Label("hello world again", fit)), (std::vector<std::string>{"hello world", "again"}));
  // A word wider than the line breaks by character, filling each line.
  Text* long_word = Label("abcdefghijklmnop", WidthOf("abcdefgh") + 1);
  EXPECT_EQ(Lines(long_word), (std::vector<std::string>{"abcdefgh", "ijklmnop"}));
  for (const auto& line : long_word->Layout().lines) EXPECT_LE(line.width, WidthOf("abcdefgh") + 1);
}

TEST_F(TextTest, KoreanBreaksAtSpacesAndSplitsOnlyAWordWiderThanTheLine) {
  // A row gives its line width as a measured string plus slack. That places the limit at a chosen
  // syllable: "새 카드를 얻" leaves room for the first syllable of the last word, so a break inside the
  // word would show.
  struct Case {
    const char* name;
    std::string text;
    std::string width_of;  // the line is this string's width plus `slack`
    float slack;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"fits", "카드 게임", "카드 게임", 1, {"카드 게임"}},
      {"exactly the line", "카드 게임", "카드 게임", 0, {"카드 게임"}},
      {"one past the line", "카드 게임", "카드 게임", -1, {"카드", "게임"}},
      // The last word moves down whole; no syllable is left alone on a line.
      {"breaks at a space", "새 카드를 얻었습니다", "새 카드를 얻", 1, {"새 카드를", "얻었습니다"}},
      {"words of one syllable", "이 카드 주문", "이 카드 주", 1, {"이 카드", "주문"}},
      {"a word wider than the line", "가나다라마바사", "가나다", 1, {"가나다", "라마바", "사"}},
      {"a short word, then a word wider than the line", "새 가나다라마바사", "가나다", 1,
       {"새", "가나다", "라마바", "사"}},
      {"Latin and Hangul in one word", "HP가 올랐다", "HP가 올", 1, {"HP가", "올랐다"}},
      {"Hangul after a Latin word", "Runner 승리", "Runner 승", 1, {"Runner", "승리"}},
      {"a full stop stays with its word", "카드 게임.", "카드 게임", 1, {"카드", "게임."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Text* t = Label(c.text, WidthOf(c.width_of) + c.slack);
    EXPECT_EQ(Lines(t), c.lines);
    engine::GameObject::Destroy(t->Owner());
  }
  // Chinese and Japanese keep breaking between any two characters.
  for (uint32_t c : {0x4E2Du, 0x3042u, 0xFF01u}) EXPECT_TRUE(engine::ui::BreaksByCharacter(c)) << c;
  // Takes both ends of the Hangul syllable block, U+AC00 and U+D7A3, and jamo as well, so a range
  // that is off by one is noticed.
  for (uint32_t c : {0xAC00u, 0xD7A3u, 0x1100u, 0x3131u, 0x318Eu, uint32_t{'A'}}) {
    EXPECT_FALSE(engine::ui::BreaksByCharacter(c)) << c;
  }
}

TEST_F(TextTest, PreferredSizeFollowsLineBreaksAndWrapping) {
  Text* t = Label("첫 줄\nsecond line is longer", 2000);
  float line = t->Layout().line_height;
  // The heights below are multiples of this, and a zero would let them pass without testing
  // anything.
  ASSERT_GT(line, 0);
  EXPECT_EQ(Lines(t).size(), 2u);
  EXPECT_FLOAT_EQ(t->PreferredHeight(), 2 * line);
  // The preferred width is that of the longest line between explicit breaks.
  EXPECT_NEAR(t->PreferredWidth(), WidthOf("second line is longer"), 0.5f);
  // Narrowing the rect rewraps: preferred height grows, preferred width (one line) does not.
  float one_line_width = t->PreferredWidth();
  t->GetTransform().SetSizeDelta({WidthOf("second line") + 2, 400});
  EXPECT_FLOAT_EQ(t->PreferredHeight(), 3 * line);  // 첫 줄 / second line / is longer
  EXPECT_FLOAT_EQ(t->PreferredWidth(), one_line_width);
  // Line spacing scales the height; empty text still has one line.
  t->SetLineSpacing(1.5f);
  // The line height was read before the spacing changed, so the factor applies to all three lines:
  // 4.5 times it.
  EXPECT_FLOAT_EQ(t->PreferredHeight(), 3 * line * 1.5f);
  EXPECT_EQ(Label("", 100)->Layout().lines.size(), 1u);
}

TEST_F(TextTest, AlignmentPlacesLinesInTheRect) {
  Text* t = Label("ab", 400);
  float w = t->Layout().lines[0].width;
  struct Case {
    Text::Alignment a;
    float x;
    bool top, middle;
  };
  // The top is measured downwards from the upper edge of the rect: 0, then (400 - h) / 2 for the
  // middle and 400 - h for the bottom.
  float box_h = 400, h = t->Layout().height;
  for (Case c : {Case{Text::Alignment::UpperLeft, 0, true, false}, Case{Text::Alignment::MiddleCenter, (400 - w) / 2, false, true},
                 Case{Text::Alignment::LowerRight, 400 - w, false, false}}) {
    t->SetAlignment(c.a);
    const auto& l = t->Layout();
    EXPECT_NEAR(l.lines[0].x, c.x, 0.01f);
    EXPECT_NEAR(l.top, c.top ? 0 : c.middle ? (box_h - h) / 2 : box_h - h, 0.01f);
  }
}

TEST(RichText, EscapedPlayerTextShowsLiterally) {
  // Some names already look escaped. Unless the ampersand is escaped too, "a&lt;b" would come back
  // as "a<b".
  for (std::string nick : {"<sprite=1>", "<color=red>x</color>", "<b>boss</b>", "a&lt;b", "<3 & >_<", "&amp;"}) {
    std::string shown;
    for (const auto& it : engine::ui::ParseRichText(engine::ui::EscapeRichText(nick), true, false)) {
      ASSERT_EQ(it.kind, engine::ui::RichItem::Glyph) << nick;
      EXPECT_FALSE(it.color.has_value()) << nick;
      EXPECT_FALSE(it.bold) << nick;
      engine::ui::AppendUtf8(shown, it.codepoint);
    }
    EXPECT_EQ(shown, nick);
  }
}

TEST(RichText, TagsSpritesColoursAndBadBytes) {
  using engine::ui::RichItem;
  auto items = engine::ui::ParseRichText("<color=#FF0000>r</color>x<sprite=7><b>b</b><bogus>", true, false);
  // Recognised tags yield no items of their own: r, x, the sprite and b make four, and the seven
  // characters of the unknown tag bring it to eleven. The assertion guards the indexing below.
  ASSERT_EQ(items.size(), 11u);  // r x [7] b < b o g u s >
  EXPECT_EQ(items[0].color, engine::Color(1, 0, 0, 1));
  EXPECT_FALSE(items[1].color.has_value());
  EXPECT_EQ(items[2].kind, RichItem::Sprite);
  EXPECT_EQ(items[2].sprite, 7);
  EXPECT_TRUE(items[3].bold);
  EXPECT_EQ(items[4].codepoint, static_cast<uint32_t>('<'));  // unknown tags stay text
  EXPECT_EQ(engine::ui::ParseRichText("<color=yellow>a", true, false)[0].color.has_value(), true);
  // With rich text off, tags are text.
  EXPECT_EQ(engine::ui::ParseRichText("<b>", false, false).size(), 3u);
  // Broken UTF-8 becomes replacement characters instead of being misread.
  auto bad = engine::ui::ParseRichText("a\xff\xe0\x80z", true, false);
  // The a, one replacement for each of the three bad bytes, and the z, which shows that parsing
  // picks up again after them.
  ASSERT_EQ(bad.size(), 5u);
  EXPECT_EQ(bad[1].codepoint, 0xFFFDu);
  EXPECT_EQ(bad[4].codepoint, static_cast<uint32_t>('z'));
}

TEST_F(TextTest, InlineSpritesTakeSpaceAndDraw) {
  std::vector<uint8_t> red(16 * 16 * 4, 0);
  // Sets the red and alpha bytes of every pixel, giving opaque red.
  for (size_t i = 0; i < red.size(); i += 4) red[i] = red[i + 3] = 255;
  auto sheet_tex = engine::render::Texture::FromPixels(16, 16, red.data());
  engine::render::Sprite wide = engine::render::Sprite::FromTexture(sheet_tex);
  wide.rect = {0, 0, 16, 8};  // 2:1
  // The number in a sprite tag is an index into this list, so 1 is the wide sprite and 9 is past
  // the end and takes no space.
  Text::SetDefaultSpriteSheet({engine::render::Sprite::FromTexture(sheet_tex), wide});
  Text* t = Label("a<sprite=1>b", 1000, 40);
  EXPECT_NEAR(t->PreferredWidth(), WidthOf("ab") + 80, 0.5f);  // height 40 x aspect 2
  Text* missing = Label("a<sprite=9>b", 1000, 40);
  EXPECT_NEAR(missing->PreferredWidth(), WidthOf("ab"), 0.5f);

  t->GetTransform().SetSizeDelta({400, 100});
  t->SetColor(engine::Color::White());
  // Both labels share one centre, so the other is hidden to keep its letters out of the sample.
  missing->Owner()->SetActive(false);
  testutil::Screen screen;
  screen.Render();
  // The sprite is drawn in its own colour right after the "a".
  float sprite_x = 540 - 200 + WidthOf("a") + 40;
  // The sprite is 80 units wide, so 40 past the "a" is its middle. The rect's top is at y 1010 and
  // the sample lies 25 below it.
  EXPECT_TRUE(testutil::Near(screen.At(sprite_x, 960 + 50 - 25), {255, 0, 0, 255}, 40));
  // The default sheet is static and outlives this test, so it is emptied for the tests that
  // follow.
  Text::SetDefaultSpriteSheet({});
}

TEST_F(TextTest, UnchangedTextIsNotRasterisedAgain) {
  Text* t = Label("캐시 cache 확인", 1000);
  testutil::Screen screen;
  screen.Render();
  // The counter is shared by all text in the process, so just its growth from here means anything.
  uint64_t after_first = Text::RasterisedLineCount();
  screen.Render();
  t->SetColor({1, 0, 0, 1});  // colour is a tint, not a redraw
  screen.Render();
  EXPECT_EQ(Text::RasterisedLineCount(), after_first);
  t->SetText("캐시 changed");
  screen.Render();
  // The label is a single line, so new text costs exactly one more.
  EXPECT_EQ(Text::RasterisedLineCount(), after_first + 1);
}

TEST(TextHeadless, LayoutWorksWithoutAnyRenderer) {
  // The engine has to exist before any object is created. No screen is made here, so layout must
  // manage with font data alone.
  engine::Engine e(std::make_shared<engine::SteppedClock>());
  auto* o = engine::GameObject::Create("t");
  o->GetTransform().SetSizeDelta({10, 10});
  Text* t = o->AddComponent<Text>();
  t->SetText("한글");
  EXPECT_GT(t->PreferredWidth(), 0);
  EXPECT_EQ(t->Layout().lines.size(), 2u);  // 10 units wide: one syllable a line
}

}  // namespace
