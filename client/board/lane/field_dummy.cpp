/*
 * Ties one creature record to the widgets of a lane object and keeps them in step with it. Init
 * binds the record, SetObject fills in the fixed texts and then waits for the model, and once the
 * model is taken StartObservable subscribes to the record. From then on changes in the record
 * arrive through those watches and set icons, sliders, selection and animation. Loads can outlast
 * the object or its current use, so each one compares the generation it started with before it
 * touches a widget.
 */
#include "client/board/lane/field_dummy.h"

#include "client/board/presenter/field_presenter.h"
#include "client/board/presenter/field_view.h"
#include "client/data/debugb.h"
#include "client/framework/UI/effect_components.h"
#include "client/framework/assets/object_pool.h"
#include "client/rules/board/slot_data.h"
#include "client/data/const.h"
#include "client/rules/const_match.h"
#include "client/rules/match_charts.h"
#include "client/rules/skylatch_main.h"
#include "platform/rx/watch.h"

namespace {
// Core is not in this set: SetActiveObject shows its power icon whether it is active or not.
bool IsServerIconless(FieldType f) { return f == FieldType::Treasure || f == FieldType::ActiveTrap || f == FieldType::Trap; }
}  // namespace

void FieldDummy::Init(FieldPresenter* presenter, std::shared_ptr<SlotData> slot) {
  FieldObjectView::Init(presenter, slot);
  // The cast gives null for a record of another kind, so the methods below test m_CreatureSlotData
  // before they use it.
  m_CreatureSlotData = std::dynamic_pointer_cast<CreatureSlotData>(slot);
}

bool FieldDummy::Select(bool isSelect) {
  // Selecting an object that is already selected turns it off, so a second touch closes it. The
  // result tells whether the object ends up selected, and is false for every Select(false).
  const bool result = isSelect && !IsShown(SelectedImage);
  if (TouchToggle) TouchToggle->SetIsOn(result);
  return result;
}

void FieldDummy::SetRaiseUp(int count, int max) {
  if (!RaiseUpSlider) return;
  // A count of zero or less hides the dial.
  SafeActive(RaiseUpSlider, count > 0);
  RaiseUpSlider->Set(count, max);
}

void FieldDummy::UpdateState(const std::string& state) {
  if (state.empty()) return;
  std::string s = state;
  // An inactive record has no waiting pose, so "Wait" becomes "Idle"; other states pass through
  // unchanged.
  if (s == "Wait" && m_CreatureSlotData && !m_CreatureSlotData->IsActive) s = "Idle";
  if (m_CreatureView) m_CreatureView->SetTrigger(s);
}

void FieldDummy::LoadPowerIcon(const std::string& spriteName) {
  ObjectPool* pool = ObjectPool::instance.Get();
  if (!pool || !Power) return;
  engine::Weak<engine::ui::Image> power(Power);
  const uint64_t gen = generation_;
  engine::Weak<FieldDummy> self(this);
  // The values go in as parameters because a coroutine copies those into its frame. Captures would
  // live in the temporary lambda, which is gone after this statement while the load is still
  // running.
  [](ObjectPool* p, std::string name, engine::Weak<engine::ui::Image> target, engine::Weak<FieldDummy> me,
     uint64_t g) -> task::Task<> {
    engine::render::Sprite sprite = co_await p->GetSprite(std::string(Const::INGAME_SHEET), std::move(name));
    if (!sprite.texture || !target.Alive() || !me.Alive() || me->Generation() != g) co_return;
    target->SetSprite(std::move(sprite));
  }(pool, spriteName, power, self, gen)
      .Forget();
}

void FieldDummy::LoadTypePowerIcon() {
  if (!m_CreatureSlotData) return;
  const FieldType f = m_CreatureSlotData->Card.fieldType;
  if (f == FieldType::Core) LoadPowerIcon("ingame_icon80_core");
  // Kinds other than these two load nothing, and Power keeps the sprite it has.
  if (f == FieldType::Creature) LoadPowerIcon("ingame_runner_slot_element_" + m_CreatureSlotData->PowerType);
}

void FieldDummy::SetActiveObject(bool isActive) {
  if (!m_CreatureSlotData) return;
  const auto& rec = *m_CreatureSlotData;
  SafeActive(DeActive, !isActive);
  // Hidden first, then shown if one of the card's skills has a product bar, so a card without such
  // a skill ends with no bar.
  SafeActive(ProduceSlide, false);
  if (m_FieldPresenter)
    for (int64_t skill : rec.Card.skillIds)
      if (m_FieldPresenter->IsProductBar(skill)) SafeActive(ProduceSlide, isActive);
  LoadTypePowerIcon();
  if (isActive) m_CreatureSlotData->SetState("Wait");
  SafeActive(Cost, !isActive);
  const FieldType f = rec.Card.fieldType;
  // A trap stays without the icon even when active, a creature or core has it even when inactive,
  // and the remaining kinds show it only while active.
  if (IsServerIconless(f))
    SafeActive(Power, false);
  else if (f == FieldType::Creature || f == FieldType::Core)
    SafeActive(Power, true);
  else
    SafeActive(Power, isActive);
}

void FieldDummy::StartObservable() {
  FieldObjectView::StartObservable();
  if (!m_CreatureSlotData) return;
  // The watches capture this shared pointer, which keeps the record alive for as long as they may
  // read it.
  std::shared_ptr<CreatureSlotData> rec = m_CreatureSlotData;
  engine::Weak<FieldDummy> self(this);
  if (CloseSubMenu) {
    const auto id = CloseSubMenu->OnClick().Connect([self] {
      if (auto* v = self.Get()) v->Select(false);
    });
    engine::Weak<engine::widgets::Button> button(CloseSubMenu);
    Keep(rx::Disposable([button, id] {
      if (auto* b = button.Get()) b->OnClick().Disconnect(id);
    }));
  }
  if (m_FieldPresenter)
    Keep(m_FieldPresenter->SelectTerminalInstantId.Subscribe([self](const int64_t& id) {
      // The id -1 clears the selection; another id changes nothing here.
      if (id == -1)
        if (auto* v = self.Get()) v->Select(false);
    }));
  Keep(rx::Watch(this, [rec] { return rec->IsActive; }).Subscribe([this](const bool& v) { SetActiveObject(v); }));
  Keep(rx::Watch(this, [rec] { return rec->IsComplete; }).Subscribe([this](const bool& v) { SetRaiseUpComplete(v); }));
  Keep(rx::Watch(this, [rec] { return rec->ProducePoint; }).Subscribe([this, rec](const int64_t& v) {
    if (!ProduceSlide) return;
    ProduceSlide->SetMaxValue(static_cast<float>(rec->ProducePointMax));
    ProduceSlide->SetValue(static_cast<float>(v));
  }));
  // Only the amount is watched; the maximum is read when the amount changes.
  Keep(rx::Watch(this, [rec] { return rec->RaiseAmount; }).Subscribe([this, rec](const int32_t& v) {
    SetRaiseUp(v, rec->RaiseAmountMax);
  }));
  if (!CrashTimerSlide) return;
  Keep(rx::Watch(this, [rec] { return rec->CrashTimer; }).Subscribe([this, rec](const int64_t& t) {
    SafeActive(CrashTimerSlide, t > 0);
    // The maximum first: a value above the old maximum would be clamped to it.
    CrashTimerSlide->SetMaxValue(static_cast<float>(rec->CrashTimerMax));
    CrashTimerSlide->SetValue(static_cast<float>(t));
    // The timer counts up, so the text shows what remains: with a maximum of 30 and t at 10, 20 is
    // divided by tickDigit.
    const float left = (CrashTimerSlide->MaxValue() - static_cast<float>(t)) / static_cast<float>(tickDigit);
    if (TimerText) TimerText->SetText(Const::STR_DIGIT_00(left));
  }));
  Keep(rx::Watch(this, [rec] { return rec->IsShowObject; }).Subscribe([this](const bool& v) { ShowObject(v); }));
  Keep(rx::Watch(this, [rec] { return rec->stateTerminal; }).Subscribe([this](const std::string& s) { UpdateState(s); }));
}

task::Task<bool> FieldDummy::SetObject(engine::GameObject* parentModel, engine::GameObject* parentUI) {
  const uint64_t gen = generation_;
  engine::Weak<FieldDummy> self(this);
  engine::Weak<engine::GameObject> modelParent(parentModel);
  if (!co_await FieldObjectView::SetObject(parentModel, parentUI)) co_return false;
  // Alive is tested first, since the members may not be read once the object is gone.
  if (!self.Alive() || !self->Current(gen) || !m_CreatureSlotData) co_return false;
  std::shared_ptr<CreatureSlotData> rec = m_CreatureSlotData;
  SafeActive(DummyNameObject, false);
  SafeActive(DeActive, !rec->IsActive);
  LoadTypePowerIcon();
  if (rec->Card.fieldType == FieldType::Creature || rec->Card.fieldType == FieldType::Core) SafeActive(Power, true);
  if (PowerCount) PowerCount->SetText(Const::STR_DIGIT_00(rec->Card.power));
  if (DummyName) DummyName->SetText(rec->DefaultCard.name);
  if (TouchToggle && m_FieldPresenter && m_FieldPresenter->GetFieldView())
    TouchToggle->SetGroup(m_FieldPresenter->GetFieldView()->SelectFieldGroup);
  Select(false);
  SetRaiseUp(rec->RaiseAmount, rec->RaiseAmountMax);
  ObjectPool* pool = ObjectPool::instance.Get();
  const std::string key = m_FieldPresenter ? m_FieldPresenter->CardModelPath(rec->Card.num) : std::string();
  if (!pool || key.empty()) {
    Debugb::Warn("[board] no model for card " + std::to_string(rec->Card.num));
    co_return false;
  }
  engine::GameObject* model = co_await pool->GetPrefab<engine::GameObject>(key, modelParent.Get());
  if (!self.Alive() || !self->Current(gen)) {
    // The pool is looked up again because it too may have gone during the wait. The model has no
    // owner yet, so it must go back here.
    if (model && ObjectPool::instance.Get()) ObjectPool::instance.Get()->PushPrefabToPool(model);
    co_return false;
  }
  if (!model) co_return false;  // the set-up ends here; the object does not follow its record
  TakeModel(model);
  for (auto* icon : BuffIcons) SafeActive(icon, false);
  // Comes after TakeModel so that updates from the record find the model in place.
  StartObservable();
  co_return true;
}
