/*
 * Stateless lookups and conversions for the match flow; a map name, theme or card number outside
 * the listed ones falls to a default instead of an error.
 */
#include "client/match/flow/match_tables.h"

#include <cstdio>

namespace MatchTables {

std::string ThemeMapName(bool isSolo, ThemaType demonThema) {
  if (isSolo) return "Thema2";
  switch (demonThema) {
    case ThemaType::Patria: return "Thema3";
    case ThemaType::Qarah: return "Thema4";
    default: return "Thema2";
  }
}

int MusicNumber(std::string_view mapName) {
  constexpr std::string_view prefix = "Thema";
  if (mapName.size() <= prefix.size() || mapName.substr(0, prefix.size()) != prefix) return 2;
  int n = 0;
  for (char c : mapName.substr(prefix.size())) {
    // The bound is tested before the multiplication, so n ends at 1000009 at most and cannot
    // overflow; a longer number gives 2.
    if (c < '0' || c > '9' || n > 100000) return 2;
    n = n * 10 + (c - '0');
  }
  return n;
}

CastleGain CastleCardGain(int cardNumber) {
  CastleGain g;
  switch (cardNumber) {
    case 0:
    case 1:
      g.dialogue = DialogueType::AccessCore;
      g.coreFlight = true;
      break;
    case 2:
    case 3:
    case 4:
      g.dialogue = DialogueType::AccessMana;
      // Cards 2, 3 and 4 give one, two and three flights.
      g.creditFlight = cardNumber - 1;
      break;
    case 5: g.dialogue = DialogueType::AccessNone; break;
    default: g.dialogue = DialogueType::AccessTrap; break;
  }
  return g;
}

std::string ClockText(float seconds) {
  // The fraction is cut, not rounded: 75.9 still shows as 1:15.
  const int64_t whole = seconds > 0 ? static_cast<int64_t>(seconds) : 0;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%lld:%02lld", static_cast<long long>(whole / 60), static_cast<long long>(whole % 60));
  return buf;
}

std::vector<float> ReadTimeLines(const MatchCharts& charts) {
  std::vector<float> lines;
  for (int n = 1; n < 1000; ++n) {
    const std::string key = "TIME_PHASE_" + std::to_string(n);
    // With phases 1 and 3 set but 2 missing, only phase 1 is read.
    if (!charts.HasConfig(key)) break;
    const int64_t v = charts.ConfigNumber(key);
    if (v <= 0) break;
    lines.push_back(static_cast<float>(v));
  }
  return lines;
}

}  // namespace MatchTables
