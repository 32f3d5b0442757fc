#pragma once
// Base of every object the board shows for a card on it (lane servers and firewalls, the
// Runner's slot objects): it links one slot record with a UI part and a model, follows the
// record's values and passes touches to the board presenter.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "client/board/board_enums.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/lifetime.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/widgets/button.h"
#include "platform/engine/widgets/slider.h"
#include "platform/rx/disposable.h"
#include "platform/task/task.h"

class FieldPresenter;
class SlotData;
class CreatureViewLink;

class FieldObjectView : public engine::Component {
 public:
  static constexpr int64_t tickDigit = 10'000'000;  // 100 ns ticks per second

  const char* TypeName() const override { return "FieldObjectView"; }

  engine::GameObject* GameObjectUI = nullptr;
  engine::widgets::Slider* CrashTimerSlide = nullptr;
  engine::ui::Text* TimerText = nullptr;
  engine::GameObject* Token = nullptr;
  engine::ui::Text* TokenText = nullptr;
  engine::GameObject* FoodToken = nullptr;
  engine::ui::Text* Food_TokenText = nullptr;
  engine::widgets::Button* GuideButton = nullptr;
  engine::GameObject* SlotLockCover = nullptr;

  virtual void Init(FieldPresenter* presenter, std::shared_ptr<SlotData> slot);
  virtual void ShowObject(bool isShow);
  virtual void SetActiveLockCover(bool isShow);
  virtual bool Select(bool isSelect) { return isSelect; }
  virtual void RemoveObject();
  virtual void RepositionObject(engine::GameObject* parentUI, engine::GameObject* parentObject);
  // The crash-skill animation before each crash skill; endSkill is never called.
  virtual task::Task<> UseSkill(int64_t skillId, std::function<void()> endSkill);
  virtual void StartObservable();
  // True when the set-up ran to its end for the record it started with.
  virtual task::Task<bool> SetObject(engine::GameObject* parentModel, engine::GameObject* parentUI);
  virtual void SetActiveObject(bool /*isActive*/) {}
  virtual void ShowSubMenu(bool /*isOn*/) {}

  // Starts the set-up (nothing without a record).
  void Set(engine::GameObject* parentModel, engine::GameObject* parentUI);
  int64_t GetFieldObjectId() const;
  SlotData* GetSlotData() const { return m_SlotData.get(); }
  const std::shared_ptr<SlotData>& SlotRecord() const { return m_SlotData; }
  void SetGuide(StateSelectDevice state, std::function<void(SlotData*)> callback);
  // Ends every subscription the object owns.
  void Disposable();

  engine::GameObject* Model() const { return m_Model; }
  CreatureViewLink* CreatureView() const { return m_CreatureView; }
  FieldPresenter* Presenter() const { return m_FieldPresenter; }
  // Bumped by Init and RemoveObject: a set-up started for an earlier record drops its result.
  uint64_t Generation() const { return generation_; }

 protected:
  // True while the set-up of generation `gen` may go on.
  bool Current(uint64_t gen) const { return gen == generation_ && !IsDestroying(); }
  void Keep(rx::Disposable d) { disposableList.push_back(std::move(d)); }
  // Takes a pooled model instance as the object's model.
  void TakeModel(engine::GameObject* model);

  std::shared_ptr<SlotData> m_SlotData;
  FieldPresenter* m_FieldPresenter = nullptr;
  engine::GameObject* m_Model = nullptr;
  CreatureViewLink* m_CreatureView = nullptr;
  std::function<void(SlotData*)> guideAction;
  std::vector<rx::Disposable> disposableList;
  uint64_t generation_ = 0;
};

// Shows or hides an object, a missing one ignored.
inline void SafeActive(engine::GameObject* object, bool on) {
  if (object) object->SetActive(on);
}
template <class C>
inline void SafeActive(C* component, bool on) {
  if (component) component->Owner()->SetActive(on);
}
inline bool IsShown(const engine::GameObject* object) { return object && object->ActiveSelf(); }
template <class C>
inline bool IsShown(const C* component) {
  return component && component->Owner()->ActiveSelf();
}
