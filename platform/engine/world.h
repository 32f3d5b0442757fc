#pragma once
// Every loaded game object: the roots, the components in update order and the queue of
// deferred destructions. One world per process (one process is one client).
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/object.h"

namespace engine {

class GameObject;
class Component;

class World {
 public:
  static World& Get();

  const std::vector<GameObject*>& Roots() const { return roots_view_; }

  // Update phases, in component creation order over a snapshot taken at the start of each
  // pass: components added during a pass join on the next frame, destroyed ones are skipped.
  // A phase is called only for components whose class overrides it.
  void RunStart();
  void RunFixedUpdate();
  void RunUpdate();
  void RunLateUpdate();

  // Frees everything queued by Destroy, re-checking each handle. A flush asked for from inside
  // a callback of the flush does nothing: the running one takes the new requests.
  void FlushDestroyed();
  // Destroys every root not marked to survive scene loads, at once, including roots that end
  // callbacks create meanwhile.
  void DestroySceneObjects();
  // Destroys everything (engine shutdown, tests).
  void Clear();
  // True while an update pass or the flush runs: the tree must not be freed under it.
  bool Busy() const { return pass_depth_ > 0 || flushing_; }

  size_t ComponentCount() const { return live_components_; }
  size_t ObjectCount() const;

 private:
  friend class GameObject;
  friend class Component;
  World() = default;
  ~World();
  void AddRoot(std::unique_ptr<GameObject> root);
  std::unique_ptr<GameObject> TakeRoot(GameObject* root);
  void RegisterComponent(Component* c);
  void UnregisterComponent(Component* c);
  void QueueDestroy(Handle handle) { destroy_queue_.push_back(handle); }
  template <class F>
  void ForEachLive(unsigned char skip_bit, F&& f);
  void RebuildRootsView();
  void FreeObject(GameObject* root);

  std::vector<std::unique_ptr<GameObject>> roots_;
  std::vector<GameObject*> roots_view_;
  std::vector<Component*> components_;  // creation order; null where removed
  size_t live_components_ = 0;
  size_t dead_slots_ = 0;
  size_t unstarted_ = 0;  // components registered since the last Start pass
  std::vector<Handle> destroy_queue_;
  bool flushing_ = false;
  int pass_depth_ = 0;  // update passes running (a callback may step a nested frame)
};

}  // namespace engine
