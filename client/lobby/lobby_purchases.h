#pragma once
// What the lobby sells and upgrades: deck presets and characters for dia, card level-ups for
// gold, the surplus-experience exchange, and character skill upgrades and resets. Each
// change is applied only once every write it needs has succeeded, and a refused write leaves
// currency, cards, characters and decks as they were; a second press while a purchase is in
// flight is refused. A purchase that costs something also waits (Busy) while user writes are
// unanswered, so it never spends a credit that may still be refused.
#include <cstdint>
#include <functional>
#include <string>

#include "client/lobby/card_exchange.h"

class AccountData;
class IAccountWriter;
class LobbyDeckModel;
class MetaDataManager;

class LobbyPurchases {
 public:
  enum class Result { Done, Busy, NotEnoughDia, NotEnoughCoin, NotEnoughExp, NotEnoughPoint, AtMax, AlreadyOwned,
                      NotForSale, WriteFailed, NoExchangeAmount, NoExchangeDia };
  using Done = std::function<void(Result)>;

  // Character records go to `writer`, or to the account's own writer when it is null.
  LobbyPurchases(MetaDataManager& meta, AccountData& account, IAccountWriter* writer, LobbyDeckModel& deck)
      : meta_(meta), account_(account), writer_(writer), deck_(deck) {}

  bool Busy() const { return busy_; }
  int32_t PresetPrice() const;
  // Preset `index` of the deck model's selected character.
  void BuyPreset(int index, Done done);
  // The deck model's selected character.
  void BuyCharacter(Done done);
  // Card level-up: the level rises only after the gold write succeeded.
  Result CardLevelUp(int64_t cardId, Done done);
  // The surplus exchange: experience, the gold fee and the dia, one change with one write.
  Result Exchange(int64_t cardId, const CardExchange& exchange, int32_t goldFee, Done done);
  // Skill upgrade of a character (points and gold), applied when both records are written.
  Result SkillUpgrade(int64_t characterId, int skillIndex, int32_t price, int32_t needPoint, Done done);
  // Skill reset for dia: the dia is spent and the points returned once both writes succeeded.
  Result SkillReset(int64_t characterId, int32_t diaPrice, Done done);

 private:
  // Sends the character record; on failure runs `undo` and gives back the dia split `free`/`cost`.
  void WriteCharacterOrRefund(int64_t characterId, int32_t freeSpent, int32_t costSpent, std::function<void()> undo,
                              Done done);
  void RefundDia(int32_t freeSpent, int32_t costSpent);
  IAccountWriter* Writer() const;

  MetaDataManager& meta_;
  AccountData& account_;
  IAccountWriter* writer_;
  LobbyDeckModel& deck_;
  bool busy_ = false;
};
