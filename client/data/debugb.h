#pragma once
// The game's logging facade: every log line of the game's code goes through it, with the
// system's prefixes ("[Flow] ", "[net] ", "[ERR] "...), to the process log (platform/log, which
// the engine and the services write to directly). Two kinds of line:
// - Log, LogWarning and LogError are developer notes: debug builds write them; release builds
//   (NDEBUG) format, store and write nothing.
// - Debug, Info, Warn and Error are the process log's own lines, written in every build at
//   their level (SKYLATCH_LOG chooses which levels show): a refused packet, a failed load.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

#include "platform/log/log.h"

class Debugb {
 public:
#ifdef NDEBUG
  static constexpr bool Writes = false;
#else
  static constexpr bool Writes = true;
#endif

  template <class... Args>
  static void Log(const Args&... args) {
    if constexpr (Writes) slog::Info(Join(args...));
  }
  template <class... Args>
  static void LogWarning(const Args&... args) {
    if constexpr (Writes) slog::Warn(Join(args...));
  }
  template <class... Args>
  static void LogError(const Args&... args) {
    if constexpr (Writes) slog::Error(Join(args...));
  }

  static void Debug(std::string_view text) { slog::Debug(text); }
  static void Info(std::string_view text) { slog::Info(text); }
  static void Warn(std::string_view text) { slog::Warn(text); }
  static void Error(std::string_view text) { slog::Error(text); }

  // The frame counter and frame tick (100 ns units) that prefix GetString; the framework
  // points it at the engine's frame clock. Without one there is no prefix.
  using FrameSource = std::function<std::pair<int64_t, int64_t>()>;
  static void SetFrameSource(FrameSource source) { Source() = std::move(source); }

  // "<frame> <color=#FFFF00>0001234</color> " (the tick modulo 10,000,000, seven digits)
  // when a frame source is set, then all objects' texts in order.
  template <class... Args>
  static std::string GetString(const Args&... args) {
    std::string prefix;
    if (Source()) {
      const auto [frame, tick] = Source()();
      char digits[16];
      std::snprintf(digits, sizeof digits, "%07lld", static_cast<long long>(((tick % 10000000) + 10000000) % 10000000));
      prefix = std::to_string(frame) + " <color=#FFFF00>" + digits + "</color> ";
    }
    return prefix + Join(args...);
  }

 private:
  template <class... Args>
  static std::string Join(const Args&... args) {
    std::ostringstream out;
    (out << ... << args);
    return out.str();
  }
  static FrameSource& Source() {
    static FrameSource source;
    return source;
  }
};
