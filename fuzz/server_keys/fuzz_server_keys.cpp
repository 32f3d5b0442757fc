// The embedded server's key file ("backend-server.json") on arbitrary content: a text that
// parses gives keys that dump and parse back to the same keys; anything else is refused with a
// reason, never accepted half-read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/log/log.h"
#include "services/backend/embedded/server_keys.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (slog::SetLevel(slog::Level::Off), true);
  (void)quiet;
  std::string why;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto keys = backend::ParseServerKeys(text, &why);
  if (!keys) {
    if (why.empty()) std::abort();
    return 0;
  }
  std::string again_why;
  const auto again = backend::ParseServerKeys(backend::DumpServerKeys(*keys), &again_why);
  if (!again || again->app_id != keys->app_id || again->signature_key != keys->signature_key ||
      again->public_keys != keys->public_keys || again->secret_keys != keys->secret_keys)
    std::abort();
  return 0;
}
