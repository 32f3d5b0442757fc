#pragma once
// A node of the scene tree: a name, an active flag, a parent, children, components and a
// transform. Objects are owned by the engine's world (roots) or by their parent; code keeps
// Weak<GameObject> across frames, never raw pointers.
//
// Tree walks and what a callback may do inside them (the callbacks' order is in component.h):
//   activation change  this object's components in order, then each child in sibling order;
//                      children are taken as handles first, so a callback may reparent, create or
//                      destroy objects: a child that moved away is left to its new parent, one
//                      created here already has the new state.
//   teardown (flush)   children first in sibling order, then components in reverse order of
//                      addition, then on-destroyed callbacks; over handles taken before the
//                      callbacks. An object created under a dying object, or moved under one,
//                      dies with it; a dying object moved elsewhere still dies at the flush.
//                      Components added to a dying object never awake and are freed with it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"

namespace engine {

class World;

class GameObject final : public Object {
 public:
  // Creates an object under `parent` (or as a root of the world). Its components get their
  // Awake/OnEnable as they are added.
  static GameObject* Create(std::string name = "GameObject", GameObject* parent = nullptr);
  // Deferred destruction of the object and all its children at the end of the frame.
  static void Destroy(GameObject* object);
  ~GameObject() override;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }

  bool ActiveSelf() const { return active_self_; }
  bool ActiveInHierarchy() const { return active_in_hierarchy_; }
  void SetActive(bool active);

  // Root objects marked so survive LoadScene (the persistent managers).
  void SetSurvivesSceneLoad(bool survives);
  bool SurvivesSceneLoad() const { return survives_; }

  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }

  // Hierarchy.
  GameObject* Parent() const { return parent_; }
  size_t ChildCount() const { return children_.size(); }
  GameObject* Child(size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
  std::vector<GameObject*> Children() const;
  // Moves the object under `parent` (nullptr: a root). With keep_world the world position,
  // z-rotation and scale stay; otherwise the local values stay.
  void SetParent(GameObject* parent, bool keep_world = true);
  size_t SiblingIndex() const;
  void SetSiblingIndex(size_t index);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  bool IsChildOf(const GameObject* ancestor) const;

  // A direct child by name, or a descendant by path "a/b/c".
  GameObject* Find(std::string_view path) const;
  // First descendant (depth-first, self excluded) with this name.
  GameObject* FindDeep(std::string_view name) const;
  // The first loaded object (active or not) with this name or path from a root.
  static GameObject* FindInWorld(std::string_view name_or_path);

  // Components.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    Component::UsePhasesOf<T>(*raw);
    Attach(std::move(component));
    return raw;
  }
  Component* AddComponentPtr(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    Attach(std::move(component));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) out.push_back(t);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool include_inactive = false) const {
    if (include_inactive || active_in_hierarchy_)
      if (T* t = GetComponent<T>()) return t;
    for (auto& child : children_)
      if (T* t = child->GetComponentInChildren<T>(include_inactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool include_inactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, include_inactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  // First component of this type among every loaded object (depth-first from the roots).
  template <class T>
  static T* FindObjectOfType(bool include_inactive = false);
  size_t ComponentCount() const { return components_.size(); }
  Component* ComponentAt(size_t i) const { return i < components_.size() ? components_[i].get() : nullptr; }

  // Runs when the object is destroyed, after its components' OnDestroy (subscriptions tied to
  // the object, AddTo). Registered after destruction began: runs at once.
  void OnDestroyed(std::function<void()> fn);

  // Something a layout group reads changed on this object (its children, their activity,
  // sizes or layout components): the version of this object and of each ancestor moves on.
  void MarkLayoutChanged();
  uint64_t LayoutVersion() const { return layout_version_; }

 private:
  friend class World;
  friend class Lifetime;  // a scheduler probe reads active_in_hierarchy_ in place
  friend class Component;
  explicit GameObject(std::string name);
  void Attach(std::unique_ptr<Component> component);
  void RefreshActive(bool parent_active);
  void MarkDestroying();
  void Teardown();  // children first, components in reverse order; then destroy callbacks
  void TeardownChildren();
  std::vector<Weak<GameObject>> ChildHandles() const;
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool include_inactive) const {
    if (include_inactive || active_in_hierarchy_)
      for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) out.push_back(t);
    for (auto& child : children_) child->CollectInChildren<T>(out, include_inactive);
  }
  std::unique_ptr<GameObject> DetachFromParent();

  std::string name_;
  std::string tag_;
  bool active_self_ = true;
  bool active_in_hierarchy_ = true;
  bool survives_ = false;
  bool torn_down_ = false;
  uint64_t layout_version_ = 0;
  GameObject* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<std::function<void()>> on_destroyed_;
  Transform transform_{this};
};

}  // namespace engine

#include "platform/engine/world.h"

namespace engine {
template <class T>
T* GameObject::FindObjectOfType(bool include_inactive) {
  for (GameObject* root : World::Get().Roots())
    if (T* t = root->GetComponentInChildren<T>(include_inactive)) return t;
  return nullptr;
}
}  // namespace engine
