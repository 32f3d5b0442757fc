#pragma once
// UTF-8 decoding and encoding shared by text layout and text input. Decoding is strict:
// overlong forms, surrogates and values past U+10FFFF are invalid.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine::utf8 {

// Length of the sequence starting at s[i] (its code point in cp), or 0 when it is invalid.
size_t DecodeAt(std::string_view s, size_t i, char32_t& cp);
void Append(std::string& out, char32_t cp);

bool IsValid(std::string_view s);
// Code points of s; invalid bytes are skipped.
std::u32string Decode(std::string_view s);
std::string Encode(std::u32string_view s);

}  // namespace engine::utf8
