#pragma once
// The element panel of the Runner's slot strip: one badge and one slot object per element
// (Fire, Earth, Water, Light). Closed it shows its cluster; open it fans the slot holders out.
#include <memory>
#include <vector>

#include "client/board/slot/slot_links.h"
#include "platform/engine/component.h"
#include "platform/engine/lifetime.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"

class DeviceSlotData;
class SlotData;
class SlotDummy;

class ElementSlotView : public engine::Component {
 public:
  const char* TypeName() const override { return "ElementSlotView"; }
  engine::Weak<engine::ui::Image> img_Element;
  engine::Weak<engine::ui::Text> txt_ElementPower;
  std::shared_ptr<SlotData> m_SlotData;

  void Init() { HideElement(); }
  void HideElement();
  void SetElementSlot(std::shared_ptr<SlotData> slotData);
  void ShowElement();
  void ElementSetting(int count);

 private:
  engine::LifetimeScope dispose;
};

class ElementView : public engine::Component {
 public:
  const char* TypeName() const override { return "ElementView"; }
  engine::Weak<engine::ui::Image> Btn_ShowDetail, Btn_HideDetail, Touch_Show;
  engine::Weak<engine::GameObject> Touch_Holder, ElementHolder;
  std::vector<engine::Weak<SlotDummy>> Slots;
  std::vector<engine::Weak<ElementSlotView>> ElementSlotViews;
  std::vector<engine::Weak<engine::GameObject>> SlotHolders;
  std::vector<engine::Weak<engine::GameObject>> movingPosList;
  float originAngle = -45;

  // `canOpen`: the signed-in player is the Runner (only the Runner opens the panel).
  void Init(SlotBoardLink* manager, bool canOpen);
  void AddElement(std::shared_ptr<DeviceSlotData> slotData);
  void RemoveElement(const std::shared_ptr<DeviceSlotData>& slotData);
  void ShowDetail(bool isShow);
  bool IsShowDetail() const { return isOpen && !isAnimated; }
  bool IsOpen() const { return isOpen; }
  bool IsAnimated() const { return isAnimated; }
  void SkillHideTouch(bool isShow);
  // The element index of a card, or -1 when it is outside the panel's slots.
  int SlotIndexOf(const SlotData& slotData) const;

 private:
  SlotBoardLink* m_manager = nullptr;
  bool isOpen = false;
  bool isAnimated = false;
  engine::LifetimeScope motion_;
};
