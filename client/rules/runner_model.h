#pragma once
// The Runner's side: a shuffled play order with a hand of four, the card and run checks, the
// echoed card plays, the battle device, the access-hand picks and the action lock.
#include "client/rules/player_model.h"

class CreatureSlotData;

class RunnerModel : public PlayerModel {
 public:
  void Load(const std::vector<CardData>& cards, int64_t p_characterID, bool noSuffle) override;
  bool ActionUseCard(int64_t id, int lineIndex, int lineSlotIndex) override;
  void UseCard(int64_t instantId, int64_t cardId, int64_t deviceId, int lineIndex, int lineSlotIndex) override;

  std::vector<CardData> GetShufflePlayCard(bool noShuffle) const;
  std::vector<std::shared_ptr<CardData>> GetHandDeckCards() const;
  bool CanUseCard(int64_t id, int lineIndex, int lineSlotIndex);
  bool ActionStartRun(int lineIndex);
  void ActionFirewallBreak(const CreatureSlotData& terminal, int64_t selectSlotId, const std::vector<int64_t>& skills,
                           bool isRunAway);
  void ActionCrash(int64_t selectSlotId);
  int64_t CheckBattleFirewall();
  bool BattleFirewall();
  void GainAccessHand(int cardNumber, bool badPickResult);
  void EndRun();
  void AddLockTimer(int64_t timeMs);

  int64_t LockTimer() const { return lockTimer_; }
  int LockHandCount = 0;

 private:
  void RotateHand(CardData& used);
  void FloatingText(const char* id);

  int64_t lockTimer_ = 0;
  int64_t prevTickLockTimer_ = 0;
  ModelTimers::Id lockCountdown_ = 0;
};
