#pragma once
// Joins the board presenter with the hand and slot-strip classes: each side calls the other
// through its own small interface, and these adapters carry the calls across.
#include <memory>

#include "client/board/board_parts.h"
#include "client/board/hand/hand_links.h"
#include "client/board/slot/slot_links.h"
#include "platform/engine/object.h"

class FieldPresenter;
class HandPresenter;
class RunnerHandPresenter;
class SlotView;

// The hand as the board presenter sees it.
class HandAdapter : public RunnerHandLink {
 public:
  explicit HandAdapter(HandPresenter* hand);
  rx::ReactiveProperty<int64_t>& SelectCardId() override;
  void UnSelectedCard() override;
  void Hide() override;
  void ShowDisableCardPick(bool show) override;
  void ShowEventLineRemoveImg(bool show) override;
  engine::GameObject* ViewObject() override;
  rx::ReactiveProperty<StateRunButton>& IsReadyPlayRun() override;
  rx::ReactiveProperty<StateSelectDevice>& SelectDevice() override;

 private:
  engine::Weak<HandPresenter> hand_;
  RunnerHandPresenter* runner_ = nullptr;
  rx::ReactiveProperty<int64_t> noCard_{-1};
  rx::ReactiveProperty<StateRunButton> noButton_{StateRunButton::None};
  rx::ReactiveProperty<StateSelectDevice> noDevice_{StateSelectDevice::None};
};

// The slot strip as the board presenter sees it.
class SlotStripAdapter : public SlotStripLink {
 public:
  SlotStripAdapter(SlotView* view, FieldPresenter* presenter);
  void Init(MatchPresenterLink* manager) override;
  void Add(RacesType race, const std::shared_ptr<DeviceSlotData>& slot) override;
  void Remove(RacesType race, const std::shared_ptr<DeviceSlotData>& slot) override;
  void SelectSlot(int64_t instantId) override;
  void DeviceGuide(StateSelectDevice state, std::function<void(int64_t)> pick) override;
  void HideDetail() override;
  void SetLockCover(bool show) override;
  void SkillHideTouch(bool hide) override;

 private:
  engine::Weak<SlotView> view_;
  engine::Weak<FieldPresenter> presenter_;
};

// The board presenter as the hand and the slot strip see it. The presenter owns it and hands
// it out shared; once the presenter is gone every call does nothing (and reads as no
// selection, no play).
class BoardLinks : public HandBoardLink, public SlotBoardLink {
 public:
  explicit BoardLinks(FieldPresenter* presenter);
  bool ActionUseCard(int64_t cardId, int lineIndex, int lineSlotIndex) override;
  void ActionHideSelectCardInfo() override;
  void ShowEventCardTouchGuide(bool onLine, bool onSlot, bool onKeep) override;
  void HideSubWindow(bool fieldCard, bool handCard) override;
  void HideSlotDetail() override;
  void SetSelectDeviceInstantId(int64_t instantId) override;
  int64_t SelectTerminalInstantId() const override;
  void ActionSelectCardShow(const CardData& card, int anchor, bool isHand) override;
  bool IsProductBar(int64_t skillId) const override;
  engine::widgets::ToggleGroup* SelectSlotGroup() override;

 private:
  engine::Weak<FieldPresenter> p_;
};
