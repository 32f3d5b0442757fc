#pragma once
// The service's time stamps: "yyyy-MM-ddTHH:mm:ss.fffZ" in UTC.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace backend {

using SystemTime = std::chrono::system_clock::time_point;

std::string FormatUtc(SystemTime t);
// The same from unix milliseconds.
std::string FormatUtcMs(int64_t unix_ms);

// Accepts "yyyy-MM-ddTHH:mm:ss[.f...]Z" (1 to 9 fraction digits, or none).
std::optional<SystemTime> ParseUtc(std::string_view text);

}  // namespace backend
