#pragma once
// Scenes registered by name. LoadScene is deferred to the frame's scene-switch point: every
// object not marked to survive is destroyed (its end callbacks run) before the new scene's
// builder creates its objects.
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

class SceneManager {
 public:
  using Builder = std::function<void()>;
  using Listener = std::function<void(const std::string& scene)>;

  static SceneManager& Get();

  void Register(const std::string& name, Builder builder);
  bool IsRegistered(const std::string& name) const { return builders_.count(name) != 0; }

  // Asks for a switch at the end of this frame. An unknown name is logged and ignored.
  bool LoadScene(const std::string& name);
  // Switches at once (start-up, tests); asked for from inside an update pass or the flush, it
  // waits for the frame's scene-switch point like LoadScene.
  bool LoadSceneNow(const std::string& name);
  const std::string& ActiveScene() const { return active_; }
  const std::string& PendingScene() const { return pending_; }

  // Called after a scene's builder ran. Returns an id for RemoveLoadedListener.
  int AddLoadedListener(Listener listener);
  void RemoveLoadedListener(int id);

  // Called by the frame loop at its scene-switch point.
  void ApplyPending();
  void Reset();

 private:
  std::map<std::string, Builder> builders_;
  std::string active_;
  std::string pending_;
  std::vector<std::pair<int, Listener>> listeners_;
  int next_listener_ = 1;
};

}  // namespace engine
