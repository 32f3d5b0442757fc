// What a case leaves in the engine's process-wide state is gone after ResetProcessState():
// each piece set away from a fresh process's value, then checked after the reset.
#include "platform/engine/process_state.h"

#include <gtest/gtest.h>

#include "platform/assets/catalogue.h"
#include "platform/engine/clock.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input/pointer_input.h"
#include "platform/engine/render/texture.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/scheduler.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/prefs/paths.h"

namespace {

TEST(ProcessState, ResetForgetsWhatACaseLeftBehind) {
  // Cases run earlier in this process may have left state behind, so reset first; otherwise the
  // two roots read next might not be the fresh values.
  engine::ResetProcessState();
  const auto freshCatalogueRoot = assets::Catalogue::Get().Root();
  const auto freshDataRoot = prefs::DataRoot();

  engine::GameObject::Create("Leftover");
  // Returns true to stay scheduled and has no owner that could end it, so it remains until the
  // reset.
  engine::Scheduler::Main().Add(engine::Lifetime::Process(), [] { return true; });
  engine::SceneManager::Get().Register("SceneLeftover", [] {});
  engine::Time::SetTimeScale(0.25);
  auto clock = std::make_shared<engine::SteppedClock>();
  engine::SetClock(clock);
  auto& pointer = engine::input::PointerInput::Get();
  int raycasts = 0;
  pointer.SetRaycaster([&](engine::Vec2) {
    ++raycasts;
    return nullptr;
  });
  pointer.SetDragThreshold(99);
  // A Down with no Up leaves pointer 3 pressed, and its single raycast proves the hook above was
  // installed.
  pointer.Dispatch({engine::input::PointerEvent::Down, 3, {1, 1}, 0});
  engine::render::TextureCache::Get().Put("leftover.png", nullptr);
  assets::Catalogue::Get().SetRoot("/leftover/assets");
  prefs::SetDataRoot("/leftover/data");
  ASSERT_EQ(raycasts, 1);
  ASSERT_TRUE(pointer.IsPressed(3));

  engine::ResetProcessState();
  EXPECT_TRUE(engine::World::Get().Roots().empty());
  EXPECT_EQ(engine::Scheduler::Main().Count(), 0u);
  EXPECT_FALSE(engine::SceneManager::Get().IsRegistered("SceneLeftover"));
  EXPECT_EQ(engine::Time::TimeScale(), 1.0);
  // Holding clock here keeps the old object allocated, so a new clock cannot happen to share its
  // address.
  EXPECT_NE(&engine::GetClock(), clock.get());
  EXPECT_FALSE(pointer.IsPressed(3));
  EXPECT_EQ(pointer.DragThreshold(), engine::input::PointerInput::kDefaultDragThreshold);
  // Would raise raycasts to 2 if the reset had kept the lambda.
  pointer.Raycast({1, 1});
  EXPECT_EQ(raycasts, 1) << "the case's raycaster is gone";
  EXPECT_EQ(engine::render::TextureCache::Get().Size(), 0u);
  EXPECT_EQ(assets::Catalogue::Get().Root(), freshCatalogueRoot);
  EXPECT_EQ(prefs::DataRoot(), freshDataRoot);
}

}  // namespace
