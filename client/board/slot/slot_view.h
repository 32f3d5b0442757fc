#pragma once
// The Runner's slot strip: up to three devices left to right on fixed places, packed to the
// left after a removal, and the element panel. Driven by the board presenter from the
// Runner's slot model; the card-use queue asks it where a played card flies.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "client/board/board_enums.h"
#include "client/board/slot/slot_links.h"
#include "client/data/enums.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/task/task.h"

class DeviceSlotData;
class ElementView;
class SlotData;
class SlotDummy;
class SlotSelectView;

class SlotView : public engine::Component {
 public:
  const char* TypeName() const override { return "SlotView"; }

  std::vector<engine::Weak<engine::GameObject>> SlotPlaces;
  engine::Weak<ElementView> ElementView_;
  engine::Weak<engine::GameObject> SlotBackgroud, FocusSlot, FocusElementSlot;
  // A slot action menu the template may place; the strip itself never opens it.
  engine::Weak<SlotSelectView> SelectView;
  float sizeX = 130;
  std::vector<engine::Vec3> originPosX;

  // `canOpenElements`: the signed-in player is the Runner.
  void Init(SlotBoardLink* manager, bool canOpenElements);
  void Add(RacesType type, std::shared_ptr<DeviceSlotData> deviceData);
  void Remove(RacesType type, const std::shared_ptr<DeviceSlotData>& deviceData);
  void ShowDetail();
  void HideDetail();
  void MoveHolder(bool isShow);
  void DeviceGuide(StateSelectDevice state, std::function<void(const std::shared_ptr<SlotData>&)> action);
  void RepositionDummy();
  void SelectSlot(int64_t id);
  void SetLockCover(bool locked);
  engine::GameObject* GetNextSlotPlace() const;
  engine::GameObject* GetSlotPlace(int64_t cardId, bool isInstanceID) const;
  engine::GameObject* GetElementPlace(ElementType elementType) const;
  engine::GameObject* GetElementPlaceById(int64_t id) const;
  virtual void ObservableAddSlotObject() {}
  // A slot object of the template `key` under `parent` (pooled when the pool is up).
  virtual task::Task<SlotDummy*> LoadDummy(std::string key, engine::GameObject* parent);

  // The device slot objects in strip order (loaded ones; a load still under way holds its
  // place without an object yet).
  std::vector<SlotDummy*> Slots() const;
  size_t Count() const { return entries_.size(); }
  ElementView* Elements() const { return ElementView_.Get(); }

 protected:
  void Start() override { ObservableAddSlotObject(); }

 private:
  struct Entry {
    std::shared_ptr<DeviceSlotData> data;
    engine::Weak<SlotDummy> object;
    bool removing = false;  // dissolving, or removed before its load finished
    uint64_t id = 0;
  };
  Entry* Find(uint64_t id);
  void Loaded(uint64_t id, SlotDummy* object);
  void Finish(uint64_t id);
  void Place(size_t index);

  SlotBoardLink* m_manager = nullptr;
  std::vector<Entry> entries_;
  uint64_t nextId_ = 1;
};

class TowerSlotView : public SlotView {
 public:
  const char* TypeName() const override { return "TowerSlotView"; }
};
class RunnerSlotView : public SlotView {
 public:
  const char* TypeName() const override { return "RunnerSlotView"; }
};
class EnterpriseSlotView : public SlotView {
 public:
  const char* TypeName() const override { return "EnterpriseSlotView"; }
};
