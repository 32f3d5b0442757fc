/*
 * Files each card play at the back of the queue and tells the listener about it.
 */
#include "client/rules/action_card_model.h"

void ActionCardModel::AddActionCard(RacesType useRaces, int64_t cardID, CardActionType actionType, int selectLine,
                                    int selectSlot, int64_t touchSlotID, std::function<void()> endAction,
                                    std::function<void()> cardNestShow) {
  ActionUseCardData d;
  d.useRaces = useRaces;
  d.cardID = cardID;
  d.actionType = actionType;
  d.selectLine = selectLine;
  d.selectSlot = selectSlot;
  d.touchSlotID = touchSlotID;
  d.endAction = std::move(endAction);
  d.cardNextAction = std::move(cardNestShow);
  actionList_.push_back(std::move(d));
  // The listener gets the stored entry, because d has already been moved from at this point.
  if (onAdd) onAdd(actionList_.back());
}
