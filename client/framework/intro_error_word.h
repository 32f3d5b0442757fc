#pragma once
// The process-wide error word left for the intro page: the backend failure path stores the
// failing operation's name here, the match's error exit its own word; the intro page reads and
// clears it each time it opens.
#include <string>

inline std::string& IntroErrorMsg() {
  static std::string word;
  return word;
}
