#pragma once
// "0".."99" of a number clamped to 0..99: how counters and timers show whole numbers.
#include <string>

inline std::string NumberText00(long long n) { return std::to_string(n < 0 ? 0 : (n > 99 ? 99 : n)); }
