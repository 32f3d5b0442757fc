#pragma once
// The Demon's look at what the Runner has equipped: one row per device and per filled element
// slot, each with the slot art, "Lv {level} {name}" and the card's description.
#include <functional>
#include <memory>
#include <vector>

#include "client/board/board_parts.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/raw_image.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/widgets/layout.h"

class DeviceSlotData;

class TooltipSlotView : public engine::Component {
 public:
  const char* TypeName() const override { return "TooltipSlotView"; }
  engine::Weak<engine::ui::RawImage> img_Slot;
  engine::Weak<engine::ui::Text> txt_SlotTitle, txt_SlotDesc;

  void Init();
  // The art arrives on a later frame; a later ShowSlot supersedes an earlier one's art.
  void ShowSlot(const DeviceSlotData& slotData, bool solo);

 private:
  uint64_t gen_ = 0;
};

class RunnerSlotToolTipView : public engine::Component, public SlotTooltipLink {
 public:
  const char* TypeName() const override { return "RunnerSlotToolTipView"; }
  engine::Weak<engine::ui::Image> Touch_ShowTooltip, Touch_HideTooltip;
  engine::Weak<engine::GameObject> parent;
  engine::Weak<engine::widgets::GridLayoutGroup> gridGroup;
  engine::Weak<engine::GameObject> rect_Tooltip;
  std::vector<engine::Weak<TooltipSlotView>> slotviews;
  float entitySizeY = 0, originSizeY = 0;
  bool isOpen = false;
  // Whether the match is a solo one (rows then read "Lv 1"); set by whoever owns the match.
  std::function<bool()> isSoloMatch;

  void Init() override;
  void SetSoloMatch(std::function<bool()> isSolo) override { isSoloMatch = std::move(isSolo); }
  void ObservableInit();
  void ShowTooltip() override;
  void HideTooltip();
  void Hide() override { HideTooltip(); }
  bool IsOpen() const override { return isOpen; }
  void SlotRefresh(const std::vector<std::shared_ptr<DeviceSlotData>>& slots) override;
  engine::GameObject* TouchShowTooltip() override { return Touch_ShowTooltip ? Touch_ShowTooltip->Owner() : nullptr; }
};
