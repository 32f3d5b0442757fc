#pragma once
// Opening a random box on the device: cards drawn from the pool the box's kind names (a
// chance of one legendary card, then distinct cards and extra copies per grade), plus optional
// gold and free dia in front.
#include <functional>
#include <optional>
#include <vector>

#include "client/data/backend_records.h"
#include "client/data/small_meta_data.h"
#include "client/data/enums.h"

class CardMetaData;
class CardData;

// The draws a roll makes; the defaults use the game's shared generator.
struct RandomBoxDraws {
  std::function<int(int min, int max)> pick;  // min inclusive, max exclusive; min when equal
  std::function<float()> percent;              // 0..100, both ends included
  static RandomBoxDraws Game();
};

// The card pool of a box kind (Winner kinds use `theme`); empty for an unknown kind.
std::vector<const CardData*> RandomBoxPool(const CardMetaData& cards, RandomBoxType type, ThemaType theme);
// The rewards of one opening, or nothing when the pool is empty.
std::optional<std::vector<RewardElementDB>> RandomBoxResult(const RandomBoxData& box, ThemaType theme,
                                                            const CardMetaData& cards, const RandomBoxDraws& draws);
// One more copy of a card: an existing element grows by 1, a new one starts at addExtra (>1)
// or 1.
std::vector<RewardElementDB>& AddPickList(std::vector<RewardElementDB>& list, int64_t cardId, int32_t addExtra);
