#pragma once
// What the slot strip and its slot objects need of the board presenter. The board code
// implements it; the strip holds it as a plain pointer that lives as long as the match scene.
#include <cstdint>

namespace engine::widgets {
class ToggleGroup;
}
class CardData;

class SlotBoardLink {
 public:
  virtual ~SlotBoardLink() = default;
  // The Runner slot picked on the board (on the Runner's board this selects it in the strip).
  virtual void SetSelectDeviceInstantId(int64_t instantId) = 0;
  // The picked Demon object, -1 for none.
  virtual int64_t SelectTerminalInstantId() const = 0;
  // The card info popup for a card, at one of the board's anchors (4: the hand).
  virtual void ActionSelectCardShow(const CardData& card, int anchor, bool isHand) = 0;
  // Whether a skill shows a production bar on its slot.
  virtual bool IsProductBar(int64_t skillId) const = 0;
  // The board's toggle group of slot selections (may be none).
  virtual engine::widgets::ToggleGroup* SelectSlotGroup() = 0;
};
