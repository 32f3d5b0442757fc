/*
 * Finds the first svg start tag by plain text search, cuts out its width and height attributes,
 * and accepts them only as positive whole pixel counts. The intermediate views point into the
 * caller's text, so nothing is copied. A failure at any step returns false and leaves both outputs
 * untouched.
 */
#include "platform/engine/render/svg_size.h"

#include <cctype>

namespace engine::render {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The value of attribute `name` in the start tag `tag`, or an empty view.
std::string_view Attribute(std::string_view tag, std::string_view name) {
  size_t at = 0;
  while ((at = tag.find(name, at)) != std::string_view::npos) {
    const size_t end = at + name.size();
    // Whitespace must come before the name, so looking for "width" passes over "stroke-width",
    // where a hyphen precedes it.
    const bool starts = at > 0 && IsSpace(tag[at - 1]);
    size_t eq = end;
    while (eq < tag.size() && IsSpace(tag[eq])) ++eq;
    if (!starts || eq >= tag.size() || tag[eq] != '=') {
      at = end;
      continue;
    }
    size_t open = eq + 1;
    while (open < tag.size() && IsSpace(tag[open])) ++open;
    if (open >= tag.size() || (tag[open] != '"' && tag[open] != '\'')) return {};
    const size_t close = tag.find(tag[open], open + 1);
    if (close == std::string_view::npos) return {};
    return tag.substr(open + 1, close - open - 1);
  }
  return {};
}

bool WholePixels(std::string_view v, int& out) {
  while (!v.empty() && IsSpace(v.front())) v.remove_prefix(1);
  while (!v.empty() && IsSpace(v.back())) v.remove_suffix(1);
  // "64px" becomes "64", while a bare "px" is kept and then fails the digit test.
  if (v.size() > 2 && v.substr(v.size() - 2) == "px") v.remove_suffix(2);
  // Five digits at most keep n at or below 99999, so the sum below cannot overflow.
  if (v.empty() || v.size() > 5) return false;
  int n = 0;
  for (char c : v) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    n = n * 10 + (c - '0');
  }
  if (n <= 0) return false;
  out = n;
  return true;
}

}  // namespace

bool SvgOwnSize(std::string_view svg, int& width, int& height) {
  // The first "<svg" that starts an element (after any XML declaration, comment or doctype).
  size_t at = 0;
  while ((at = svg.find("<svg", at)) != std::string_view::npos) {
    const size_t after = at + 4;
    // The next character must end the name, so a longer one such as "<svgfoo" is passed over.
    if (after < svg.size() && (IsSpace(svg[after]) || svg[after] == '>' || svg[after] == '/')) break;
    at = after;
  }
  if (at == std::string_view::npos) return false;
  const size_t end = svg.find('>', at);
  if (end == std::string_view::npos) return false;
  const std::string_view tag = svg.substr(at, end - at);
  int w = 0, h = 0;
  if (!WholePixels(Attribute(tag, "width"), w) || !WholePixels(Attribute(tag, "height"), h)) return false;
  width = w;
  height = h;
  return true;
}

}  // namespace engine::render
