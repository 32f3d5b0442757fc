#pragma once
// What the profile popup works out from the account: the most used cards of each side, the
// victories of each side and the rating totals.
#include <cstdint>
#include <vector>

#include "client/data/backend_records.h"

class MetaDataManager;

namespace ProfileRules {

// Highest use count first, by exchange: each position is compared with every later one and the
// two swapped when the later one was used more (equal counts never swap with each other).
void OrderByUse(std::vector<CardDB>& records);
// The first four cards of each side in that order: [0] the Runner's, [1] the Demon's.
std::vector<std::vector<CardDB>> Favorites(const std::vector<CardDB>& ordered, const MetaDataManager& meta);

struct SideStats {
  int64_t victories = 0, coreVictories = 0;
};
SideStats Runner(const StatisticDB& s);
SideStats Demon(const StatisticDB& s);

}  // namespace ProfileRules
