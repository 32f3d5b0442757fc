#pragma once
// The match's sound effects, by name.
#include <string_view>

class MatchAudio {
 public:
  virtual ~MatchAudio() = default;
  virtual void PlaySfx(std::string_view name) = 0;
};
