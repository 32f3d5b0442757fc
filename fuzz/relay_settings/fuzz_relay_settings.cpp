// The relay's config file on arbitrary content: settings that validate, or a one-line reason.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "fuzz/fuzz_file.h"
#include "services/relay/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto file = fuzz::ScratchDir() / "relay.json";
  fuzz::WriteInput(file, data, size);
  std::string error;
  auto no_env = [](const std::string&) -> std::optional<std::string> { return std::nullopt; };
  auto s = relay_server::LoadSettings({"--config", file.string()}, no_env, &error);
  if (s && !relay_server::ValidateSettings(*s, &error)) std::abort();
  if (!s && (error.empty() || error.find('\n') != std::string::npos)) std::abort();
  return 0;
}
