#include "platform/engine/world.h"

#include <algorithm>

#include "platform/engine/game_object.h"

namespace engine {

World& World::Get() {
  static World world;
  return world;
}

World::~World() = default;

void World::AddRoot(std::unique_ptr<GameObject> root) {
  roots_.push_back(std::move(root));
  RebuildRootsView();
}

std::unique_ptr<GameObject> World::TakeRoot(GameObject* root) {
  auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& p) { return p.get() == root; });
  if (it == roots_.end()) return nullptr;
  auto out = std::move(*it);
  roots_.erase(it);
  RebuildRootsView();
  return out;
}

void World::RebuildRootsView() {
  roots_view_.clear();
  for (auto& r : roots_) roots_view_.push_back(r.get());
}

size_t World::ObjectCount() const {
  size_t n = 0;
  auto count = [&](auto&& self, const GameObject* o) -> void {
    ++n;
    for (size_t i = 0; i < o->ChildCount(); ++i) self(self, o->Child(i));
  };
  for (auto& r : roots_) count(count, r.get());
  return n;
}

void World::RegisterComponent(Component* c) {
  components_.push_back(c);
  ++live_components_;
  ++unstarted_;
}

void World::UnregisterComponent(Component* c) {
  // Destruction is rare next to updates: a linear search from the back is fine, and the slot
  // is compacted at the next flush so update passes stay stable.
  for (size_t i = components_.size(); i-- > 0;)
    if (components_[i] == c) {
      components_[i] = nullptr;
      --live_components_;
      ++dead_slots_;
      return;
    }
}

// The list is only appended to during a pass (removal nulls a slot; the flush compacts it only
// when no pass runs), so an index walk up to the starting size sees each component once.
template <class F>
void World::ForEachLive(unsigned char phase_bit, F&& f) {
  ++pass_depth_;
  const size_t n = components_.size();  // snapshot: later additions wait for the next frame
  for (size_t i = 0; i < n && i < components_.size(); ++i) {
    Component* c = components_[i];
    // A component being destroyed is marked itself, so the owner's flag need not be read.
    if (c && (c->phases_ & phase_bit) && c->started_ && c->enabled_ && !c->destroying_ &&
        c->owner_->ActiveInHierarchy())
      f(c);
  }
  --pass_depth_;
}

void World::RunStart() {
  if (unstarted_ == 0) return;
  // Components that cannot start yet (inactive, disabled) stay counted and are looked at again.
  ++pass_depth_;
  size_t waiting = 0;
  const size_t n = components_.size();
  for (size_t i = 0; i < n && i < components_.size(); ++i) {
    Component* c = components_[i];
    if (!c || c->started_) continue;
    if (c->awoken_ && c->IsActiveAndEnabled()) {
      c->started_ = true;
      c->Start();
    } else if (!c->destroying_) {
      ++waiting;
    }
  }
  unstarted_ = waiting + (components_.size() > n ? components_.size() - n : 0);
  --pass_depth_;
}

void World::RunFixedUpdate() { ForEachLive(Component::kFixedPhase, [](Component* c) { c->FixedUpdate(); }); }
void World::RunUpdate() { ForEachLive(Component::kUpdatePhase, [](Component* c) { c->Update(); }); }
void World::RunLateUpdate() { ForEachLive(Component::kLatePhase, [](Component* c) { c->LateUpdate(); }); }

void World::FreeObject(GameObject* object) {
  std::unique_ptr<GameObject> owned = object->DetachFromParent();
  owned.reset();
}

void World::FlushDestroyed() {
  if (flushing_) return;
  flushing_ = true;
  // End callbacks may destroy more objects; keep going until the queue is empty.
  while (!destroy_queue_.empty()) {
    auto queue = std::move(destroy_queue_);
    destroy_queue_.clear();
    for (Handle h : queue) {
      Object* o = Object::Resolve(h);
      if (!o) continue;
      if (auto* go = dynamic_cast<GameObject*>(o)) {
        go->Teardown();
        if (Object::Resolve(h)) FreeObject(go);
      } else if (auto* c = dynamic_cast<Component*>(o)) {
        GameObject* owner = c->owner_;
        if (owner && owner->torn_down_) continue;  // freed with its object
        c->RunDestroy();
        if (!Object::Resolve(h) || !owner) continue;
        auto& list = owner->components_;
        auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
        if (it != list.end()) {
          UnregisterComponent(c);
          list.erase(it);
        }
      }
    }
  }
  if (dead_slots_ > 0 && pass_depth_ == 0) {
    components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
    dead_slots_ = 0;
  }
  flushing_ = false;
}

namespace {
// End callbacks that make a new root each time would never let a clear finish.
constexpr int kMaxClearRounds = 16;
}  // namespace

void World::DestroySceneObjects() {
  for (int round = 0; round < kMaxClearRounds; ++round) {
    bool any = false;
    for (GameObject* root : std::vector<GameObject*>(roots_view_))
      if (!root->SurvivesSceneLoad() && !root->IsDestroying()) {
        GameObject::Destroy(root);
        any = true;
      }
    if (flushing_) break;  // inside a flush, the running flush frees them
    FlushDestroyed();
    if (!any) break;
  }
}

void World::Clear() {
  for (int round = 0; round < kMaxClearRounds; ++round) {
    bool any = false;
    for (GameObject* root : std::vector<GameObject*>(roots_view_))
      if (!root->IsDestroying()) {
        GameObject::Destroy(root);
        any = true;
      }
    if (flushing_) break;
    FlushDestroyed();
    if (!any) break;
  }
}

}  // namespace engine
