/*
 * Shows a Demon object to the Runner as a cover or as its real model, depending on the record's
 * IsActive. SetObject runs the base set-up, hides the model and loads the cover; ShowObject and
 * SetActiveObject then swap the two, so at most one of them is switched on. The cover belongs to
 * this class, which moves it along with the model and destroys it on removal.
 */
#include "client/board/lane/runner_field_dummy.h"

#include "client/board/lane/press_trigger.h"
#include "client/board/presenter/field_presenter.h"
#include "client/data/debugb.h"
#include "client/framework/UI/effect_components.h"
#include "client/framework/assets/object_pool.h"
#include "client/rules/board/slot_data.h"
#include "platform/rx/watch.h"

// The three-way split of treasure, core and traps shares one cover, so the cover does not tell
// them apart; the remaining types get the dice cover.
CoverType RunnerFieldDummy::CoverFor(FieldType type) {
  switch (type) {
    case FieldType::Treasure:
    case FieldType::Core:
    case FieldType::Trap:
    case FieldType::ActiveTrap: return CoverType::Treasure;
    default: return CoverType::Dice;
  }
}

void RunnerFieldDummy::ShowObject(bool isShow) {
  FieldDummy::ShowObject(isShow);
  const bool active = m_CreatureSlotData && m_CreatureSlotData->IsActive;
  if (isShow) {
    SafeActive(m_Model, active);
    SafeActive(m_ModelCover, !active);
    if (active && m_CreatureView) m_CreatureView->SetAnimation(StateCreature::Act_Idle);
  } else {
    // Both are switched off whatever the record says, so hiding also works when the record is
    // missing.
    SafeActive(m_Model, false);
    SafeActive(m_ModelCover, false);
  }
}

bool RunnerFieldDummy::Select(bool isSelect) {
  const bool result = FieldDummy::Select(isSelect);
  SafeActive(SelectedImage, result);
  return result;
}

void RunnerFieldDummy::RemoveObject() {
  // The cover is the opponent's and is not pooled.
  if (m_ModelCover) engine::GameObject::Destroy(m_ModelCover);
  // Cleared before the base removal, so that later calls on this object find no pointer to the
  // destroyed cover.
  m_ModelCover = nullptr;
  m_CoverView = nullptr;
  FieldDummy::RemoveObject();
}

void RunnerFieldDummy::RepositionObject(engine::GameObject* parentUI, engine::GameObject* parentObject) {
  FieldDummy::RepositionObject(parentUI, parentObject);
  if (m_ModelCover && parentObject) {
    m_ModelCover->SetParent(parentObject, false);
    m_ModelCover->GetTransform().SetLocalPosition({0, 0, 0});
  }
}

void RunnerFieldDummy::StartObservable() {
  FieldDummy::StartObservable();
  // The handlers share ownership of the record, so it outlives them even if the view drops its own
  // reference first.
  std::shared_ptr<CreatureSlotData> rec = m_CreatureSlotData;
  if (TouchBox) {
    Keep(OnPress(TouchBox->Owner(), PressKind::Down, [this] {
      if (m_FieldPresenter) m_FieldPresenter->ActionHideSelectCardInfo();
    }));
    Keep(OnPress(TouchBox->Owner(), PressKind::LongPress, [this, rec] {
      // IsActive is read when the press happens: a covered card reveals nothing, and one activated
      // after this connection opens its details.
      if (rec && rec->IsActive && m_FieldPresenter) m_FieldPresenter->ActionSelectCardShow(rec->Card, rec->LineIndex, false);
    }));
  }
  if (rec)
    Keep(rx::Watch(this, [rec] { return rec->Power; }).Subscribe([this](const int32_t& v) {
      if (PowerCount) PowerCount->SetText(std::to_string(v));
    }));
  ShowSubMenu(false);
}

task::Task<bool> RunnerFieldDummy::SetObject(engine::GameObject* parentModel, engine::GameObject* parentUI) {
  const uint64_t gen = generation_;
  engine::Weak<RunnerFieldDummy> self(this);
  // The parent may be destroyed while the base set-up waits, so it is held weakly and looked up
  // again for the cover.
  engine::Weak<engine::GameObject> modelParent(parentModel);
  if (!co_await FieldDummy::SetObject(parentModel, parentUI)) co_return false;
  if (!self.Alive() || !self->Current(gen) || !m_CreatureSlotData) co_return false;
  SafeActive(m_Model, false);
  SafeActive(DummyNameObject, false);
  LoadPowerIcon("ingame_runner_slot_element_" + m_CreatureSlotData->PowerType);
  // The icon is prepared here but stays hidden until SetActiveObject shows it.
  SafeActive(Power, false);
  MatchPresenterLink* manager = m_FieldPresenter ? m_FieldPresenter->Manager() : nullptr;
  const std::string key = manager ? manager->CardCoverPath(CoverFor(m_CreatureSlotData->Card.fieldType)) : std::string();
  ObjectPool* pool = ObjectPool::instance.Get();
  if (key.empty() || !pool) {
    Debugb::Warn("[board] no cover for the opponent's object");
    co_return false;
  }
  engine::GameObject* cover = co_await pool->GetPrefab<engine::GameObject>(key, modelParent.Get());
  // The load may finish after Init or RemoveObject has run. The late cover was not stored anywhere
  // yet, so it is destroyed here or it would remain in the scene.
  if (!self.Alive() || !self->Current(gen)) {
    if (cover) engine::GameObject::Destroy(cover);
    co_return false;
  }
  if (!cover) co_return false;
  m_ModelCover = cover;
  m_CoverView = nullptr;
  for (auto* c : cover->GetComponents<engine::Component>())
    if (auto* v = dynamic_cast<CreatureViewLink*>(c)) {
      m_CoverView = v;
      break;
    }
  const bool active = m_CreatureSlotData->IsActive;
  // ShowObject may have run while the cover was loading and found none to switch, so the current
  // visibility is applied now.
  SafeActive(m_ModelCover, !active && IsShown(GameObjectUI));
  if (m_CoverView) m_CoverView->SetAnimation(StateCreature::NoAct_Idle);
  co_return true;
}

void RunnerFieldDummy::SetActiveObject(bool isActive) {
  FieldDummy::SetActiveObject(isActive);
  SafeActive(Cost, false);
  if (m_ModelCover) SafeActive(m_ModelCover, !isActive);
  if (m_Model) {
    SafeActive(m_Model, isActive);
    if (m_CreatureView) m_CreatureView->SetAnimation(StateCreature::Active);
  }
  if (m_CreatureSlotData) {
    const FieldType f = m_CreatureSlotData->Card.fieldType;
    // Power is shown for creatures and cores; for other types the icon keeps the hidden state
    // SetObject gave it.
    if (f == FieldType::Creature || f == FieldType::Core) SafeActive(Power, isActive);
  }
}

void RunnerFieldDummy::SetRaiseUp(int count, int /*max*/) {
  if (!RaiseUpSlider) return;
  // A count of 0 hides the slider but still reaches RunnerSet, so no old value is left in it.
  SafeActive(RaiseUpSlider, count > 0);
  RaiseUpSlider->RunnerSet(count);
}
