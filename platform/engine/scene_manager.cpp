/*
 * Keeps builder callbacks by name and switches scenes by clearing the world, then running the
 * chosen builder and the listeners. A deferred request is only a stored name, so the last one made
 * in a frame wins.
 */
#include "platform/engine/scene_manager.h"

#include "platform/engine/world.h"
#include "platform/log/log.h"

namespace engine {

SceneManager& SceneManager::Get() {
  static SceneManager manager;
  return manager;
}

void SceneManager::Register(const std::string& name, Builder builder) { builders_[name] = std::move(builder); }

bool SceneManager::LoadScene(const std::string& name) {
  if (!IsRegistered(name)) {
    slog::Error("[engine] no scene named '" + name + "'");
    return false;
  }
  pending_ = name;
  return true;
}

bool SceneManager::LoadSceneNow(const std::string& name) {
  if (!IsRegistered(name)) {
    slog::Error("[engine] no scene named '" + name + "'");
    return false;
  }
  if (World::Get().Busy()) {
    // Freeing the scene under a running pass or flush would pull objects from under it.
    slog::Warn("[engine] scene '" + name + "' asked for during an update pass; switching at the end of the frame");
    pending_ = name;
    return true;
  }
  // Cleared before any callback runs, so a request made by the builder or a listener survives to
  // the next switch point.
  pending_.clear();
  World::Get().DestroySceneObjects();
  active_ = name;
  Builder builder = builders_[name];  // a builder may register scenes
  builder();
  auto listeners = listeners_;  // snapshot: listeners may add or remove listeners
  for (auto& [id, fn] : listeners) fn(name);
  return true;
}

void SceneManager::ApplyPending() {
  if (pending_.empty()) return;
  // A local copy, because LoadSceneNow clears pending_ while it still uses its argument.
  std::string next = std::move(pending_);
  pending_.clear();
  LoadSceneNow(next);
}

int SceneManager::AddLoadedListener(Listener listener) {
  int id = next_listener_++;
  listeners_.emplace_back(id, std::move(listener));
  return id;
}

void SceneManager::RemoveLoadedListener(int id) {
  std::erase_if(listeners_, [id](auto& p) { return p.first == id; });
}

// The listener counter is kept, so an id from before the reset cannot remove a newer listener.
void SceneManager::Reset() {
  builders_.clear();
  active_.clear();
  pending_.clear();
  listeners_.clear();
}

}  // namespace engine
