#pragma once
// Base of both side models: the side's resources, its SP clock and its event-card cooldowns,
// turning the clock's ticks into SP and, once SP is full, into credit.
#include <cstdint>
#include <memory>
#include <vector>

#include "client/rules/action_timer_model.h"
#include "client/rules/cooltime_model.h"
#include "client/rules/model_timers.h"
#include "client/rules/player_data.h"

class SkylatchMain;

class PlayerModel {
 public:
  virtual ~PlayerModel() = default;
  virtual void Init(SkylatchMain* mainGame);
  virtual void Load(const std::vector<CardData>& cards, int64_t p_characterID, bool noSuffle);
  virtual void Play();
  virtual void Stop();
  virtual void Destroy();
  virtual bool ActionUseCard(int64_t id, int lineIndex, int lineSlotIndex);
  virtual void UseCard(int64_t /*instantId*/, int64_t /*cardId*/, int64_t /*deviceId*/, int /*lineIndex*/,
                       int /*lineSlotIndex*/) {}

  void PauseActionTimer(bool isStop, SpPauseReason reason = SpPauseReason::RunState);
  void AdjustAPRegenBuff(float percent);
  void UpdateActionPoint(int64_t tick);
  void UpdateOverActionPoint(int64_t tick);

  PlayerData& Data() { return *playerData; }
  const PlayerData& Data() const { return *playerData; }
  ActionTimerModel& ActionTimer() { return *actionTimer; }
  CooltimeModel& Cooltimer() { return *cooltimer; }

  int64_t characterId = 0;

 protected:
  int64_t RefreshInterval() const;

  std::unique_ptr<PlayerData> playerData;
  std::unique_ptr<CooltimeModel> cooltimer;
  std::unique_ptr<ActionTimerModel> actionTimer;
  SkylatchMain* m_MainGame = nullptr;
  ModelTimers timers_;
  ModelTimers::Id tickWatch_ = 0;
  int64_t prevTime = 0;
  int64_t prevOverTime = 0;
};
