/*
 * Converts between UTF-8 bytes and code points, with one strict decoder behind both validation and
 * bulk decoding. The two differ only in how they treat a bad byte: validation stops, decoding
 * moves on.
 */
#include "platform/engine/utf8.h"

namespace engine::utf8 {

// `i` must be below s.size(), as the lead byte is read unchecked. `cp` may hold a partial value
// when the result is 0. For EA B0 80 the bits build up as 0xA, 0x2B0, 0xAC00.
size_t DecodeAt(std::string_view s, size_t i, char32_t& cp) {
  auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  size_t n;
  if (c < 0x80) {
    cp = c;
    return 1;
  }
  // C0 and C1 could only start overlong forms, so two-byte sequences need no minimum check later.
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
    cp = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    cp = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    cp = c & 0x07;
  } else {
    return 0;
  }
  if (i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b(i + k) & 0x3F);
  }
  if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
    return 0;
  return n;
}

void Append(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

bool IsValid(std::string_view s) {
  char32_t cp;
  for (size_t i = 0; i < s.size();) {
    const size_t n = DecodeAt(s, i, cp);
    if (!n) return false;
    i += n;
  }
  return true;
}

std::u32string Decode(std::string_view s) {
  std::u32string out;
  char32_t cp;
  for (size_t i = 0; i < s.size();) {
    const size_t n = DecodeAt(s, i, cp);
    if (!n) {
      // Skips one byte, not the claimed length, so a valid character after a broken sequence
      // survives: EA B0 41 gives just 'A'.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += n;
  }
  return out;
}

std::string Encode(std::u32string_view s) {
  std::string out;
  for (char32_t cp : s) Append(out, cp);
  return out;
}

}  // namespace engine::utf8
