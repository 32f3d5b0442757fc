#pragma once
// The layout holder of one side's board: the five lane views with their UI lines and event
// lines, the Runner's slot strip, the access camera window and the board's popups. It has no
// rules of its own; the board presenter drives it.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "client/board/board_parts.h"
#include "client/board/presenter/match_services.h"
#include "client/data/enums.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/widgets/toggle.h"

class FieldEventLineView;
class FieldLineObjectView;
class FieldLineUIView;
class FieldObjectView;
class FieldPresenter;
class SlotData;

class FieldView : public engine::Component {
 public:
  const char* TypeName() const override { return "FieldView"; }

  engine::ui::Canvas* CanvasUI = nullptr;
  engine::widgets::ToggleGroup* SelectFieldGroup = nullptr;
  engine::widgets::ToggleGroup* SelectSlotGroup = nullptr;
  std::vector<FieldLineObjectView*> ObjectLines;
  std::vector<FieldLineUIView*> UILines;
  std::vector<FieldEventLineView*> FieldEventViewList;
  AccessCamLink* AccessCamView = nullptr;
  SlotStripLink* SlotView = nullptr;
  ObjectCameraLink* ObjectCameraView = nullptr;
  engine::GameObject* BackgroundCamera = nullptr;
  float distanceZ = 0;
  // The tutorial's focus anchors over the board's rows: the servers' hall at the lanes' far end,
  // the creatures' garden before it, the Runner's castle at the lanes' entry.
  engine::GameObject* FocusGarden = nullptr;
  engine::GameObject* FocusCastle = nullptr;
  engine::GameObject* FocusHall = nullptr;
  // The template names the objects that carry the linked parts; Awake finds the parts.
  engine::GameObject* AccessCamObject = nullptr;
  engine::GameObject* SlotViewObject = nullptr;

 protected:
  std::vector<std::shared_ptr<SlotStripLink>> strips_;  // adapters over the strip components
  SlotStripLink* StripOf(engine::GameObject* object);

 public:

  virtual void Init(FieldPresenter* presenter);
  // A slot strip made after the template (the match loads the side's strip into the view).
  void AttachSlotView(engine::GameObject* strip) {
    SlotViewObject = strip;
    SlotView = StripOf(strip);
  }
  virtual void AddSlotView(RacesType race, const std::shared_ptr<DeviceSlotData>& slot);
  virtual void RemoveSlotView(RacesType race, const std::shared_ptr<DeviceSlotData>& slot);
  virtual void SelectGuide(FieldType type);
  virtual void ShowRunnerGuide(bool isShow);

  // Lane i's views, or none for a lane outside the board.
  FieldLineObjectView* Line(int lineIndex) const;
  FieldLineUIView* UILine(int lineIndex) const;

  SlotData* GetFieldSlotData(int64_t instantId, int stageIndex, int lineIndex) const;
  FieldObjectView* GetFieldView(int64_t instantId, int lineIndex, int stageIndex) const;
  void UnSelectObject();
  void ShowLineBox(bool isShow, int lockLine);
  void SetLockLine(int lockLine, int shadowLine);
  void SetWaitLine(int lane);
  void ShowTouchGuide(bool isShow);
  void ShowEventCardTouchGuide(bool onLine, bool onSlot, bool onKeep);
  bool IsShowEventCard() const;
  void AccessCamUIView(bool isShow, int accessIndex, int lane, std::function<void()> touchAction);

 protected:
  void Awake() override;
};

// The first component of `object` that is a T, or none.
template <class T>
T* FindLink(engine::GameObject* object) {
  if (!object) return nullptr;
  for (auto* c : object->template GetComponents<engine::Component>())
    if (auto* t = dynamic_cast<T*>(c)) return t;
  return nullptr;
}

// The class both board templates carry.
class TowerFieldView : public FieldView {
 public:
  const char* TypeName() const override { return "TowerFieldView"; }

  WarningLink* RunnerWarningView = nullptr;
  engine::GameObject* SubHandView = nullptr;
  CardInfoLink* SelectCardInfoView = nullptr;
  engine::GameObject* EmoticonHandView = nullptr;
  SlotStripLink* PopupSlotView = nullptr;
  SlotTooltipLink* SlotToolTipView = nullptr;
  engine::GameObject* Go_ThemaMapLocation = nullptr;
  engine::GameObject* RunnerWarningObject = nullptr;
  engine::GameObject* SelectCardInfoObject = nullptr;
  engine::GameObject* PopupSlotObject = nullptr;
  engine::GameObject* SlotToolTipObject = nullptr;

  void Init(FieldPresenter* presenter) override;
  void SelectGuide(FieldType type) override;
  void AddSlotView(RacesType race, const std::shared_ptr<DeviceSlotData>& slot) override;
  void RemoveSlotView(RacesType race, const std::shared_ptr<DeviceSlotData>& slot) override;

 protected:
  void Awake() override;
  void Start() override;
};

// Board templates may bind these; nothing creates them.
class RunnerFieldView : public FieldView {
 public:
  const char* TypeName() const override { return "RunnerFieldView"; }
};
class EnterpriseFieldView : public FieldView {
 public:
  const char* TypeName() const override { return "EnterpriseFieldView"; }
  engine::GameObject* WarningMsg = nullptr;
  void Init(FieldPresenter* presenter) override;
  void SelectGuide(FieldType type) override;
};
