#pragma once
// One lane's board objects on screen (its server object and up to three firewall objects),
// its anchors, and its placement guides. Adds are asynchronous (the objects come from the
// pool): each add reserves its entry at once, and a load whose entry was removed or
// superseded in the meantime goes back to the pool unseen.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/data/enums.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/rx/subject.h"
#include "platform/task/task.h"

class CreatureSlotData;
class FieldLineUIView;
class FieldObjectView;
class FieldPresenter;

class FieldLineObjectView : public engine::Component {
 public:
  const char* TypeName() const override { return "FieldLineObjectView"; }

  FieldLineUIView* LineUIView = nullptr;
  engine::GameObject* ServerModelPlace = nullptr;
  std::vector<engine::GameObject*> FirewallModelPlaces;
  std::vector<engine::GameObject*> AccessPlace;
  engine::GameObject* RunnerPlace = nullptr;

  virtual void Init(FieldPresenter* presenter) { presenter_ = presenter; }
  virtual void SetUIView(FieldLineUIView* view) { LineUIView = view; }
  virtual void SelectGuide(FieldType /*type*/) {}
  virtual void AddServer(RacesType race, const std::shared_ptr<CreatureSlotData>& record);
  virtual void AddFirewall(RacesType race, const std::shared_ptr<CreatureSlotData>& record);
  virtual void ShowRunnerGuide(bool /*isShow*/) {}

  // The lane's server object, or none (also while its load is pending).
  FieldObjectView* Server() const;
  // The lane's firewall objects in stage order; an entry whose load is pending is null.
  std::vector<FieldObjectView*> Firewalls() const;
  int FirewallCount() const { return static_cast<int>(firewalls_.size()); }
  // A firewall object entered or left the lane (the buff effects follow these).
  rx::Subject<FieldObjectView*>& FirewallAdded() { return firewallAdded_; }
  rx::Subject<FieldObjectView*>& FirewallRemoved() { return firewallRemoved_; }

  FieldObjectView* GetFieldView(int64_t instantId, int stageIndex) const;
  class SlotData* GetFieldSlotData(int64_t instantId, int stageIndex) const;
  engine::GameObject* GetTargetPlace(int accessIndex) const;
  engine::GameObject* GetModelPlace(const CreatureSlotData* target) const;
  engine::GameObject* GetCreatureModelPlace(int accessIndex) const;
  engine::GameObject* GetTargetUIPlace(int accessIndex) const;
  FieldObjectView* GetTargetView(int accessIndex) const;
  void UnSelectObject();
  void RemoveServer();
  // Removes the firewall object showing `record` (nothing when the lane shows none).
  void RemoveFirewall(const CreatureSlotData& record);
  void RepositionDummy();

 protected:
  // The class the local race sees: "EnterpriseFieldDummy" or "RunnerFieldDummy".
  virtual std::string DummyClass(RacesType race) const;
  void SelectGuides(FieldType type);

 private:
  struct Entry {
    std::shared_ptr<CreatureSlotData> record;
    FieldObjectView* object = nullptr;
    uint64_t ticket = 0;
  };
  task::Task<> LoadServer(std::string cls, std::shared_ptr<CreatureSlotData> record, uint64_t ticket);
  task::Task<> LoadFirewall(std::string cls, std::shared_ptr<CreatureSlotData> record, uint64_t ticket, size_t place);
  // One board object of class `cls` under the anchors, set up for `record`; none on failure.
  task::Task<FieldObjectView*> LoadDummy(std::string cls, std::shared_ptr<CreatureSlotData> record,
                                         engine::GameObject* parentUI, engine::GameObject* parentModel);
  void Drop(FieldObjectView* object);

  FieldPresenter* presenter_ = nullptr;
  Entry server_;
  std::vector<Entry> firewalls_;
  uint64_t nextTicket_ = 1;
  rx::Subject<FieldObjectView*> firewallAdded_, firewallRemoved_;
};

// Chooses the object class by the local race.
class TowerFieldLineObjectView : public FieldLineObjectView {
 public:
  const char* TypeName() const override { return "TowerFieldLineObjectView"; }
  void SetUIView(FieldLineUIView* view) override;
  void SelectGuide(FieldType type) override { SelectGuides(type); }
  void ShowRunnerGuide(bool isShow) override;
};

// Always the Runner's view of the objects.
class RunnerFieldLineView : public FieldLineObjectView {
 public:
  const char* TypeName() const override { return "RunnerFieldLineView"; }
  engine::GameObject* lineArrow = nullptr;
  void Init(FieldPresenter* presenter) override;
  void ShowRunnerGuide(bool isShow) override;

 protected:
  std::string DummyClass(RacesType) const override { return "RunnerFieldDummy"; }
};

// Always the Demon's view of the objects.
class EnterpriseFieldLineView : public FieldLineObjectView {
 public:
  const char* TypeName() const override { return "EnterpriseFieldLineView"; }
  void SelectGuide(FieldType type) override;

 protected:
  std::string DummyClass(RacesType) const override { return "EnterpriseFieldDummy"; }
};
