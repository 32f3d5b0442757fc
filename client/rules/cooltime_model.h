#pragma once
// Event-card cooldowns of a side, and the queue of card-use animations.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "client/data/enums.h"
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
  std::vector<std::unique_ptr<CardCooltimeData>> eventCardCooltimers_;
};

struct ActionUseCardData {
  RacesType useRaces = RacesType::None;
  int64_t cardID = 0;
  int selectLine = 0;
  int selectSlot = 0;
  int64_t touchSlotID = 0;
  CardActionType actionType = CardActionType::None;
  std::function<void()> endAction;
  std::function<void()> cardNextAction;
};

class ActionCardModel {
 public:
  void Init() { actionList_.clear(); }
  void AddActionCard(RacesType useRaces, int64_t cardID, CardActionType actionType, int selectLine, int selectSlot,
                     int64_t touchSlotID, std::function<void()> endAction, std::function<void()> cardNestShow);
  ActionUseCardData* GetFirstAction() { return actionList_.empty() ? nullptr : &actionList_.front(); }
  void RemoveFirstAction() {
    if (!actionList_.empty()) actionList_.pop_front();
  }
  size_t Count() const { return actionList_.size(); }
  // Called with each item added (the card-use presenter plays them).
  std::function<void(const ActionUseCardData&)> onAdd;

 private:
  std::deque<ActionUseCardData> actionList_;
};
