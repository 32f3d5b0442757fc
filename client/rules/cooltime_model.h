/*
 * Holds the cooldown state of a side's event cards: a timer object for each card and the model
 * that owns them and finds them by card number. The model must be loaded with the event deck
 * before a cooldown can start.
 */
#pragma once
// Event-card cooldowns of a side.
#include <cstdint>
#include <memory>
#include <vector>

#include "client/data/records.h"
#include "client/rules/model_timers.h"

struct MatchEnv;

class CardCooltimeData {
 public:
  void Init(int64_t p_cardID, float p_coolTime);
  void TimerStart();
  void ElapseTick(float dt);
  void FinishCooltime();
  bool IsFinish() const { return isFinish; }
  int64_t CardID() const { return cardID; }

  float elapseTime = 0;
  float maxTime = 0;
  // Starts true, so a card can be played before its first cooldown.
  bool isFinish = true;
  float Ratio = 0;
  int64_t cardID = 0;
  const MatchEnv* env = nullptr;

 private:
  ModelTimers timers_;
  ModelTimers::Id step_ = 0;
};

class CooltimeModel {
 public:
  explicit CooltimeModel(const MatchEnv* env = nullptr) : env_(env) {}
  void Load(const std::vector<std::shared_ptr<CardData>>& eventCardList);
  void ActiveEventCardCooltime(int64_t useCardID);
  bool IsFinishEventCardCooltime(int64_t useCardID) const;
  const std::vector<std::unique_ptr<CardCooltimeData>>& EventCardCooltimers() const { return eventCardCooltimers_; }

 private:
  const MatchEnv* env_;
  // Held by pointer because a running step captures its timer's address, which must not change as
  // the vector grows.
  std::vector<std::unique_ptr<CardCooltimeData>> eventCardCooltimers_;
};
