// The sign-in record of "account.json" on arbitrary text: a record (ill-typed members read
// empty) whose file form reads back to the same record, never a crash or an exception.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "client/data/login_packet.h"
#include "platform/log/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (slog::SetLevel(slog::Level::Off), true);
  (void)quiet;
  auto doc = nlohmann::ordered_json::parse(std::string_view(reinterpret_cast<const char*>(data), size),
                                           nullptr, false);
  if (!doc.is_object()) return 0;
  const LoginPacket packet = LoginPacketFromJson(doc);
  const auto file = LoginPacketFileJson(packet);
  const LoginPacket again = LoginPacketFromJson(nlohmann::ordered_json::parse(file.dump()));
  if (LoginPacketFileJson(again) != file) std::abort();
  return 0;
}
