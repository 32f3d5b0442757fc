#pragma once
// The match flow's fixed rules as plain functions: the theme map of a match and its music, the
// castle card gains, the clock text and the configured time phases.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "client/data/enums.h"
#include "client/rules/match_charts.h"

namespace MatchTables {

// The battle map of a match: "Thema3" for a Patria Demon, "Thema4" for a Qarah Demon, else (and
// always in a solo match) "Thema2".
std::string ThemeMapName(bool isSolo, ThemaType demonThema);
// The theme music number of a map name ("Thema3" gives 3); 2 when the name carries none.
int MusicNumber(std::string_view mapName);

// What a castle card gives when it is revealed.
struct CastleGain {
  DialogueType dialogue = DialogueType::None;
  bool coreFlight = false;  // to the top bar's score, on both screens
  int creditFlight = 0;     // credit flight count, on the Runner's screen only
};
CastleGain CastleCardGain(int cardNumber);

// "m:ss" of whole seconds (75 gives "1:15"); negative times show as 0:00.
std::string ClockText(float seconds);

// "TIME_PHASE_1", "TIME_PHASE_2", ... read until the first missing key or value of 0 or less. A
// missing key is how the run ends, so it is not looked up (and not logged as an unreadable number).
std::vector<float> ReadTimeLines(const MatchCharts& charts);

}  // namespace MatchTables
