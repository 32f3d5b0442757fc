#pragma once
// The game's logging facade: callers pass their texts with the system's prefixes
// ("[Flow] ", "[net] ", "[ERR] "...); lines go to the process log.
#include <sstream>
#include <string>

#include "platform/log/log.h"

class Debugb {
 public:
  template <class... Args>
  static void Log(const Args&... args) {
    slog::Info(GetString(args...));
  }
  template <class... Args>
  static void LogWarning(const Args&... args) {
    slog::Warn(GetString(args...));
  }
  template <class... Args>
  static void LogError(const Args&... args) {
    slog::Error(GetString(args...));
  }
  // All objects' texts in order.
  template <class... Args>
  static std::string GetString(const Args&... args) {
    std::ostringstream out;
    (out << ... << args);
    return out.str();
  }
};
