#pragma once
// A small action menu over a board slot (destroy, info, activate, raise up, use, complete).
// The board objects do their own selecting and acting; these menus only show the buttons
// that fit the slot, for templates that place one.
#include <cstdint>
#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/widgets/button.h"

class SlotData;

class SlotSelectView : public engine::Component {
 public:
  const char* TypeName() const override { return "SlotSelectView"; }

  engine::Weak<engine::GameObject> SelectView;
  engine::Weak<engine::widgets::Button> CloseButton;  // optional, as is every action button
  engine::Weak<engine::widgets::Button> DestroyButton, InfoButton, ActiveButton, RaiseUpButton, UseButton,
      CompleteButton;

  bool IsShow() const;
  void Init();
  // Opens `positionY` units above `rectTrans` for `slotData`, or closes.
  void Show(bool isShow, engine::GameObject* rectTrans, int positionY, std::shared_ptr<SlotData> slotData);
  void Set(std::shared_ptr<SlotData> slotData);
  void InitObservable();
  const std::shared_ptr<SlotData>& Get() const { return m_SlotData; }

  virtual void SetObject(const std::shared_ptr<SlotData>& slotData) { (void)slotData; }
  // Destroy and raise-up stay visible but take no presses while locked.
  virtual void SetLock(bool isLock);
  virtual bool Select(bool isSelect) { return isSelect; }
  virtual void SetActiveObject(bool isActive);
  virtual void RemoveObject();

 protected:
  void Start() override { InitObservable(); }
  void OnDestroy() override { Dispose(); }

  std::shared_ptr<SlotData> m_SlotData;

 private:
  void Dispose();
  // The close button's subscription.
  engine::Weak<engine::widgets::Button> subscribed_;
  uint64_t closeId_ = 0;
};

// The menu of a Demon server or creature: raise up until full, then complete.
class TerminalSlotSelectView : public SlotSelectView {
 public:
  const char* TypeName() const override { return "TerminalSlotSelectView"; }
  engine::Weak<engine::GameObject> rectActionBG;  // not used

  void SetObject(const std::shared_ptr<SlotData>& slotData) override;
};

// The menu of a Runner device.
class DeviceSlotSelectView : public SlotSelectView {
 public:
  const char* TypeName() const override { return "DeviceSlotSelectView"; }
};
