// The UTF-8 codec of text layout and input on any bytes: decoding takes exactly the valid
// sequences (stepping one by one agrees with the whole-text check), and what it gives encodes
// back to valid UTF-8, the same bytes when the text was valid.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/engine/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view s(reinterpret_cast<const char*>(data), size);
  namespace u = engine::utf8;
  bool all_valid = true;
  std::u32string stepped;
  for (size_t i = 0; i < s.size();) {
    char32_t cp = 0;
    const size_t n = u::DecodeAt(s, i, cp);
    if (n == 0) {
      all_valid = false;
      ++i;
      continue;
    }
    if (n > 4 || i + n > s.size() || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) std::abort();
    // The shortest form only: encoding the code point gives back its bytes.
    std::string one;
    u::Append(one, cp);
    if (one != s.substr(i, n)) std::abort();
    stepped.push_back(cp);
    i += n;
  }
  if (u::IsValid(s) != all_valid) std::abort();
  const std::u32string decoded = u::Decode(s);
  if (decoded != stepped) std::abort();
  const std::string encoded = u::Encode(decoded);
  if (!u::IsValid(encoded)) std::abort();
  if (all_valid && encoded != s) std::abort();
  return 0;
}
