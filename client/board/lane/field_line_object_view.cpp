/*
 * Matches a lane's server and firewall objects to their records although the objects arrive later.
 * An add stores an entry with a fresh ticket and starts a load, and the finished load finds its
 * entry by that ticket or removes its object. The position in firewalls_ is the stage, so a
 * removal shifts the later entries and RepositionDummy moves their objects to the matching
 * anchors. The lookups read the same entries. The derived views change the dummy class and the way
 * guides and arrows are shown.
 */
#include "client/board/lane/field_line_object_view.h"

#include <algorithm>

#include "client/board/lane/field_line_ui_view.h"
#include "client/board/lane/field_object_view.h"
#include "client/data/debugb.h"
#include "client/framework/assets/object_pool.h"
#include "client/rules/board/slot_data.h"
#include "client/data/const.h"
#include "client/rules/const_match.h"

namespace {
bool IsServerKind(FieldType f) {
  return f == FieldType::Core || f == FieldType::Trap || f == FieldType::Treasure || f == FieldType::ActiveTrap;
}
template <class T>
T At(const std::vector<T>& list, int index) {
  // An index out of range, negative ones included, gives T{}, which is null for the pointer lists
  // used here, so callers can pass an index unchecked.
  return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)] : T{};
}
}  // namespace

// LoadDummy also builds the prefab's path from this name.
std::string FieldLineObjectView::DummyClass(RacesType race) const {
  return race == RacesType::Demon ? "EnterpriseFieldDummy" : "RunnerFieldDummy";
}

FieldObjectView* FieldLineObjectView::Server() const { return server_.object; }

std::vector<FieldObjectView*> FieldLineObjectView::Firewalls() const {
  std::vector<FieldObjectView*> out;
  for (const auto& e : firewalls_) out.push_back(e.object);
  return out;
}

void FieldLineObjectView::Drop(FieldObjectView* object) {
  if (object) object->RemoveObject();
}

// The class name and record are taken by value so that the coroutine holds its own copies across
// the wait.
task::Task<FieldObjectView*> FieldLineObjectView::LoadDummy(std::string cls, std::shared_ptr<CreatureSlotData> record,
                                                           engine::GameObject* parentUI, engine::GameObject* parentModel) {
  ObjectPool* pool = ObjectPool::instance.Get();
  if (!pool) {
    Debugb::Warn("[board] no object pool for " + cls);
    co_return nullptr;
  }
  engine::Weak<FieldLineObjectView> self(this);
  engine::Weak<engine::GameObject> ui(parentUI), model(parentModel);
  const std::string key = std::string(Const::FIELD_MODEL_PATH) + cls + ".prefab";
  engine::GameObject* instance = co_await pool->GetPrefab<engine::GameObject>(key, parentUI);
  if (!instance) co_return nullptr;
  FieldObjectView* object = instance->GetComponent<FieldObjectView>();
  // The instance also goes back when the prefab carries no FieldObjectView, as nothing could drive
  // it.
  if (!self.Alive() || !object) {
    if (ObjectPool* p = ObjectPool::instance.Get()) p->PushPrefabToPool(instance);
    co_return nullptr;
  }
  // Init comes before Set because it binds the record that the set-up reads.
  object->Init(presenter_, record);
  object->Set(model.Get(), ui.Get());
  co_return object;
}

void FieldLineObjectView::AddServer(RacesType race, const std::shared_ptr<CreatureSlotData>& record) {
  if (!record || !LineUIView) return;
  // A ticket without an object means a load is still pending; it has to be superseded as well.
  if (server_.object || server_.ticket) RemoveServer();
  server_ = Entry{record, nullptr, nextTicket_++};
  LoadServer(DummyClass(race), record, server_.ticket).Forget();
}

task::Task<> FieldLineObjectView::LoadServer(std::string cls, std::shared_ptr<CreatureSlotData> record, uint64_t ticket) {
  engine::Weak<FieldLineObjectView> self(this);
  FieldObjectView* object = co_await LoadDummy(std::move(cls), record, LineUIView->ServerUIPlace, ServerModelPlace);
  if (!object) co_return;
  // If ticket 5 is loading when a new server takes ticket 6, the load of 5 ends here, sees 6 and
  // gives up its object.
  if (!self.Alive() || server_.ticket != ticket) {
    object->RemoveObject();  // removed or replaced while it loaded
    co_return;
  }
  server_.object = object;
}

void FieldLineObjectView::AddFirewall(RacesType race, const std::shared_ptr<CreatureSlotData>& record) {
  if (!record || !LineUIView) return;
  // The new firewall goes to the end: with two present it takes place 2, which needs both a model
  // anchor and a UI anchor.
  const size_t place = firewalls_.size();
  if (static_cast<int>(place) >= Const::MAX_FIREWALL || place >= FirewallModelPlaces.size() ||
      place >= LineUIView->FirewallUIPlaces.size()) {
    Debugb::Warn("[board] lane " + std::to_string(record->LineIndex) + " has no place for another firewall");
    return;
  }
  firewalls_.push_back(Entry{record, nullptr, nextTicket_++});
  LoadFirewall(DummyClass(race), record, firewalls_.back().ticket, place).Forget();
}

task::Task<> FieldLineObjectView::LoadFirewall(std::string cls, std::shared_ptr<CreatureSlotData> record, uint64_t ticket,
                                               size_t place) {
  engine::Weak<FieldLineObjectView> self(this);
  FieldObjectView* object =
      co_await LoadDummy(std::move(cls), record, LineUIView->FirewallUIPlaces[place], FirewallModelPlaces[place]);
  // A failed load leaves its entry in the list, so the stage stays taken and lookups give null for
  // it.
  if (!object) co_return;
  if (!self.Alive()) {
    object->RemoveObject();
    co_return;
  }
  // The ticket is searched for because the place may have changed. An entry reserved at place 2 is
  // found at 1 if the one at 0 was removed during the load.
  auto it = std::find_if(firewalls_.begin(), firewalls_.end(), [ticket](const Entry& e) { return e.ticket == ticket; });
  if (it == firewalls_.end()) {
    object->RemoveObject();  // its creature left the lane while it loaded
    co_return;
  }
  it->object = object;
  // Entries ahead of it may have left meanwhile: its anchors follow its place in the list.
  if (static_cast<size_t>(it - firewalls_.begin()) != place) RepositionDummy();
  // Sent once the entry holds the object, so a subscriber that asks for Firewalls finds it there.
  firewallAdded_.OnNext(object);
}

FieldObjectView* FieldLineObjectView::GetFieldView(int64_t instantId, int stageIndex) const {
  // The server is recognised by id alone and its stage is ignored. A firewall must match both: id
  // 42 at stage 1 is found with (42, 1), while (42, 0) gives null.
  if (server_.object && server_.object->GetFieldObjectId() == instantId) return server_.object;
  FieldObjectView* object = At(Firewalls(), stageIndex);
  // A packet's stage names an object only together with its id.
  if (object && object->GetFieldObjectId() != instantId) return nullptr;
  return object;
}

SlotData* FieldLineObjectView::GetFieldSlotData(int64_t instantId, int stageIndex) const {
  FieldObjectView* view = GetFieldView(instantId, stageIndex);
  return view ? view->GetSlotData() : nullptr;
}

// AccessPlace is indexed directly, without the shift of 2 that the firewall lists need.
engine::GameObject* FieldLineObjectView::GetTargetPlace(int accessIndex) const { return At(AccessPlace, accessIndex); }

engine::GameObject* FieldLineObjectView::GetModelPlace(const CreatureSlotData* target) const {
  // No target stands for the server's place.
  if (!target) return ServerModelPlace;
  return At(FirewallModelPlaces, target->StageIndex);
}

// Access index 1 is the server and firewalls start at 2, so 2 gives the first firewall place and 4
// the third.
engine::GameObject* FieldLineObjectView::GetCreatureModelPlace(int accessIndex) const {
  if (accessIndex < 2) return nullptr;
  return At(FirewallModelPlaces, accessIndex - 2);
}

engine::GameObject* FieldLineObjectView::GetTargetUIPlace(int accessIndex) const {
  if (accessIndex < 1 || !LineUIView) return nullptr;
  if (accessIndex == 1) return LineUIView->ServerUIPlace;
  return At(LineUIView->FirewallUIPlaces, accessIndex - 2);
}

FieldObjectView* FieldLineObjectView::GetTargetView(int accessIndex) const {
  if (accessIndex < 1) return nullptr;
  if (accessIndex == 1) return server_.object;
  return At(Firewalls(), accessIndex - 2);
}

void FieldLineObjectView::UnSelectObject() {
  if (server_.object) server_.object->Select(false);
  for (auto& e : firewalls_)
    if (e.object) e.object->Select(false);
}

void FieldLineObjectView::RemoveServer() {
  FieldObjectView* object = server_.object;
  // Clearing the entry sets its ticket to 0. Tickets start at 1, so a pending load no longer
  // matches and drops its object.
  server_ = Entry{};
  Drop(object);
}

void FieldLineObjectView::RemoveFirewall(const CreatureSlotData& record) {
  // Compares the record's address, so another record with equal contents does not match.
  auto it = std::find_if(firewalls_.begin(), firewalls_.end(), [&](const Entry& e) { return e.record.get() == &record; });
  if (it == firewalls_.end()) return;
  FieldObjectView* object = it->object;
  firewalls_.erase(it);
  if (object) {
    // Sent before Drop, while the object is still set up. An entry that was still loading sends
    // nothing, as its arrival was never announced.
    firewallRemoved_.OnNext(object);
    Drop(object);
  }
  // Needed even when the removed entry had no object, since the later ones have moved down a
  // stage.
  RepositionDummy();
}

void FieldLineObjectView::RepositionDummy() {
  if (!LineUIView) return;
  for (size_t j = 0; j < firewalls_.size(); ++j) {
    FieldObjectView* object = firewalls_[j].object;
    // A pending entry is skipped; LoadFirewall places it when it arrives.
    if (!object || j >= LineUIView->FirewallUIPlaces.size() || j >= FirewallModelPlaces.size()) continue;
    engine::GameObject* ui = LineUIView->FirewallUIPlaces[j];
    object->Owner()->SetParent(ui, false);
    object->RepositionObject(ui, FirewallModelPlaces[j]);
    auto& t = object->Owner()->GetTransform();
    // Zero offsets keep the object from carrying over a displacement from its former anchor.
    if (t.IsRect()) t.SetOffsets({0, 0}, {0, 0});
  }
}

void FieldLineObjectView::SelectGuides(FieldType type) {
  if (!LineUIView) return;
  SafeActive(LineUIView->ServerGuide, IsServerKind(type));
  for (auto* g : LineUIView->FirewallGuide) SafeActive(g, false);
  // The count is also the index of the first free place, and pending entries count as taken. With
  // one firewall the guide at index 1 lights up; a full or locked lane shows none.
  const int n = FirewallCount();
  if (n < Const::MAX_FIREWALL && !LineUIView->IsLockShown() && type == FieldType::Creature)
    SafeActive(At(LineUIView->FirewallGuide, n), true);
}

void TowerFieldLineObjectView::SetUIView(FieldLineUIView* view) {
  // The base call comes first because the two calls after it work on LineUIView.
  FieldLineObjectView::SetUIView(view);
  SelectGuide(FieldType::None);
  ShowRunnerGuide(false);
}

void TowerFieldLineObjectView::ShowRunnerGuide(bool isShow) {
  if (LineUIView) SafeActive(LineUIView->LineArrow, isShow);
}

void RunnerFieldLineView::Init(FieldPresenter* presenter) {
  FieldLineObjectView::Init(presenter);
  ShowRunnerGuide(false);
}

// Uses this view's own arrow, so it works before a UI view is set.
void RunnerFieldLineView::ShowRunnerGuide(bool isShow) { SafeActive(lineArrow, isShow); }

void EnterpriseFieldLineView::SelectGuide(FieldType type) {
  // None hides the line box, and SelectGuides then turns the server and firewall guides off too.
  if (LineUIView) LineUIView->ShowLineBox(type != FieldType::None, type != FieldType::None);
  SelectGuides(type);
}
