/*
 * Writes small asset files to a temporary folder, points the shared catalogue at it and checks the
 * awaitable forms of loading and instantiating. The tasks finish only as frames are stepped, so
 * each test starts them first, then steps, then reads the results. Folder names carry the process
 * id, so test processes running side by side do not share files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/assets/asset_tasks.h"
#include "tests/platform/engine/input/ui_fixture.h"

namespace fs = std::filesystem;

namespace {

class AssetTasksTest : public uitest::UiFixture {};

TEST_F(AssetTasksTest, AwaitedLoadsResumeWithTheHandleOnALaterFrame) {
  fs::path root = fs::temp_directory_path() / ("skylatch_asset_tasks_" + std::to_string(getpid()));
  fs::create_directories(root / "Data");
  std::ofstream(root / "Data/hello.txt") << "hi";
  std::ofstream(root / "Data/Thing.prefab.json") << R"({"name": "Thing"})";
  assets::Catalogue::Get().SetRoot(root);

  auto text = assets::WhenLoaded(assets::Catalogue::Get().LoadText("Data/hello.txt"));
  auto missing = assets::WhenLoaded(assets::Catalogue::Get().LoadText("Data/none.txt"));
  auto thing = assets::InstantiateTask("Data/Thing.prefab", canvas_);
  EXPECT_FALSE(text.IsDone());
  Step(3);
  ASSERT_TRUE(text.IsDone() && missing.IsDone() && thing.IsDone());
  auto h = text.Result();
  EXPECT_EQ(*h.Result(), "hi");
  // The task hands over a handle that still holds its reference, so the code that awaited it has
  // to give it back.
  h.Release();
  // A missing file still completes the task; the failure shows only in the handle it returns.
  EXPECT_FALSE(missing.Result().Succeeded());
  EXPECT_EQ(thing.Result()->Name(), "Thing");
  fs::remove_all(root);
}

// A scene change between the instance's making and the awaiting code's resumption frees it:
// the task gives nullptr, not the freed object.
TEST_F(AssetTasksTest, AnInstanceDestroyedBeforeTheAwaiterResumesComesBackAsNull) {
  fs::path root = fs::temp_directory_path() / ("skylatch_asset_tasks_gone_" + std::to_string(getpid()));
  fs::create_directories(root / "Data");
  std::ofstream(root / "Data/Thing.prefab.json") << R"({"name": "Thing"})";
  assets::Catalogue::Get().Clear();
  assets::Catalogue::Get().SetRoot(root);
  auto thing = assets::InstantiateTask("Data/Thing.prefab", canvas_);
  bool destroyed = false;
  // One frame at a time, to catch the gap in which the instance is already under the canvas but
  // the task has not resumed. The limit of 100 ends the loop if the task never finishes.
  for (int i = 0; i < 100 && !thing.IsDone(); ++i) {
    Step(1);
    for (engine::GameObject* c : canvas_->Children())
      if (c->Name() == "Thing" && !thing.IsDone()) {
        engine::GameObject::Destroy(c);
        // Frees the object now, so it is really gone when the task resumes.
        engine::World::Get().FlushDestroyed();
        destroyed = true;
        // The destroyed child was in the list being walked, so the walk must stop here.
        break;
      }
  }
  ASSERT_TRUE(destroyed) << "the instance was made before the task resumed";
  ASSERT_TRUE(thing.IsDone());
  EXPECT_EQ(thing.Result(), nullptr);
  assets::Catalogue::Get().Clear();
  fs::remove_all(root);
}

}  // namespace
