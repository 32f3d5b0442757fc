/*
 * Turns marked-up UTF-8 into a flat list of items, each already carrying its bold flag and colour,
 * so a reader of the list needs no tag state. ParseRichText goes from left to right, consuming
 * recognised tags and entities and decoding whatever remains as characters. Open colours form a
 * stack and bold a depth count, both local to one call. EscapeRichText is the counterpart,
 * replacing the characters that could start or end markup with entities the parser turns back.
 */
#include "platform/engine/ui/rich_text.h"

#include <cctype>
#include <charconv>

#include "platform/engine/utf8.h"

namespace engine::ui {

// The ampersand is escaped too, or text that already spells an entity would turn into the
// character it names. Apply it once: after a second pass the entities themselves would show.
std::string EscapeRichText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else if (c == '&')
      out += "&amp;";
    else
      out += c;
  }
  return out;
}

void AppendUtf8(std::string& out, uint32_t cp) { utf8::Append(out, cp); }

namespace {

// Next code point; a malformed sequence gives U+FFFD and skips one byte.
uint32_t DecodeOne(std::string_view s, size_t& i) {
  char32_t cp;
  const size_t n = utf8::DecodeAt(s, i, cp);
  if (n == 0) {
    ++i;
    return 0xFFFD;
  }
  i += n;
  return cp;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::optional<Color> ParseColor(std::string_view t) {
  if (!t.empty() && t.front() == '"' && t.back() == '"' && t.size() >= 2) t = t.substr(1, t.size() - 2);
  if (!t.empty() && t[0] == '#') {
    std::string_view h = t.substr(1);
    int v[8];
    // Stops at 8 digits to stay inside v; longer strings are turned away by the length tests
    // below.
    for (size_t i = 0; i < h.size() && i < 8; ++i)
      if ((v[i] = HexDigit(h[i])) < 0) return std::nullopt;
    // Multiplying by 17 repeats the digit: 8 becomes 136, the same as hex 88.
    if (h.size() == 3) return Color::Rgba8(v[0] * 17, v[1] * 17, v[2] * 17);
    if (h.size() == 6 || h.size() == 8)
      return Color::Rgba8(v[0] * 16 + v[1], v[2] * 16 + v[3], v[4] * 16 + v[5],
                          h.size() == 8 ? v[6] * 16 + v[7] : 255);
    return std::nullopt;
  }
  struct Named {
    const char* name;
    Color c;
  };
  static const Named names[] = {{"white", Color::White()},
                                {"black", Color::Black()},
                                {"red", {1, 0, 0, 1}},
                                {"green", {0, 1, 0, 1}},
                                {"blue", {0, 0, 1, 1}},
                                {"yellow", {1, 0.92f, 0.016f, 1}},
                                {"orange", {1, 0.5f, 0, 1}},
                                {"purple", {0.63f, 0.13f, 0.94f, 1}},
                                {"grey", {0.5f, 0.5f, 0.5f, 1}},
                                {"gray", {0.5f, 0.5f, 0.5f, 1}}};
  // Names match exactly, case included, unlike the hex digits.
  for (const Named& n : names)
    if (t == n.name) return n.c;
  return std::nullopt;
}

std::vector<RichItem> ParseRichText(std::string_view s, bool rich, bool bold) {
  std::vector<RichItem> out;
  std::vector<Color> colors;
  int bold_depth = 0;
  // Stamps the current style on an item. The innermost open colour wins; outside colour tags the
  // colour stays unset.
  auto style = [&](RichItem it) {
    it.bold = bold || bold_depth > 0;
    if (!colors.empty()) it.color = colors.back();
    out.push_back(it);
  };
  size_t i = 0;
  while (i < s.size()) {
    char c = s[i];
    if (rich && c == '<') {
      // The nearest closing bracket may belong to a later tag. The text in between is then
      // unknown, this opening bracket is printed, and the later tag is still recognised when the
      // loop reaches it.
      size_t close = s.find('>', i + 1);
      if (close != std::string_view::npos) {
        std::string_view tag = s.substr(i + 1, close - i - 1);
        bool known = true;
        if (tag.rfind("sprite=", 0) == 0) {
          std::string_view num = tag.substr(7);
          if (!num.empty() && num.front() == '"' && num.back() == '"' && num.size() >= 2)
            num = num.substr(1, num.size() - 2);
          int n = -1;
          auto [p, ec] = std::from_chars(num.data(), num.data() + num.size(), n);
          // The whole number must parse and be non-negative: 12 is accepted, while 12x or -1
          // leaves the tag as visible text.
          if (ec == std::errc() && p == num.data() + num.size() && n >= 0) {
            RichItem it;
            it.kind = RichItem::Sprite;
            it.sprite = n;
            style(it);
          } else {
            known = false;
          }
        } else if (tag.rfind("color=", 0) == 0) {
          if (auto col = ParseColor(tag.substr(6)))
            colors.push_back(*col);
          else
            known = false;
        } else if (tag == "/color") {
          if (!colors.empty()) colors.pop_back();
        } else if (tag == "b") {
          ++bold_depth;
        } else if (tag == "/b") {
          if (bold_depth > 0) --bold_depth;
        } else {
          known = false;
        }
        if (known) {
          i = close + 1;
          continue;
        }
      }
    }
    if (rich && c == '&') {
      static const std::pair<std::string_view, uint32_t> entities[] = {{"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}};
      bool matched = false;
      for (auto& [name, cp] : entities)
        if (s.substr(i, name.size()) == name) {
          RichItem it;
          it.codepoint = cp;
          style(it);
          // Skips the whole entity, so the character it stands for isn't read again as the start
          // of a tag or another entity.
          i += name.size();
          matched = true;
          break;
        }
      if (matched) continue;
    }
    uint32_t cp = DecodeOne(s, i);
    // Dropped so that a CR LF pair makes one line break.
    if (cp == '\r') continue;
    RichItem it;
    if (cp == '\n') {
      it.kind = RichItem::Newline;
    } else {
      it.codepoint = cp == '\t' ? ' ' : cp;
    }
    style(it);
  }
  return out;
}

}  // namespace engine::ui
