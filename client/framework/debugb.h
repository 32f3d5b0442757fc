#pragma once
// The game's logging facade: callers pass their texts with the system's prefixes
// ("[Flow] ", "[net] ", "[ERR] "...); lines go to the process log, each headed by the frame
// stamp of the legacy web client when one is registered.
#include <functional>
#include <sstream>
#include <string>

#include "platform/log/log.h"

class Debugb {
 public:
  template <class... Args>
  static void Log(const Args&... args) {
    slog::Info(Stamp() + GetString(args...));
  }
  template <class... Args>
  static void LogWarning(const Args&... args) {
    slog::Warn(Stamp() + GetString(args...));
  }
  template <class... Args>
  static void LogError(const Args&... args) {
    slog::Error(Stamp() + GetString(args...));
  }
  // The head of each line ("" when nothing is registered).
  static inline std::function<std::string()> framePrefix;
  static std::string Stamp() { return framePrefix ? framePrefix() : std::string(); }
  // All objects' texts in order.
  template <class... Args>
  static std::string GetString(const Args&... args) {
    std::ostringstream out;
    (out << ... << args);
    return out.str();
  }
};
