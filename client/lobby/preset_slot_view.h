#pragma once
// One preset button of the deck page: its number once the preset is owned, a lock before,
// and the selected look for the preset shown.
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"

class PresetSlotView : public engine::Component {
 public:
  const char* TypeName() const override { return "PresetSlotView"; }
  static constexpr const char* Template = "UI/Lobby/PresetSlotView";
  static constexpr const char* SelectSprite = "UI/Lobby/preset_on.png";
  static constexpr const char* UnSelectSprite = "UI/Lobby/preset_tab.png";
  engine::Weak<engine::GameObject> PresetBtn, LockImage;
  engine::Weak<engine::ui::Text> NumberText;

  void Init(int index);
  void SelectSlot();
  void UnSelectedSlot();
  void SetBuyPresetSlot(bool isBuy);
  int GetIndex() const { return myIndex_; }
  bool IsSelected() const { return selected_; }

 private:
  int myIndex_ = 0;
  bool selected_ = false;
};
