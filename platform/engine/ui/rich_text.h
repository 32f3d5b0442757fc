#pragma once
// The markup Text understands: <sprite=N> (an inline sprite of the configured sheet),
// <color=#RRGGBB[AA]> or <color=name> ... </color>, <b> ... </b>, and the entities &lt; &gt;
// &amp;. Anything else that looks like a tag is shown as it is. Text that comes from players
// or servers goes through EscapeRichText first, so it is always shown literally.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"

namespace engine::ui {

// Makes any text display literally under rich text.
std::string EscapeRichText(std::string_view text);

struct RichItem {
  enum Kind { Glyph, Sprite, Newline };
  Kind kind = Glyph;
  uint32_t codepoint = 0;  // Glyph
  int sprite = -1;         // Sprite: index in the sheet
  bool bold = false;
  std::optional<Color> color;  // from a colour tag
};

// Decodes UTF-8 (invalid bytes become U+FFFD) and, when `rich`, the markup above.
std::vector<RichItem> ParseRichText(std::string_view text, bool rich, bool bold);

// "#RRGGBB", "#RRGGBBAA", "#RGB" or a few names (red, yellow, ...).
std::optional<Color> ParseColor(std::string_view text);

void AppendUtf8(std::string& out, uint32_t codepoint);

}  // namespace engine::ui
