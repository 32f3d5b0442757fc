#pragma once
// Line breaking and placement of rich text, independent of drawing. Chinese and Japanese
// text may break between any two characters; Korean and other scripts break at spaces, and a
// word longer than the line breaks by character. '\n' always breaks.
#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/ui/rich_text.h"

namespace engine::ui {

class Font;

enum class TextAlignment {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

struct TextSettings {
  int font_size = 32;
  bool bold = false;
  bool rich = true;
  bool wrap = true;
  float line_spacing = 1;  // multiple of the font's line height
  TextAlignment alignment = TextAlignment::UpperLeft;
};

// A piece of a line: a run of glyphs of one style, or one inline sprite.
struct TextSegment {
  bool is_sprite = false;
  std::string utf8;  // glyph run
  int sprite = -1;
  bool bold = false;
  bool has_color = false;
  Color color;
  float x = 0;  // from the line's left edge
  float width = 0;
};

struct TextLine {
  std::vector<TextSegment> segments;
  float width = 0;  // trailing spaces excluded
  float x = 0;      // offset from the rect's left edge after alignment
};

struct TextLayout {
  std::vector<TextLine> lines;
  float line_height = 0;
  float ascent = 0;
  float width = 0;   // widest line
  float height = 0;  // all lines
  float top = 0;     // offset of the first line's top below the rect's top after alignment
};

// Lays out `items` in a box `box_width` wide (<= 0 or wrap off: no wrapping) and `box_height`
// tall (for vertical alignment); inline sprites are sized by their aspect (width / height, by
// index) at the font's size. Without a font, uses fixed metrics (half the size per glyph)
// so layout still gives sizes.
TextLayout LayoutText(const std::vector<RichItem>& items, const TextSettings& settings, float box_width,
                      float box_height, const std::vector<float>& sprite_aspects);

// Break rules, exposed for tests.
bool IsHangul(uint32_t codepoint);
bool BreaksByCharacter(uint32_t codepoint);

}  // namespace engine::ui
