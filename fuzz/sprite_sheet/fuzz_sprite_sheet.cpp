// The asset catalogue's sprite sheet tables on arbitrary text: a sheet whose every sprite has a
// name it can be found by, or nullptr.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/assets/sprite_sheet.h"
#include "platform/log/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (slog::SetLevel(slog::Level::Off), true);
  (void)quiet;
  auto sheet = assets::ParseSpriteSheet(std::string_view(reinterpret_cast<const char*>(data), size), nullptr,
                                        "fuzz/sheet");
  if (!sheet) return 0;
  if (sheet->index.size() != sheet->sprites.size()) std::abort();
  for (const auto& [name, at] : sheet->index) {
    if (at >= sheet->sprites.size() || sheet->Find(name) != &sheet->sprites[at]) std::abort();
  }
  return 0;
}
