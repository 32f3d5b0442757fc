#pragma once
// The game's logging facade: callers pass their texts with the system's prefixes
// ("[Flow] ", "[net] ", "[ERR] "...). Debug builds send the lines to the process log; release
// builds (NDEBUG) format, store and write nothing.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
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
