/*
 * Keeps the Runner's devices as an ordered list of entries and shows each one's object on the
 * place with the same index. Add reserves an entry and starts the load, Loaded attaches or drops
 * the result, Remove plays the dissolve, and Finish erases the entry and moves the rest along.
 * Entries are found again by id after a wait, since the list may have shifted meanwhile. Element
 * cards bypass the list and go to the element panel. Init must come first, because it supplies the
 * board link handed to the loaded objects.
 */
#include "client/board/slot/slot_view.h"

#include "client/board/hand/press_touch.h"
#include "client/board/slot/element_view.h"
#include "client/board/slot/slot_dummy.h"
#include "client/framework/UI/pointer_trigger.h"
#include "client/framework/assets/g_resource_manager.h"
#include "client/framework/assets/object_pool.h"
#include "client/rules/board/slot_data.h"
#include "platform/engine/game_object.h"
#include "platform/tween/curves.h"
#include "platform/tween/stream.h"

void SlotView::Init(SlotBoardLink* manager, bool canOpenElements) {
  m_manager = manager;
  ElementView* elements = ElementView_.Get();
  if (elements) elements->Init(manager, canOpenElements);
  // A missing place still adds a zero vector, so the indexes keep matching SlotPlaces.
  for (auto& p : SlotPlaces) originPosX.push_back(p ? p->GetTransform().WorldPosition() : engine::Vec3{});
  if (!elements) return;
  if (elements->Btn_ShowDetail) OnClick(elements->Btn_ShowDetail->Owner(), this, [this] { ShowDetail(); });
  if (elements->Btn_HideDetail) OnClick(elements->Btn_HideDetail->Owner(), this, [this] { HideDetail(); });
  if (elements->Touch_Show) OnClick(elements->Touch_Show->Owner(), this, [this] { ShowDetail(); });
  for (auto& w : elements->Slots) {
    SlotDummy* slot = w.Get();
    if (!slot || !slot->TouchBox) continue;
    engine::Weak<SlotDummy> weakSlot(slot);
    PressTouch::BtnObservable(
        slot->TouchBox->Owner(), [this] { HideDetail(); },
        [this, weakSlot] {
          // An emptied element slot keeps its last record: only a filled one opens its card.
          SlotDummy* s = weakSlot.Get();
          auto* device = s ? dynamic_cast<DeviceSlotData*>(s->m_SlotData.get()) : nullptr;
          if (s && s->m_SlotData && (!device || device->IsSet) && m_manager)
            m_manager->ActionSelectCardShow(s->m_SlotData->Card, 4, true);
        },
        nullptr, this);
  }
}

// The pointer leads into entries_, so it holds only until an entry is added or erased.
SlotView::Entry* SlotView::Find(uint64_t id) {
  for (auto& e : entries_)
    if (e.id == id) return &e;
  return nullptr;
}

std::vector<SlotDummy*> SlotView::Slots() const {
  std::vector<SlotDummy*> out;
  for (auto& e : entries_)
    if (auto* o = e.object.Get()) out.push_back(o);
  return out;
}

void SlotView::Add(RacesType type, std::shared_ptr<DeviceSlotData> deviceData) {
  if (!deviceData) return;
  if (deviceData->Card.fieldType == FieldType::Element) {
    if (ElementView_) ElementView_->AddElement(deviceData);
    return;
  }
  // The place is reserved now, so adds and removes that overlap a load keep strip order.
  const uint64_t id = nextId_++;
  entries_.push_back({deviceData, {}, false, id});
  const size_t index = entries_.size() - 1;
  // With three places, a fourth entry has index 3 and loads under the strip itself.
  engine::GameObject* place = index < SlotPlaces.size() ? SlotPlaces[index].Get() : Owner();
  const bool demon = type == RacesType::Demon;
  std::string key = std::string("InGame/FieldObject/") + (demon ? "EnterpriseSlotDummy" : "RunnerSlotDummy") + ".prefab";
  [](engine::Weak<SlotView> self, std::string k, engine::GameObject* parent, uint64_t entry) -> task::Task<> {
    SlotView* view = self.Get();
    if (!view) co_return;
    SlotDummy* object = co_await view->LoadDummy(std::move(k), parent);
    // If the strip is destroyed during the load, nothing else will take the new object, so it is
    // destroyed here.
    if (auto* v = self.Get()) v->Loaded(entry, object);
    else if (object) engine::GameObject::Destroy(object->Owner());
  }(engine::Weak<SlotView>(this), std::move(key), place, id)
                                                                     .Forget();
}

task::Task<SlotDummy*> SlotView::LoadDummy(std::string key, engine::GameObject* parent) {
  if (ObjectPool* pool = ObjectPool::instance.Get()) co_return co_await pool->GetPrefab<SlotDummy>(std::move(key), parent);
  co_return co_await GResourceManager::LoadPrefab<SlotDummy>(std::move(key), parent);
}

void SlotView::Loaded(uint64_t id, SlotDummy* object) {
  Entry* e = Find(id);
  if (!object) {
    if (e) Finish(id);  // nothing to show: the place is given up
    return;
  }
  if (!e || e->removing) {
    // Removed while it loaded: the result is not shown.
    object->RemoveObject();
    if (e) Finish(id);
    return;
  }
  e->object = object;
  object->Init(m_manager, e->data);
  object->SetObject().Forget();
  // The index is looked up now rather than kept from Add: if the first of three devices leaves
  // while the third loads, the third belongs at index 1, not 2.
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].id == id) Place(i);
}

void SlotView::Place(size_t index) {
  SlotDummy* o = entries_[index].object.Get();
  if (!o) return;
  const bool hasPlace = index < SlotPlaces.size() && SlotPlaces[index];
  // A device equipped while all places are taken by one that still dissolves waits unseen.
  if (hasPlace) {
    o->Owner()->SetParent(SlotPlaces[index].Get(), false);
    engine::Transform& t = o->GetTransform();
    if (t.IsRect()) t.SetOffsets({0, 0}, {0, 0});
  }
  o->Owner()->SetActive(hasPlace);
}

// Erasing the entry is what frees its place, so callers must not use their Entry pointer
// afterwards.
void SlotView::Finish(uint64_t id) {
  std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
  RepositionDummy();
}

void SlotView::Remove(RacesType, const std::shared_ptr<DeviceSlotData>& deviceData) {
  if (!deviceData) return;
  if (deviceData->Card.fieldType == FieldType::Element) {
    if (ElementView_) ElementView_->RemoveElement(deviceData);
    return;
  }
  Entry* e = nullptr;
  for (auto& x : entries_)
    if (!x.removing && x.data && x.data->InstantId == deviceData->InstantId) {
      e = &x;
      break;
    }
  if (!e) return;
  // The entry stays listed until the dissolve ends, which keeps the other devices from moving onto
  // its place too early.
  e->removing = true;
  SlotDummy* object = e->object.Get();
  if (!object) return;  // still loading: dropped when the load completes
  const uint64_t id = e->id;
  engine::Weak<SlotView> self(this);
  engine::Weak<SlotDummy> weakObject(object);
  // Both references are weak because the strip or the object may be gone when the effect ends. The
  // object is removed first, then the entry, and the others close the gap.
  object->PlayDissolve([self, weakObject, id] {
          if (auto* o = weakObject.Get()) o->RemoveObject();
          if (auto* v = self.Get()) v->Finish(id);
        })
      .Forget();
}

void SlotView::RepositionDummy() {
  for (size_t i = 0; i < entries_.size(); ++i) Place(i);
}

void SlotView::ShowDetail() {
  ElementView* e = ElementView_.Get();
  // Acting only on a real change keeps the shifts paired: one move left on opening, one move right
  // on closing.
  if (!e || e->IsShowDetail()) return;
  e->ShowDetail(true);
  MoveHolder(true);
}

void SlotView::HideDetail() {
  ElementView* e = ElementView_.Get();
  if (!e || !e->IsShowDetail()) return;
  e->ShowDetail(false);
  MoveHolder(false);
}

void SlotView::MoveHolder(bool isShow) {
  const engine::Vec3 dir{isShow ? -1.f : 1.f, 0, 0};
  for (auto& p : SlotPlaces) {
    if (!p) continue;
    engine::Weak<engine::GameObject> place = p;
    const engine::Vec3 from = p->GetTransform().LocalPosition();
    // With sizeX 130, a place at x 200 heads for 70 when the panel opens; halfway, at e = 0.5, it
    // stands at 135.
    const engine::Vec3 to = from + dir * sizeX;
    tween::Tween(0.3f, 0, 1, tween::Curve::Linear, p.Get()).Subscribe([place, from, to](const float& e) {
      if (auto* o = place.Get()) o->GetTransform().SetLocalPosition(from + (to - from) * e);
    });
  }
}

void SlotView::DeviceGuide(StateSelectDevice state, std::function<void(const std::shared_ptr<SlotData>&)> action) {
  ElementView* elements = ElementView_.Get();
  // Element slots sit in the panel, so it is opened before they are offered as targets.
  if (state == StateSelectDevice::Element && elements) {
    ShowDetail();
    elements->SkillHideTouch(false);
  }
  if (elements)
    for (auto& w : elements->Slots)
      if (SlotDummy* s = w.Get(); s && s->Power && s->Power->Owner()->ActiveSelf()) s->SetGuide(state, action);
  for (SlotDummy* s : Slots()) s->SetGuide(state, action);
}

void SlotView::SelectSlot(int64_t id) {
  for (SlotDummy* s : Slots()) {
    // An id of -1 deselects every loaded slot; another id selects its match and leaves the rest as
    // they were.
    if (id == -1) s->Select(false);
    else if (s->m_SlotData && s->m_SlotData->InstantId == id) s->Select(true);
  }
}

void SlotView::SetLockCover(bool locked) {
  for (SlotDummy* s : Slots()) s->SetActiveLockCover(locked);
}

engine::GameObject* SlotView::GetNextSlotPlace() const {
  // Entries still loading or dissolving count as taken, so the result is null once there are as
  // many entries as places.
  return entries_.size() < SlotPlaces.size() ? SlotPlaces[entries_.size()].Get() : nullptr;
}

engine::GameObject* SlotView::GetSlotPlace(int64_t cardId, bool isInstanceID) const {
  // Entries beyond the last place are not searched, since they have no place to return.
  for (size_t i = 0; i < entries_.size() && i < SlotPlaces.size(); ++i) {
    const auto& d = entries_[i].data;
    if (d && (isInstanceID ? d->InstantId : d->Card.num) == cardId) return SlotPlaces[i].Get();
  }
  return nullptr;
}

engine::GameObject* SlotView::GetElementPlace(ElementType elementType) const {
  ElementView* e = ElementView_.Get();
  // The enum value serves directly as the index, so the panel's slots must stay in the enum's
  // order.
  const int i = static_cast<int>(elementType);
  if (!e || i < 0 || i >= static_cast<int>(e->Slots.size()) || !e->Slots[i]) return nullptr;
  return e->Slots[i]->Owner();
}

engine::GameObject* SlotView::GetElementPlaceById(int64_t id) const {
  ElementView* e = ElementView_.Get();
  if (!e) return nullptr;
  for (auto& w : e->Slots)
    if (SlotDummy* s = w.Get(); s && s->m_SlotData && s->m_SlotData->InstantId == id) return s->Owner();
  return nullptr;
}
