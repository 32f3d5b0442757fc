#pragma once
// The one logging facade of the process. Lines carry the caller's bracketed prefix
// ("[net] ", "[Flow] "...). Diagnostics never change behaviour: a sink only observes.
#include <functional>
#include <string>
#include <string_view>

namespace slog {

enum class Level { Debug = 0, Info = 1, Warn = 2, Error = 3, Off = 4 };

using Sink = std::function<void(Level, std::string_view)>;

// Lines below this level are dropped. Default Info; SKYLATCH_LOG=debug|info|warn|error|off overrides.
void SetLevel(Level level);
Level GetLevel();

// Replaces where lines go (default: stderr). Returns the previous sink. Pass nullptr for stderr.
Sink SetSink(Sink sink);

void Write(Level level, std::string_view text);
inline void Debug(std::string_view text) { Write(Level::Debug, text); }
inline void Info(std::string_view text) { Write(Level::Info, text); }
inline void Warn(std::string_view text) { Write(Level::Warn, text); }
inline void Error(std::string_view text) { Write(Level::Error, text); }

// Collects lines for the lifetime of the object (tests). Restores the previous sink on destruction.
class Capture {
 public:
  Capture();
  ~Capture();
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;
  const std::string& Text() const { return text_; }
  bool Contains(std::string_view part) const { return text_.find(part) != std::string::npos; }
  void Clear() { text_.clear(); }

 private:
  std::string text_;
  Sink previous_;
  Level previous_level_;
};

}  // namespace slog
