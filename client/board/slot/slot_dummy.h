#pragma once
// The on-screen piece of one Runner slot (a device in the strip or an element in the panel):
// slot art, power with its icon, token badges, a production bar, and, on the Runner's own
// device, the pop-up of credit just earned. A tap selects it, a long press opens its card's
// info, and a destroyed device dissolves before it goes.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "client/board/board_enums.h"
#include "client/board/slot/slot_links.h"
#include "platform/engine/component.h"
#include "platform/engine/lifetime.h"
#include "platform/engine/math.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/mask.h"
#include "platform/engine/ui/raw_image.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/widgets/button.h"
#include "platform/engine/widgets/slider.h"
#include "platform/engine/widgets/toggle.h"
#include "platform/task/task.h"

class EffectDissolve;
class SlotData;

class SlotDummy : public engine::Component {
 public:
  using SlotAction = std::function<void(const std::shared_ptr<SlotData>&)>;
  const char* TypeName() const override { return "SlotDummy"; }

  engine::Weak<engine::GameObject> SelectedImage;
  engine::Weak<engine::widgets::Button> CloseSubMenu;
  engine::Weak<engine::ui::Image> DeActive;
  engine::Weak<engine::ui::RawImage> Active;
  engine::Weak<engine::GameObject> Cost;
  engine::Weak<engine::ui::Image> Power;
  engine::Weak<engine::ui::Image> TouchBox;
  engine::Weak<engine::widgets::Toggle> TouchToggle;
  engine::Weak<engine::ui::Text> PowerCount, CostCount, DummyName;
  engine::Weak<engine::widgets::Slider> ProduceSlide;
  engine::Weak<engine::ui::Mask> Mask;
  engine::Weak<EffectDissolve> dissolve;
  engine::Weak<engine::widgets::Button> GuideButton;
  engine::Weak<engine::GameObject> Token, FoodToken, LockCover;
  engine::Weak<engine::ui::Text> TokenText, Food_TokenText;

  std::shared_ptr<SlotData> m_SlotData;
  SlotBoardLink* m_FieldPresenter = nullptr;

  virtual void Init(SlotBoardLink* manager, std::shared_ptr<SlotData> slotData);
  virtual void StartObservable();
  virtual task::Task<> SetObject();
  virtual bool Select(bool isSelect);
  virtual void ShowSubMenu(bool isOn) { (void)isOn; }
  virtual void SetActiveObject(bool isActive);
  void OnClickSelect(bool isOn);
  void OnClickSelectInfo();
  void CutObservable();
  // Shows the guide button when the slot's card fits `state`; the button runs `action`.
  void SetGuide(StateSelectDevice state, SlotAction action);
  void SetActiveLockCover(bool locked);
  task::Task<> PlayDissolve(std::function<void()> action);
  // Gives the object back (to the pool when there is one).
  void RemoveObject();
  bool HasSlot() const { return m_SlotData != nullptr; }
  bool IsSelected() const { return selected_; }
  // The life of the current binding (ends with CutObservable or a new Init).
  engine::Lifetime Binding() const { return binding_.Get(); }

 protected:
  template <class Getter, class Fn>
  void WatchBound(Getter getter, Fn fn);

 private:
  // Connects a button of the object for the current binding only.
  void ConnectForBinding(engine::widgets::Button* button, std::function<void()> fn);
  engine::LifetimeScope binding_;
  SlotAction guideAction_;
  std::vector<engine::LifetimeLink> clickLinks_;  // keep the disconnects registered with the binding
  bool selected_ = false;
};

class RunnerSlotDummy : public SlotDummy {
 public:
  const char* TypeName() const override { return "RunnerSlotDummy"; }
  engine::Weak<engine::GameObject> AniCredit;
  engine::Vec3 originManaScale{1, 1, 1};
  engine::Vec3 originManaPos;

  void Init(SlotBoardLink* manager, std::shared_ptr<SlotData> slotData) override;
  task::Task<> SetObject() override;
  void UpdateProduceAction(int value);

 private:
  engine::LifetimeScope pop_;
};

// The Demon's view of a Runner device; nothing of its own.
class EnterpriseSlotDummy : public SlotDummy {
 public:
  const char* TypeName() const override { return "EnterpriseSlotDummy"; }
};
