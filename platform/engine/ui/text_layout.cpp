/*
 * Turns rich items into positioned lines in two passes. The first measures the items in order and
 * collects them into lines, moving the tail of a full line down from the last place where a soft
 * break was allowed. The second joins neighbouring glyphs of one style into segments and measures
 * each line. Alignment comes last because it needs the final widths and the number of lines. Fonts
 * are asked only for metrics here.
 */
#include "platform/engine/ui/text_layout.h"

#include <algorithm>

#include "platform/engine/ui/font.h"

namespace engine::ui {

bool IsHangul(uint32_t c) {
  return (c >= 0xAC00 && c <= 0xD7A3) ||  // syllables
         (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F);  // jamo
}

// Korean is typeset with spaces between words and breaks there like Latin text; Chinese
// and Japanese have no spaces, so any two of their characters may part.
bool BreaksByCharacter(uint32_t c) {
  // Must come first: the jamo at U+3130 to U+318F lie inside the CJK range below and would
  // otherwise break by character.
  if (IsHangul(c)) return false;
  return (c >= 0x2E80 && c <= 0x9FFF) ||  // CJK, kana
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

namespace {

bool IsSpace(uint32_t c) { return c == ' ' || c == 0x3000 || c == 0xA0; }

// Punctuation that must not start a line.
bool IsClosing(uint32_t c) {
  switch (c) {
    case '.': case ',': case '!': case '?': case ':': case ';': case ')': case ']': case '}': case '%':
    case 0x3001: case 0x3002: case 0xFF01: case 0xFF0C: case 0xFF0E: case 0xFF1F: case 0x300D: case 0x300F:
    case 0x2026:
      return true;
    default:
      return false;
  }
}

// Points into the caller's items, so it is only good during the layout call; segments copy what
// they keep.
struct Atom {
  const RichItem* item;
  float advance;
};

}  // namespace

TextLayout LayoutText(const std::vector<RichItem>& items, const TextSettings& st, float box_width, float box_height,
                      const std::vector<float>& sprite_aspects) {
  TextLayout out;
  Font* regular = FontLibrary::Get().Get(st.font_size, false);
  Font* bold = FontLibrary::Get().Get(st.font_size, true);
  float size = static_cast<float>(st.font_size);
  float base_skip = regular ? regular->LineSkip() : size * 1.2f;
  out.ascent = regular ? regular->Ascent() : size;
  // A spacing of zero or less counts as 1. Without a font, size 32 at spacing 1.5 gives 32 * 1.2 *
  // 1.5 = 57.6.
  out.line_height = base_skip * (st.line_spacing > 0 ? st.line_spacing : 1);

  auto advance = [&](const RichItem& it) -> float {
    if (it.kind == RichItem::Sprite) {
      // A sprite index without an aspect gets no width, but the item still becomes a segment.
      float aspect = it.sprite >= 0 && it.sprite < static_cast<int>(sprite_aspects.size()) ? sprite_aspects[it.sprite] : 0;
      return aspect > 0 ? size * aspect : 0;
    }
    Font* f = it.bold && bold ? bold : regular;
    return f ? f->Advance(it.codepoint) : size * 0.5f;
  };

  bool wrap = st.wrap && box_width > 0;
  // Starting with one line means empty text still has the height of one line, and a trailing '\n'
  // adds an empty line.
  std::vector<std::vector<Atom>> lines(1);
  size_t last_break = 0;  // index in the current line where a soft break may go (0: none)
  float x = 0;
  for (const RichItem& it : items) {
    if (it.kind == RichItem::Newline) {
      lines.emplace_back();
      last_break = 0;
      x = 0;
      continue;
    }
    std::vector<Atom>& line = lines.back();
    Atom a{&it, advance(it)};
    bool space = it.kind == RichItem::Glyph && IsSpace(it.codepoint);
    if (!line.empty()) {
      const RichItem& prev = *line.back().item;
      bool prev_space = prev.kind == RichItem::Glyph && IsSpace(prev.codepoint);
      bool cjk = (prev.kind == RichItem::Glyph && BreaksByCharacter(prev.codepoint)) ||
                 (it.kind == RichItem::Glyph && BreaksByCharacter(it.codepoint)) || it.kind == RichItem::Sprite ||
                 prev.kind == RichItem::Sprite;
      bool closing = it.kind == RichItem::Glyph && IsClosing(it.codepoint);
      // The break goes before this item. Closing punctuation leaves the earlier break in place, so
      // the character before it moves down too: with room for two of three equal characters,
      // U+3042 U+3044 U+3002 splits after the first.
      if (!space && (prev_space || (cjk && !closing))) last_break = line.size();
    }
    // Spaces may hang past the edge; anything else that overflows moves down.
    if (wrap && !space && !line.empty() && x + a.advance > box_width + 0.01f) {
      // With 16-unit glyphs in a box of 64, "ab cd" overflows at 'd' (64 + 16); the break stands
      // at 3, so 'c' moves down and 'd' joins it. With no break recorded, the cut is at the line's
      // end and a long word splits right before this item.
      size_t cut = last_break > 0 ? last_break : line.size();
      std::vector<Atom> rest(line.begin() + cut, line.end());
      line.resize(cut);
      // Spaces at a soft break vanish.
      while (!rest.empty() && rest.front().item->kind == RichItem::Glyph && IsSpace(rest.front().item->codepoint))
        rest.erase(rest.begin());
      // This may reallocate `lines` and leave `line` dangling, so the code after it goes through
      // lines.back().
      lines.push_back(std::move(rest));
      last_break = 0;
      x = 0;
      for (const Atom& r : lines.back()) x += r.advance;
    }
    lines.back().push_back(a);
    x += a.advance;
  }

  for (auto& atoms : lines) {
    TextLine tl;
    float pos = 0, visible = 0;
    for (const Atom& a : atoms) {
      const RichItem& it = *a.item;
      bool space = it.kind == RichItem::Glyph && IsSpace(it.codepoint);
      TextSegment* seg = tl.segments.empty() ? nullptr : &tl.segments.back();
      // A sprite never shares a segment, and a glyph with no colour of its own does not join a
      // coloured run, even if the two would look alike.
      bool same = seg && !seg->is_sprite && it.kind == RichItem::Glyph && seg->bold == it.bold &&
                  seg->has_color == it.color.has_value() && (!it.color || seg->color == *it.color);
      if (!same) {
        TextSegment s;
        s.is_sprite = it.kind == RichItem::Sprite;
        s.sprite = it.sprite;
        s.bold = it.bold;
        s.has_color = it.color.has_value();
        if (it.color) s.color = *it.color;
        s.x = pos;
        tl.segments.push_back(std::move(s));
        seg = &tl.segments.back();
      }
      if (it.kind == RichItem::Glyph) AppendUtf8(seg->utf8, it.codepoint);
      seg->width += a.advance;
      pos += a.advance;
      // Trailing spaces advance the pen but not the visible width, so they do not shift centred or
      // right-aligned text. Leading spaces count once something visible follows.
      if (!space) visible = pos;
    }
    tl.width = visible;
    out.width = std::max(out.width, tl.width);
    out.lines.push_back(std::move(tl));
  }
  out.height = out.line_height * static_cast<float>(out.lines.size());

  // Relies on the enum listing three columns per row: MiddleRight is 5, giving column 2 and row 1.
  int col = static_cast<int>(st.alignment) % 3, row = static_cast<int>(st.alignment) / 3;
  for (TextLine& l : out.lines) {
    // Without a box width, lines align against the widest one. A line wider than its box gets a
    // negative x when centred or right-aligned: 120 in 100 centres at -10.
    float w = box_width > 0 ? box_width : out.width;
    l.x = col == 0 ? 0 : col == 1 ? (w - l.width) * 0.5f : w - l.width;
  }
  out.top = row == 0 ? 0 : row == 1 ? (box_height - out.height) * 0.5f : box_height - out.height;
  return out;
}

}  // namespace engine::ui
