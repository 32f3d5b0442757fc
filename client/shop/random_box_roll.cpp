/*
 * Turns a box's configuration into a list of rewards. RandomBoxResult builds the card pool for the
 * box's kind, tries for a legendary, then draws commons, rares and epics in turn, and finally puts
 * currency in front. Card draws are merged through AddPickList, so a card appears once with a
 * growing amount. All chance comes from the RandomBoxDraws passed in, so a caller can supply fixed
 * draws.
 */
#include "client/shop/random_box_roll.h"

#include <algorithm>

#include "client/data/card_meta_data.h"
#include "client/data/const.h"
#include "client/data/records.h"

RandomBoxDraws RandomBoxDraws::Game() {
  RandomBoxDraws d;
  d.pick = [](int min, int max) { return Const::RandomPick(min, max); };
  // The upper bound is exclusive, so 1000001 is what makes 100 reachable. A pick of 123456 becomes
  // 12.3456 percent.
  d.percent = [] { return static_cast<float>(Const::RandomPick(0, 1000001)) / 10000.f; };
  return d;
}

std::vector<const CardData*> RandomBoxPool(const CardMetaData& cards, RandomBoxType type, ThemaType theme) {
  switch (type) {
    case RandomBoxType::Common_All: return cards.GetAllCharacterAllCards();
    case RandomBoxType::Demon_All: return cards.GetRacesAllCards(RacesType::Demon, false);
    case RandomBoxType::Runner_All: return cards.GetRacesAllCards(RacesType::Runner, false);
    case RandomBoxType::Common: return cards.GetDefaultAllCards(true);
    case RandomBoxType::Demon: return cards.GetRacesAllCards(RacesType::Demon, true);
    case RandomBoxType::Runner: return cards.GetRacesAllCards(RacesType::Runner, true);
    case RandomBoxType::Winner_All:
    case RandomBoxType::Winner: return cards.GetCharacterAllCards(theme);
    default: return {};
  }
}

// The extra amount counts only for a card not yet in the list; for one already there it is ignored
// and the amount grows by one. The returned reference is the caller's own list.
std::vector<RewardElementDB>& AddPickList(std::vector<RewardElementDB>& list, int64_t cardId, int32_t addExtra) {
  for (auto& e : list)
    if (e.RewardType == RewardType::Card && e.RewardId == cardId) {
      ++e.Amount;
      return list;
    }
  RewardElementDB e;
  e.RewardId = cardId;
  e.RewardType = RewardType::Card;
  e.Amount = addExtra > 1 ? addExtra : 1;
  list.push_back(e);
  return list;
}

namespace {

std::vector<const CardData*> OfGrade(const std::vector<const CardData*>& pool, GradeType grade) {
  std::vector<const CardData*> out;
  for (const CardData* c : pool)
    if (c->grade == grade) out.push_back(c);
  return out;
}

// `types` distinct cards of the grade, then the surplus copies spread over them. A grade the
// pool has too few cards of gives what it has (the draw never reaches past the pool).
void OnlyPickOneTypeCard(std::vector<RewardElementDB>& list, std::vector<const CardData*>& pool, GradeType grade,
                         int32_t count, int32_t types, const RandomBoxDraws& draws) {
  // Remembers the distinct cards drawn in this call, so that the surplus copies go only to them
  // and not to other cards of the grade.
  std::vector<int64_t> picked;
  for (int32_t i = 0; i < types; ++i) {
    const std::vector<const CardData*> ofGrade = OfGrade(pool, grade);
    if (ofGrade.empty()) break;
    const CardData* card = ofGrade[static_cast<size_t>(draws.pick(0, static_cast<int>(ofGrade.size())))];
    AddPickList(list, card->num, 1);
    picked.push_back(card->num);
    // Taking the card out of the shared pool is what keeps the next draw distinct; the grade list
    // is rebuilt from the pool on each pass.
    pool.erase(std::find(pool.begin(), pool.end(), card));
  }
  // With a count of 10 and 3 types, three cards start at one copy and 7 more copies are spread at
  // random over them. A count below the number of types gives a negative surplus, and the loop
  // does not run.
  const int32_t extra = types >= 1 ? count - types : count;
  for (int32_t i = 0; i < extra && !picked.empty(); ++i)
    AddPickList(list, picked[static_cast<size_t>(draws.pick(0, static_cast<int>(picked.size())))], 0);
}

}  // namespace

std::optional<std::vector<RewardElementDB>> RandomBoxResult(const RandomBoxData& box, ThemaType theme,
                                                            const CardMetaData& cards, const RandomBoxDraws& draws) {
  std::vector<const CardData*> pool = RandomBoxPool(cards, box.RandomBoxType, theme);
  if (pool.empty()) return std::nullopt;
  std::vector<RewardElementDB> list;
  int32_t commons = box.Common;
  // The test for a chance above zero comes first because the draw can be exactly 0, which would
  // otherwise win at a chance of 0.
  if (box.Legendary > 0 && draws.percent() <= box.Legendary) {
    const std::vector<const CardData*> legendary = OfGrade(pool, GradeType::Legendary);
    if (!legendary.empty()) {
      AddPickList(list, legendary[static_cast<size_t>(draws.pick(0, static_cast<int>(legendary.size())))]->num, 1);
      // The legendary is paid for with one common copy: Common 10 with CommonType 3 leaves 6
      // surplus copies instead of 7. When the pool holds no legendary the commons keep their full
      // count.
      --commons;
    }
  }
  OnlyPickOneTypeCard(list, pool, GradeType::Common, commons, box.CommonType, draws);
  OnlyPickOneTypeCard(list, pool, GradeType::Rare, box.Rare, box.RareType, draws);
  OnlyPickOneTypeCard(list, pool, GradeType::Epic, box.Epic, box.EpicType, draws);
  // Both currencies are inserted at the front, gold first, so the final order is dia, gold, cards.
  // The maximum is exclusive: 100 to 200 gives 100 to 199, while equal bounds give that exact
  // amount.
  if (box.CoinMin > 0)
    list.insert(list.begin(), RewardElementDB{1, RewardType::Coin, draws.pick(box.CoinMin, box.CoinMax), {}});
  if (box.DiaMin > 0)
    list.insert(list.begin(), RewardElementDB{1, RewardType::FreeDia, draws.pick(box.DiaMin, box.DiaMax), {}});
  return list;
}
