/*
 * Ties a board object to one slot record for as long as the object shows it, then hands the model
 * and itself back to the pool. Init and RemoveObject bracket that span: both raise generation_ and
 * end the subscriptions gathered through Keep. Coroutines note the generation before they wait and
 * compare it afterwards, so work begun for an earlier record can tell that it is stale.
 */
#include "client/board/lane/field_object_view.h"

#include "client/board/presenter/match_services.h"
#include "client/framework/assets/object_pool.h"
#include "client/rules/board/slot_data.h"
#include "platform/task/waits.h"

void FieldObjectView::Init(FieldPresenter* presenter, std::shared_ptr<SlotData> slot) {
  // Raised before the record changes: a set-up begun at generation 4 finds 5 when it resumes, and
  // Current(4) is false.
  ++generation_;
  Disposable();
  m_FieldPresenter = presenter;
  m_SlotData = std::move(slot);
  if (CrashTimerSlide) SafeActive(CrashTimerSlide, false);
  SafeActive(Token, false);
  SafeActive(FoodToken, false);
}

void FieldObjectView::ShowObject(bool isShow) { SafeActive(GameObjectUI, isShow); }

void FieldObjectView::SetActiveLockCover(bool isShow) { SafeActive(SlotLockCover, isShow); }

void FieldObjectView::Set(engine::GameObject* parentModel, engine::GameObject* parentUI) {
  if (!m_SlotData) return;
  SetObject(parentModel, parentUI).Forget();
}

int64_t FieldObjectView::GetFieldObjectId() const { return m_SlotData ? m_SlotData->InstantId : -1; }

void FieldObjectView::SetGuide(StateSelectDevice state, std::function<void(SlotData*)> callback) {
  if (!m_SlotData) return;
  const FieldType f = m_SlotData->Card.fieldType;
  const bool match = (state == StateSelectDevice::Element && f == FieldType::Element) ||
                     (state == StateSelectDevice::Food && f == FieldType::Food) ||
                     (state == StateSelectDevice::Tool && f == FieldType::Tool);
  // A state that does not match the card's type hides the button, so passing another state also
  // takes the guide away.
  SafeActive(GuideButton, match);
  guideAction = std::move(callback);
}

void FieldObjectView::Disposable() {
  // The handles are moved out first, so a dispose action that calls Keep or Disposable does not
  // change the vector being walked.
  auto list = std::move(disposableList);
  disposableList.clear();
  for (auto& d : list) d.Dispose();
}

void FieldObjectView::TakeModel(engine::GameObject* model) {
  m_Model = model;
  m_CreatureView = nullptr;
  if (!model) return;
  // The first component that also implements CreatureViewLink wins; without one the link stays
  // null, so callers must test it.
  for (auto* c : model->GetComponents<engine::Component>())
    if (auto* view = dynamic_cast<CreatureViewLink*>(c)) {
      m_CreatureView = view;
      break;
    }
}

void FieldObjectView::RemoveObject() {
  ++generation_;
  Disposable();
  ObjectPool* pool = ObjectPool::instance.Get();
  if (m_Model) {
    if (pool)
      pool->PushPrefabToPool(m_Model);
    else
      engine::GameObject::Destroy(m_Model);
  }
  m_Model = nullptr;
  m_CreatureView = nullptr;
  m_SlotData.reset();
  // The owner goes last, once the model and record are let go, because a pooled object may be
  // handed out again.
  if (pool)
    pool->PushPrefabToPool(Owner());
  else
    Owner()->SetActive(false);
}

void FieldObjectView::RepositionObject(engine::GameObject* /*parentUI*/, engine::GameObject* parentObject) {
  if (!m_Model || !parentObject) return;
  m_Model->SetParent(parentObject, false);
  m_Model->GetTransform().SetLocalPosition({0, 0, 0});
}

task::Task<> FieldObjectView::UseSkill(int64_t /*skillId*/, std::function<void()> /*endSkill*/) {
  co_await task::Delay(0.5, this);
}

void FieldObjectView::StartObservable() {
  if (!GuideButton) return;
  engine::Weak<FieldObjectView> self(this);
  // The callback is read at click time, so SetGuide can replace it later without connecting again.
  const auto id = GuideButton->OnClick().Connect([self] {
    FieldObjectView* v = self.Get();
    if (v && v->guideAction && v->m_SlotData) v->guideAction(v->m_SlotData.get());
  });
  // Held weakly because the button may be gone before the handle is disposed.
  engine::Weak<engine::widgets::Button> button(GuideButton);
  Keep(rx::Disposable([button, id] {
    if (auto* b = button.Get()) b->OnClick().Disconnect(id);
  }));
}

task::Task<bool> FieldObjectView::SetObject(engine::GameObject* /*parentModel*/, engine::GameObject* /*parentUI*/) {
  const uint64_t gen = generation_;
  engine::Weak<FieldObjectView> self(this);
  co_await task::Delay(0.001, this);
  // Alive is tested first, since reading the generation through a destroyed object would be
  // invalid.
  co_return self.Alive() && self->Current(gen);
}
