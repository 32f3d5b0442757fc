// skylatch-backend's settings from each of their sources: the first byte picks the settings
// file's JSON, the environment (NAME=VALUE lines) or the command line (one flag or value a
// line). Every input is taken or refused with a reason; what is taken is within its range.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "services/backend/settings.h"

namespace {

std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> out;
  std::stringstream in{std::string(text)};
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

void CheckRanges(const backend_server::Settings& s) {
  const bool ok = s.threads >= 1 && s.threads <= 256 && s.port >= 0 && s.port <= 65535 &&
                  s.max_connections >= 1 && s.max_connections_per_address >= 1 &&
                  s.max_head_bytes >= 1024 && s.max_body_bytes >= 1024 &&
                  s.password_checks_at_once >= 1 && s.password_checks_queued >= 0 &&
                  s.sign_in_window_seconds >= 1 && s.account_bytes_in_flight >= 1024;
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  backend_server::Settings s;
  std::string error;
  switch (data[0] % 3) {
    case 0:
      if (!backend_server::ApplySettingsJson(std::string(text), s, &error) && error.empty()) std::abort();
      break;
    case 1: {
      std::vector<std::string> set;
      for (const std::string& line : Lines(text)) {
        const size_t eq = line.find('=');
        if (eq == std::string::npos || eq == 0 || line.find('\0') != std::string::npos) continue;
        const std::string name = "SKYLATCH_BACKEND_" + line.substr(0, eq);
        setenv(name.c_str(), line.substr(eq + 1).c_str(), 1);
        set.push_back(name);
      }
      backend_server::ApplyEnvironment(s);
      for (const std::string& name : set) unsetenv(name.c_str());
      break;
    }
    default: {
      // Flags only: a --config would read a file of the machine.
      std::vector<std::string> args = {"skylatch-backend"};
      for (std::string& line : Lines(text))
        if (line != "--config") args.push_back(std::move(line));
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      if (!backend_server::ApplyFlags(static_cast<int>(args.size()), argv.data(), 1, s, &error) &&
          error.empty())
        std::abort();
    }
  }
  CheckRanges(s);
  error.clear();
  if (!backend_server::ValidateSettings(s, &error) && error.empty()) std::abort();
  return 0;
}
