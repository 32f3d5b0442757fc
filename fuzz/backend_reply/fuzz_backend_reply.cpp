// The backend client's reading of a reply: the first two input bytes are the HTTP status
// (100..599), the rest the body. Any body gives a success or a failure with its fields, never
// a crash or an exception.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/backend/result.h"
#include "platform/log/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (slog::SetLevel(slog::Level::Off), true);
  (void)quiet;
  if (size < 2) return 0;
  const int status = 100 + (data[0] | (data[1] << 8)) % 500;
  const backend::Result r =
      backend::Result::FromReply(status, std::string_view(reinterpret_cast<const char*>(data + 2), size - 2));
  (void)r.ToString();
  (void)r.FlatRows().dump();
  (void)r.InDate();
  return 0;
}
