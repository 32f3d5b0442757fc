/*
 * Holds one side's action points, credit, win points and card cost reductions to their limits.
 * Spending stops at zero, gains stop at the cap, and the Sync methods clamp a received value into
 * the same range. The caps for credit and win points are read through env_ on each call, so SetEnv
 * has to come first: without it MaxCredit is 0 and no credit can be gained.
 */
#include "client/rules/player_data.h"

#include <algorithm>

#include "client/rules/match_env.h"

void PlayerData::Set(PlayerType player, RacesType influence) {
  racesType = influence;
  playerType = player;
  battleDeck = DeckData{};
  playDeck = DeckData{};
}

std::shared_ptr<CardData> PlayerData::GetBattleCard(int64_t id) const {
  for (const auto& c : battleDeck.deckCards)
    if (c->num == id) return c;
  return nullptr;
}

std::shared_ptr<CardData> PlayerData::GetPlayCard(int64_t id) const {
  for (const auto& c : playDeck.deckCards)
    if (c->num == id) return c;
  return nullptr;
}

bool PlayerData::UseAP(int ap) {
  if (actionPoint < ap) return false;
  actionPoint = std::max(0, actionPoint - ap);
  return true;
}

void PlayerData::AddAP(int ap) { actionPoint = std::min(actionPoint + ap, actionPointMax); }

// std::clamp is undefined when the upper bound is below the lower one, so a negative maximum is
// raised to 0 first.
void PlayerData::SyncAP(int ap) { actionPoint = std::clamp(ap, 0, std::max(actionPointMax, 0)); }

void PlayerData::SyncCredit(int amount) { credit = std::clamp(amount, 0, std::max(MaxCredit(), 0)); }

void PlayerData::UseCredit(int amount) {
  if (amount < 0) amount = 0;
  credit = std::max(0, credit - amount);
}

int PlayerData::MaxCredit() const { return env_ ? static_cast<int>(env_->charts->ConfigNumber("MAX_CREDIT")) : 0; }

int PlayerData::MaxWinPoint() const {
  const int configured = env_ ? static_cast<int>(env_->charts->ConfigNumber("MAX_WIN_POINT")) : 0;
  return configured > 0 ? configured : 5;
}

void PlayerData::AddCredit(int amount, bool isAnim, int getManaLine) {
  if (env_ && env_->session->LocalRaces() == racesType) env_->audio->PlaySfx("ingame_mana_get");
  credit = std::min(credit + amount, MaxCredit());
  // The animation gets the requested gain, not what was left of it under the cap: at 9 of 10, a
  // gain of 3 leaves credit at 10 and getAnimManaCount at 3.
  if (isAnim) {
    getAnimManaCount = amount;
    manaGetLine = getManaLine;
    ++animManaSerial_;
  }
}

void PlayerData::AddWinPoint(int win, int getLine, bool isKeepAccess) {
  // The match ends at the configured win points, so that is also the most a side can hold.
  winPoint = std::min(winPoint + win, MaxWinPoint());
  // This is the size of the latest gain; the running total is winPoint.
  getWinPoint = win;
  coreGetLine = getLine;
  isGetCoreKeepAccess = isKeepAccess;
}

int PlayerData::ReduceKey(CardCategory category) {
  switch (category) {
    case CardCategory::Element: return static_cast<int>(CardCategory::Element);
    case CardCategory::Spell: return static_cast<int>(CardCategory::Spell);
    case CardCategory::Core: return static_cast<int>(CardCategory::Core);
    case CardCategory::ReinForce:
    case CardCategory::Dominent:
    case CardCategory::Fortify: return static_cast<int>(CardCategory::ReinForce);
    default: return 0;
  }
}

// A second call for the same category replaces the earlier reduction instead of adding to it.
void PlayerData::AddReduce(CardCategory category, int reduce) {
  creditReduces[static_cast<int>(category)] = reduce;
  UpdateReduceMana();
}

void PlayerData::RemoveReduce(CardCategory category) {
  creditReduces.erase(static_cast<int>(category));
  UpdateReduceMana();
}

// Each total is worked out from the card's base credit, so repeated calls do not compound: a cost
// of 5 with a reduction of 2 gives 3 every time.
void PlayerData::UpdateReduceMana() {
  for (auto& card : playDeck.deckCards) {
    auto it = creditReduces.find(static_cast<int>(card->cardCategory));
    card->SetTotalMana(card->credit - (it == creditReduces.end() ? 0 : it->second));
  }
}

int PlayerData::GetCreditReduce(CardCategory category) const {
  auto it = creditReduces.find(ReduceKey(category));
  return it == creditReduces.end() ? 0 : it->second;
}
