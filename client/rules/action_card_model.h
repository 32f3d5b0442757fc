#pragma once
// The queue of card-use animations: each play a side makes waits here, in order, until the
// card-use presenter has shown it.
#include <cstdint>
#include <deque>
#include <functional>

#include "client/data/enums.h"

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
