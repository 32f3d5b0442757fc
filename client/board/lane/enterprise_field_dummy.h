#pragma once
// The Demon's own view of one of its servers or firewalls: the object's next action as a
// pulsing button (activate, raise up, complete), the cost badge, the credit it produces, and
// the touches that open the lane's card list, the card details or the reverse summon.
#include "client/board/lane/field_dummy.h"
#include "platform/engine/lifetime.h"

class EnterpriseFieldDummy : public FieldDummy {
 public:
  const char* TypeName() const override { return "EnterpriseFieldDummy"; }

  engine::widgets::Button* ActiveButton = nullptr;
  engine::widgets::Button* RaiseUpButton = nullptr;
  engine::widgets::Button* CompleteButton = nullptr;

  void Init(FieldPresenter* presenter, std::shared_ptr<SlotData> slot) override;
  void ShowObject(bool isShow) override;
  bool Select(bool isSelect) override;
  void StartObservable() override;
  task::Task<bool> SetObject(engine::GameObject* parentModel, engine::GameObject* parentUI) override;
  void SetActiveObject(bool isActive) override;
  void ShowSubMenu(bool isOn) override;
  void SetRaiseUpComplete(bool on) override;
  void RemoveObject() override;

  void ActiveResetUI(bool flag);
  void DelayActiveButton(bool flag);
  void InitAlpha(bool isShow);
  void SetAlpha(float from, float to, float ease);
  void ActionActiveObject();
  void ActionRaiseUpObject();
  void ActionCompleteObject();
  void ActionActiveObjectClick();
  void ActionDestroyObject();
  void ActionInfoObject();
  void ActionUseObject();
  void OnTouchToggle(bool isOn);
  void CurrentActionButton();
  void UpdateProduceAction(int value);
  // Pulse routines running (at most one).
  int PulseCount() const { return pulses_; }

 protected:
  void OnDestroy() override;

 private:
  task::Task<> Pulse();
  task::Task<> ShowActiveButtonLater();
  void HideSubWindows();

  bool easeLoopAlpha_ = true;
  int pulses_ = 0;
  engine::LifetimeScope pulseLife_;   // one pulse per object, ended on removal
  engine::LifetimeScope buttonLife_;  // the delayed activate button
  uint64_t toggleListener_ = 0;
  bool toggleListening_ = false;
  rx::Disposable produceWatch_;
};
