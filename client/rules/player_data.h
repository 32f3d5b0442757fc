#pragma once
// One side's resources: SP (action points), MP (credit), win points, the decks and the MP
// cost reductions.
#include <cstdint>
#include <map>
#include <memory>

#include "client/data/enums.h"
#include "client/data/records.h"

struct MatchEnv;

class PlayerData {
 public:
  virtual ~PlayerData() = default;
  virtual void Set(PlayerType player, RacesType influence);
  void SetEnv(const MatchEnv* env) { env_ = env; }

  std::shared_ptr<CardData> GetBattleCard(int64_t id) const;
  std::shared_ptr<CardData> GetPlayCard(int64_t id) const;

  bool CheckAP(int ap) const { return actionPoint >= ap; }
  bool UseAP(int ap);
  void AddAP(int ap);
  void AddOverAP(int ap) { actionPoint += ap; }
  // The opponent's copy of a value arriving in a packet: clamped to 0..cap.
  void SyncAP(int ap);
  void SyncCredit(int amount);

  bool CheckCredit(int amount) const { return credit >= amount; }
  void UseCredit(int amount);
  void AddCredit(int amount, bool isAnim, int getManaLine);
  void AddWinPoint(int win, int coreGetLine, bool isKeepAccess);
  // The configured win points that end a match (5 when the chart has none).
  int MaxWinPoint() const;
  int MaxCredit() const;

  void AddReduce(CardCategory category, int reduce);
  void RemoveReduce(CardCategory category);
  void UpdateReduceMana();
  int GetCreditReduce(CardCategory category) const;
  static int ReduceKey(CardCategory category);

  void SetBattleUseMana(int mana) { battleUseMana = mana; }
  int GetBattleUseMana() const { return battleUseMana; }
  int GetCoreGetLine() const { return coreGetLine; }
  bool IsGetCoreKeepAccess() const { return isGetCoreKeepAccess; }
  int GetWinPoint() const { return getWinPoint; }
  int GetManaLine() const { return manaGetLine; }
  // Counts the animated credit gains, so that a watch sees two equal gains in a row.
  int64_t AnimManaSerial() const { return animManaSerial_; }

  PlayerType playerType = PlayerType::None;
  RacesType racesType = RacesType::None;
  DeckData battleDeck;
  DeckData playDeck;
  int32_t actionPoint = 0;
  int32_t actionPointMax = 0;
  int32_t credit = 0;
  int32_t winPoint = 0;
  int32_t overActionCredit = 1;
  int64_t overActionPoint = 0;
  int64_t overActionPointMax = 0;
  int32_t getAnimManaCount = 0;
  int32_t battleUseMana = 0;
  std::map<int, int> creditReduces;
  int32_t coreGetLine = 0;
  int32_t manaGetLine = 0;
  int32_t getWinPoint = 0;
  bool isGetCoreKeepAccess = false;

 private:
  const MatchEnv* env_ = nullptr;
  int64_t animManaSerial_ = 0;
};
