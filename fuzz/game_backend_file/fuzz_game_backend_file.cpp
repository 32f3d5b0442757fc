// The file the game is given with --backend: any bytes are refused with a message naming the
// file, or give client settings the backend client accepts as they stand.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "apps/game/backend_settings_file.h"
#include "fuzz/fuzz_file.h"
#include "platform/backend/crypto_util.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto file = fuzz::ScratchDir() / "backend.json";
  fuzz::WriteInput(file, data, size);
  backend::ClientSettings s;
  s.timeout_seconds = 7;
  std::string error;
  if (!ReadBackendSettingsFile(file, &s, &error)) {
    if (error.find(file.string()) == std::string::npos) std::abort();
    if (s.timeout_seconds != 7 || s.port != 0) std::abort();  // a refusal changes nothing
    return 0;
  }
  const bool usable = !s.host.empty() && s.port > 0 && s.port <= 65535 &&
                      backend::IsValidApplicationKey(s.app_id) &&
                      backend::IsValidApplicationKey(s.signature_key) &&
                      (s.tls_ca_file.empty() || s.use_tls) && s.timeout_seconds == 7;
  if (!usable) std::abort();
  return 0;
}
