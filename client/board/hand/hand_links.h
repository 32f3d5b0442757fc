#pragma once
// What the hands need of their neighbours: the board presenter (plays, touch guides, its
// popups and sub-windows, the slot strip's detail) and the HUD (the hand-card tooltip, the
// guide's mana hook, the access-hand panel). The board and match-flow code implement these;
// the hand holds them as weak links, since either neighbour may go first when the match scene
// is torn down.
#include <cstdint>
#include <string>

namespace engine {
class GameObject;
}

class HandBoardLink {
 public:
  virtual ~HandBoardLink() = default;
  // Asks the side model to play the card (lane and slot -1: no target).
  virtual bool ActionUseCard(int64_t cardId, int lineIndex, int lineSlotIndex) = 0;
  virtual void ActionHideSelectCardInfo() = 0;
  virtual void ShowEventCardTouchGuide(bool onLine, bool onSlot, bool onKeep) = 0;
  virtual void HideSubWindow(bool fieldCard, bool handCard) = 0;
  // Closes the element panel of the board's slot strip.
  virtual void HideSlotDetail() = 0;
};

class HandHudLink {
 public:
  virtual ~HandHudLink() = default;
  // The hand-card tooltip over `target`, arrow at the bottom, no bobbing.
  virtual void ShowHandCardHelp(const std::string& title, const std::string& desc, engine::GameObject* target) = 0;
  virtual void CloseHandCardHelp() = 0;
  // The guide's hook: credit was taken.
  virtual void GuideActionMana() = 0;
};

// The access-hand pick panel.
class AccessHandPanelLink {
 public:
  virtual ~AccessHandPanelLink() = default;
  // Opens with no card chosen.
  virtual void ShowUnchosen() = 0;
};
