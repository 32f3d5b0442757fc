#pragma once
// The relay server's log lines: each carries a UTC timestamp, and a peer that keeps earning
// the same kind of warning is counted rather than printed each time.
#include <cstdint>
#include <string>
#include <string_view>

namespace relay_server {

// "2024-05-01T12:00:00.123Z": the wall clock, whatever clock drives the room logic.
std::string UtcStamp();

void LogInfo(std::string_view text);
void LogWarn(std::string_view text);

// Lets one line through per window and counts the rest; the count is reported with the next
// line let through (or by Flush).
class RepeatedWarnings {
 public:
  static constexpr int64_t kWindowMs = 10000;

  // Logs `text` or counts it.
  void Warn(int64_t now_ms, std::string_view who, std::string_view text);
  // Reports what was counted and not yet reported.
  void Flush(std::string_view who);
  // Flushes once the window is over (for a periodic pass).
  void FlushIfDue(int64_t now_ms, std::string_view who);

 private:
  int64_t window_start_ = 0;
  bool open_ = false;
  uint64_t counted_ = 0;
};

}  // namespace relay_server
