/*
 * Filters log lines by level and hands them to the installed sink, or to stderr when there is
 * none. Level and sink sit in one State, and its mutex is held across each access, including the
 * sink call. A sink must therefore not log or change the level itself, as the mutex is not
 * recursive.
 */
#include "platform/log/log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace slog {
namespace {

// An unknown value falls back to Info like an unset one; matching is case-sensitive, so DEBUG
// gives Info.
Level LevelFromEnv() {
  const char* v = std::getenv("SKYLATCH_LOG");
  if (!v) return Level::Info;
  if (!std::strcmp(v, "debug")) return Level::Debug;
  if (!std::strcmp(v, "warn")) return Level::Warn;
  if (!std::strcmp(v, "error")) return Level::Error;
  if (!std::strcmp(v, "off")) return Level::Off;
  return Level::Info;
}

struct State {
  std::mutex mutex;  // platform workers (relay, backend) may log from their threads
  Level level = LevelFromEnv();
  Sink sink;
};

State& Get() {
  static State state;
  return state;
}

const char* Tag(Level level) {
  switch (level) {
    case Level::Debug: return "D";
    case Level::Info: return "I";
    case Level::Warn: return "W";
    case Level::Error: return "E";
    default: return "?";
  }
}

}  // namespace

void SetLevel(Level level) {
  std::lock_guard lock(Get().mutex);
  Get().level = level;
}

Level GetLevel() {
  std::lock_guard lock(Get().mutex);
  return Get().level;
}

Sink SetSink(Sink sink) {
  std::lock_guard lock(Get().mutex);
  Sink previous = std::move(Get().sink);
  Get().sink = std::move(sink);
  return previous;
}

void Write(Level level, std::string_view text) {
  State& s = Get();
  std::lock_guard lock(s.mutex);
  if (level < s.level) return;
  if (s.sink) {
    s.sink(level, text);
    return;
  }
  std::fprintf(stderr, "%s %.*s\n", Tag(level), static_cast<int>(text.size()), text.data());
}

Capture::Capture() {
  previous_level_ = GetLevel();
  SetLevel(Level::Debug);
  previous_ = SetSink([this](Level, std::string_view line) {
    text_.append(line);
    text_.push_back('\n');
  });
}

// Captures must end in reverse order of creation, or a sink that points at a dead one gets
// restored.
Capture::~Capture() {
  SetSink(std::move(previous_));
  SetLevel(previous_level_);
}

}  // namespace slog
