/*
 * Orders an account's cards by use, picks the leading ones for each side from that order, and
 * splits the win counters between the sides. Favorites does no ranking of its own, so its input
 * must already have gone through OrderByUse.
 */
#include "client/shop/profile_rules.h"

#include <utility>

#include "client/data/card_meta_data.h"
#include "client/data/meta_data_manager.h"

namespace ProfileRules {

void OrderByUse(std::vector<CardDB>& r) {
  for (size_t i = 0; i + 1 < r.size(); ++i)
    for (size_t j = i + 1; j < r.size(); ++j)
      if (r[j].UseCount > r[i].UseCount) std::swap(r[i], r[j]);
}

std::vector<std::vector<CardDB>> Favorites(const std::vector<CardDB>& ordered, const MetaDataManager& meta) {
  std::vector<std::vector<CardDB>> sides(2);
  for (const CardDB& c : ordered) {
    if (sides[0].size() >= 4 && sides[1].size() >= 4) break;
    const CardData* row = meta.Card ? meta.Card->Get(c.CardId) : nullptr;
    // A card without a metadata row has no side to be filed under, so it is skipped and takes up
    // none of the four places.
    if (!row) continue;
    auto& side = sides[CardMetaData::IsDemonCard(row->thema) ? 1 : 0];
    if (side.size() < 4) side.push_back(c);
  }
  return sides;
}

SideStats Runner(const StatisticDB& s) { return {s.RunnerWin + s.RunnerCoreWin, s.RunnerCoreWin}; }

// The Demon's figures are what the Runner's leave over: Win 25, RunnerWin 10, CoreWin 7 and
// RunnerCoreWin 4 give 3 core victories and 3 + 15 = 18 victories.
SideStats Demon(const StatisticDB& s) {
  const int64_t core = s.CoreWin - s.RunnerCoreWin;
  return {core + (s.Win - s.RunnerWin), core};
}

}  // namespace ProfileRules
