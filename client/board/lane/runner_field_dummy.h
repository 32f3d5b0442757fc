#pragma once
// The Runner's view of a Demon server or firewall: a cover from the opponent's character until
// the object is active, then its real model, power icon and card details.
#include "client/board/lane/field_dummy.h"
#include "client/data/chart_enums.h"
#include "client/data/enums.h"

class RunnerFieldDummy : public FieldDummy {
 public:
  const char* TypeName() const override { return "RunnerFieldDummy"; }

  void ShowObject(bool isShow) override;
  bool Select(bool isSelect) override;
  void RemoveObject() override;
  void RepositionObject(engine::GameObject* parentUI, engine::GameObject* parentObject) override;
  void StartObservable() override;
  task::Task<bool> SetObject(engine::GameObject* parentModel, engine::GameObject* parentUI) override;
  void SetActiveObject(bool isActive) override;
  void SetRaiseUp(int count, int max) override;

  engine::GameObject* Cover() const { return m_ModelCover; }
  static CoverType CoverFor(FieldType type);

 private:
  engine::GameObject* m_ModelCover = nullptr;
  CreatureViewLink* m_CoverView = nullptr;
};
