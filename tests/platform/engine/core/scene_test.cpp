/*
 * Checks when a scene switch takes effect and what it removes. Scenes are registered as build
 * functions; a load requested by name waits for the switch point at the end of a frame, where the
 * old scene's objects are torn down before the new build function runs. Recorder logs show the
 * order.
 */
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene_manager.h"
#include "tests/platform/engine/core/recorder.h"

using engine::GameObject;
using engine::SceneManager;
using engine_test::Log;
using engine_test::Recorder;

TEST(Scenes, LoadDestroysOldSceneBeforeBuildingNew) {
  // Declared before the engine so that it outlives the shutdown, when the remaining recorders
  // still log.
  Log log;
  engine::Engine engine{std::make_shared<engine::SteppedClock>()};
  auto& scenes = SceneManager::Get();
  scenes.Register("One", [&] { GameObject::Create("one")->AddComponent<Recorder>(&log, "one"); });
  scenes.Register("Two", [&] {
    log.push_back("build Two");
    GameObject::Create("two")->AddComponent<Recorder>(&log, "two");
  });
  int loaded = 0;
  scenes.AddLoadedListener([&](const std::string&) { ++loaded; });

  GameObject* keeper = GameObject::Create("keeper");
  keeper->SetSurvivesSceneLoad(true);
  keeper->AddComponent<Recorder>(&log, "keeper");

  scenes.LoadSceneNow("One");
  // Uses up the Start calls, so the next frame logs plain updates.
  engine.Step(1, 0.016);
  log.clear();
  EXPECT_TRUE(scenes.LoadScene("Two"));
  EXPECT_EQ(scenes.ActiveScene(), "One") << "deferred to the frame's switch point";
  engine.Step(1, 0.016);
  EXPECT_EQ(scenes.ActiveScene(), "Two");
  // The old scene gets its full frame before the teardown. The keeper is not disabled, and two has
  // no Start yet because it was built after the passes.
  Log expected{"keeper:Update", "one:Update", "keeper:LateUpdate", "one:LateUpdate",
               "one:OnDisable", "one:OnDestroy", "build Two", "two:Awake", "two:OnEnable"};
  EXPECT_EQ(log, expected);
  EXPECT_NE(GameObject::FindInWorld("keeper"), nullptr);
  EXPECT_EQ(GameObject::FindInWorld("one"), nullptr);
  // One call for each load, One and then Two.
  EXPECT_EQ(loaded, 2);
}

TEST(Scenes, UnknownSceneIsRefused) {
  engine::Engine engine{std::make_shared<engine::SteppedClock>()};
  EXPECT_FALSE(SceneManager::Get().LoadScene("Nowhere"));
  engine.Step(1, 0.016);
  EXPECT_EQ(SceneManager::Get().ActiveScene(), "");
}

TEST(Scenes, SwitchAskedForInsideAPassWaitsAndTakesObjectsMadeWhileUnloading) {
  Log log;
  engine::Engine engine{std::make_shared<engine::SteppedClock>()};
  auto& scenes = SceneManager::Get();
  scenes.Register("One", [&] {
    auto* rec = GameObject::Create("one")->AddComponent<Recorder>(&log, "one");
    // Switching right here would free this component while its own Update is still running.
    rec->on_update = [&] { SceneManager::Get().LoadSceneNow("Two"); };
    // An end callback that leaves a new root behind while the scene unloads.
    rec->Owner()->OnDestroyed([] { GameObject::Create("left behind"); });
  });
  scenes.Register("Two", [&] { log.push_back("build Two"); });
  scenes.LoadSceneNow("One");
  log.clear();
  engine.Step(1, 0.016);
  // The switch waited for the frame's switch point: the pass went on over live objects.
  EXPECT_EQ(log, (Log{"one:Start", "one:Update", "one:LateUpdate", "one:OnDisable", "one:OnDestroy", "build Two"}));
  EXPECT_EQ(scenes.ActiveScene(), "Two");
  EXPECT_EQ(GameObject::FindInWorld("left behind"), nullptr) << "made by the old scene's teardown";
}
