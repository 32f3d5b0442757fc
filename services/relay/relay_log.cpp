/*
 * Prefixes log lines with the wall-clock time in UTC and hands them to slog, building the text
 * only when the level lets it through. Repeated warnings run on the caller's clock instead: the
 * first opens a window and later ones are only counted until it ends.
 */
#include "services/relay/relay_log.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "platform/log/log.h"

namespace relay_server {

std::string UtcStamp() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm tm{};
  gmtime_r(&seconds, &tm);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
  return text;
}

void LogInfo(std::string_view text) {
  if (slog::GetLevel() <= slog::Level::Info) slog::Info(UtcStamp() + " " + std::string(text));
}

void LogWarn(std::string_view text) {
  if (slog::GetLevel() <= slog::Level::Warn) slog::Warn(UtcStamp() + " " + std::string(text));
}

// The old window is closed first, so its count comes out ahead of the new line. With warnings at
// 0, 3000 and 10000 ms, the first is logged, the second counted, and the third reports one more
// before it is logged.
void RepeatedWarnings::Warn(int64_t now_ms, std::string_view who, std::string_view text) {
  FlushIfDue(now_ms, who);
  if (open_) {
    ++counted_;
    return;
  }
  open_ = true;
  window_start_ = now_ms;
  LogWarn(text);
}

void RepeatedWarnings::Flush(std::string_view who) {
  if (counted_ > 0) {
    LogWarn("[relay] " + std::string(who) + ": " + std::to_string(counted_) + " more warning(s) not shown");
  }
  counted_ = 0;
  open_ = false;
}

void RepeatedWarnings::FlushIfDue(int64_t now_ms, std::string_view who) {
  if (open_ && now_ms - window_start_ >= kWindowMs) Flush(who);
}

}  // namespace relay_server
