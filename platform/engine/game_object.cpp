#include "platform/engine/game_object.h"

#include <algorithm>

#include "platform/engine/lifetime.h"
#include "platform/log/log.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() {
  // Children and components are freed here, after Teardown ran their end callbacks.
  for (auto& c : components_) World::Get().UnregisterComponent(c.get());
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
  auto object = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
  GameObject* raw = object.get();
  if (parent) {
    raw->parent_ = parent;
    raw->active_in_hierarchy_ = parent->active_in_hierarchy_;
    raw->destroying_ = parent->destroying_;  // made under a dying object: dies with it
    if (parent->transform_.IsRect()) raw->transform_.SetIsRect(true);
    parent->children_.push_back(std::move(object));
    parent->MarkLayoutChanged();
  } else {
    World::Get().AddRoot(std::move(object));
  }
  return raw;
}

void GameObject::Destroy(GameObject* object) {
  if (!object || object->destroying_) return;
  object->MarkDestroying();
  if (object->parent_) object->parent_->MarkLayoutChanged();
  World::Get().QueueDestroy(object->GetHandle());
}

void GameObject::MarkDestroying() {
  destroying_ = true;
  for (auto& c : components_) c->destroying_ = true;
  for (auto& child : children_) child->MarkDestroying();
}

std::vector<Weak<GameObject>> GameObject::ChildHandles() const {
  std::vector<Weak<GameObject>> out;
  out.reserve(children_.size());
  for (auto& c : children_) out.emplace_back(c.get());
  return out;
}

// Nothing is freed while a teardown runs (the flush frees an object only after its teardown
// returned), so the handles below stay valid unless a child moved away; children created or
// moved in by the callbacks are picked up by the next round.
void GameObject::TeardownChildren() {
  for (;;) {
    std::vector<Weak<GameObject>> pending;
    for (auto& c : children_)
      if (!c->torn_down_) pending.emplace_back(c.get());
    if (pending.empty()) return;
    for (auto& w : pending)
      if (GameObject* c = w.Get(); c && c->parent_ == this) c->Teardown();
  }
}

void GameObject::Teardown() {
  if (torn_down_) return;
  torn_down_ = true;
  destroying_ = true;
  for (auto& c : components_) c->destroying_ = true;
  TeardownChildren();
  std::vector<Weak<Component>> components;
  components.reserve(components_.size());
  for (auto& c : components_) components.emplace_back(c.get());
  for (auto it = components.rbegin(); it != components.rend(); ++it)
    if (Component* c = it->Get()) c->RunDestroy();
  // Work owned by the object itself ends here, after its components'.
  Lifetime::EndOwnedBy(*this);
  // Callbacks may register further callbacks; run until none are left.
  while (!on_destroyed_.empty()) {
    auto callbacks = std::move(on_destroyed_);
    on_destroyed_.clear();
    for (auto& fn : callbacks) fn();
  }
  TeardownChildren();  // children the end callbacks made
}

void GameObject::MarkLayoutChanged() {
  for (GameObject* o = this; o; o = o->parent_) ++o->layout_version_;
}

void GameObject::OnDestroyed(std::function<void()> fn) {
  if (!fn) return;
  if (torn_down_) {
    fn();
    return;
  }
  on_destroyed_.push_back(std::move(fn));
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->owner_ = this;
  if (destroying_) c->destroying_ = true;
  components_.push_back(std::move(component));
  World::Get().RegisterComponent(c);
  MarkLayoutChanged();
  if (active_in_hierarchy_ && !destroying_) c->RunAwakeAndEnable();
}

void GameObject::SetActive(bool active) {
  if (active_self_ == active) return;
  active_self_ = active;
  MarkLayoutChanged();
  RefreshActive(parent_ ? parent_->active_in_hierarchy_ : true);
}

// Activation runs parent first (Awake/OnEnable), deactivation parent first too (OnDisable),
// each component in the order it was added. Components are never removed outside the flush,
// so the index walk only has to allow for additions (which run their own callbacks).
void GameObject::RefreshActive(bool parent_active) {
  const bool now = parent_active && active_self_;
  if (now == active_in_hierarchy_) return;
  active_in_hierarchy_ = now;
  // Work owned by the object pauses or resumes from here.
  if (!destroying_) {
    for (size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i].get();
      if (c->destroying_) continue;
      if (now)
        c->RunAwakeAndEnable();
      else
        c->RunDisable();
      if (active_in_hierarchy_ != now) return;  // a callback flipped us again; it handled the rest
    }
  }
  for (auto& w : ChildHandles()) {
    GameObject* child = w.Get();
    if (!child || child->parent_ != this) continue;  // moved away: its new parent set its state
    child->RefreshActive(active_in_hierarchy_);
    if (active_in_hierarchy_ != now) return;
  }
}

void GameObject::SetSurvivesSceneLoad(bool survives) {
  if (parent_ && survives) {
    slog::Warn("[engine] only root objects survive scene loads; moving '" + name_ + "' to the root");
    SetParent(nullptr, true);
  }
  survives_ = survives;
}

std::vector<GameObject*> GameObject::Children() const {
  std::vector<GameObject*> out;
  out.reserve(children_.size());
  for (auto& c : children_) out.push_back(c.get());
  return out;
}

std::unique_ptr<GameObject> GameObject::DetachFromParent() {
  if (!parent_) return World::Get().TakeRoot(this);
  auto& siblings = parent_->children_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& p) { return p.get() == this; });
  std::unique_ptr<GameObject> self = std::move(*it);
  siblings.erase(it);
  parent_->MarkLayoutChanged();
  parent_ = nullptr;
  return self;
}

bool GameObject::IsChildOf(const GameObject* ancestor) const {
  for (const GameObject* o = parent_; o; o = o->parent_)
    if (o == ancestor) return true;
  return false;
}

void GameObject::SetParent(GameObject* parent, bool keep_world) {
  if (parent == parent_) return;
  if (parent == this || (parent && parent->IsChildOf(this))) {
    slog::Error("[engine] refusing to parent '" + name_ + "' under its own descendant");
    return;
  }
  const Vec3 world_pos = transform_.WorldPosition();
  const Vec3 world_scale = transform_.LossyScale();
  const float world_rot = transform_.WorldRotationZ();
  const Vec2 size = transform_.Size();

  std::unique_ptr<GameObject> self = DetachFromParent();
  parent_ = parent;
  if (parent) {
    parent->children_.push_back(std::move(self));
    if (parent->transform_.IsRect()) transform_.SetIsRect(true);
    parent->MarkLayoutChanged();
  } else {
    World::Get().AddRoot(std::move(self));
  }
  transform_.Invalidate(true);
  // Moved under a dying object it dies with it; a dying object moved elsewhere still dies at
  // the flush (its queued handle, or this one, finds it wherever it is).
  if (destroying_ || (parent && parent->destroying_)) {
    MarkDestroying();
    World::Get().QueueDestroy(GetHandle());
  }
  if (keep_world) {
    if (transform_.IsRect()) transform_.SetSize(size);
    transform_.SetWorldPosition(world_pos);
    Vec3 parent_scale = parent ? parent->transform_.LossyScale() : Vec3{1, 1, 1};
    auto safe_div = [](float a, float b) { return b == 0 ? a : a / b; };
    transform_.SetLocalScale({safe_div(world_scale.x, parent_scale.x), safe_div(world_scale.y, parent_scale.y),
                              safe_div(world_scale.z, parent_scale.z)});
    Vec3 e = transform_.LocalEuler();
    e.z = world_rot - (parent ? parent->transform_.WorldRotationZ() : 0.f);
    transform_.SetLocalEuler(e);
    transform_.SetWorldPosition(world_pos);  // scale changes do not move the pivot, but be exact
  }
  RefreshActive(parent ? parent->active_in_hierarchy_ : true);
}

size_t GameObject::SiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : World::Get().roots_;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return i;
  return 0;
}

void GameObject::SetSiblingIndex(size_t index) {
  auto& list = parent_ ? parent_->children_ : World::Get().roots_;
  size_t from = SiblingIndex();
  if (index >= list.size()) index = list.size() - 1;
  if (from == index) return;
  auto self = std::move(list[from]);
  list.erase(list.begin() + static_cast<long>(from));
  list.insert(list.begin() + static_cast<long>(index), std::move(self));
  if (parent_) parent_->MarkLayoutChanged();
  else World::Get().RebuildRootsView();
}

void GameObject::SetAsLastSibling() { SetSiblingIndex(static_cast<size_t>(-1)); }
void GameObject::SetAsFirstSibling() { SetSiblingIndex(0); }

GameObject* GameObject::Find(std::string_view path) const {
  const GameObject* node = this;
  while (!path.empty() && node) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (auto& child : node->children_)
      if (child->name_ == part && !child->destroying_) {
        next = child.get();
        break;
      }
    node = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(node == this ? nullptr : node);
}

GameObject* GameObject::FindDeep(std::string_view name) const {
  for (auto& child : children_) {
    if (child->name_ == name && !child->destroying_) return child.get();
    if (GameObject* found = child->FindDeep(name)) return found;
  }
  return nullptr;
}

GameObject* GameObject::FindInWorld(std::string_view name_or_path) {
  size_t slash = name_or_path.find('/');
  std::string_view head = name_or_path.substr(0, slash);
  for (GameObject* root : World::Get().Roots()) {
    if (root->destroying_) continue;
    if (root->name_ == head) {
      if (slash == std::string_view::npos) return root;
      if (GameObject* found = root->Find(name_or_path.substr(slash + 1))) return found;
    }
  }
  if (slash != std::string_view::npos) return nullptr;
  for (GameObject* root : World::Get().Roots())
    if (GameObject* found = root->FindDeep(name_or_path)) return found;
  return nullptr;
}

}  // namespace engine
