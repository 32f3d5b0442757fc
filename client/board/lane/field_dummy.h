#pragma once
// What every lane object (server or firewall) shows: power, cost, activity, production bar,
// raise-up dial, crash-timer bar, selection, and its model's animation trigger.
#include <memory>
#include <string>
#include <vector>

#include "client/board/lane/field_object_view.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/widgets/toggle.h"

class CreatureSlotData;
class FillMoonComponent;

class FieldDummy : public FieldObjectView {
 public:
  const char* TypeName() const override { return "FieldDummy"; }

  engine::GameObject* SelectedImage = nullptr;
  engine::widgets::Button* CloseSubMenu = nullptr;
  engine::ui::Image* DeActive = nullptr;
  engine::widgets::Button* Active = nullptr;
  engine::GameObject* Cost = nullptr;
  engine::ui::Image* Power = nullptr;
  std::vector<engine::GameObject*> BuffIcons;
  engine::ui::Image* TouchBox = nullptr;
  engine::widgets::Toggle* TouchToggle = nullptr;
  engine::ui::Text* PowerCount = nullptr;
  engine::ui::Text* CostCount = nullptr;
  engine::GameObject* DummyNameObject = nullptr;
  engine::ui::Text* DummyName = nullptr;
  engine::widgets::Slider* ProduceSlide = nullptr;
  FillMoonComponent* RaiseUpSlider = nullptr;

  void Init(FieldPresenter* presenter, std::shared_ptr<SlotData> slot) override;
  bool Select(bool isSelect) override;
  void StartObservable() override;
  task::Task<bool> SetObject(engine::GameObject* parentModel, engine::GameObject* parentUI) override;
  void SetActiveObject(bool isActive) override;
  virtual void SetRaiseUpComplete(bool /*on*/) {}
  virtual void SetRaiseUp(int count, int max);

  void UpdateState(const std::string& state);
  CreatureSlotData* CreatureRecord() const { return m_CreatureSlotData.get(); }

 protected:
  // Loads `spriteName` of the in-match sheet into Power (kept as it is when it fails).
  void LoadPowerIcon(const std::string& spriteName);
  void LoadTypePowerIcon();

  std::shared_ptr<CreatureSlotData> m_CreatureSlotData;
};
