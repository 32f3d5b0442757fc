#pragma once
// A real board of one side with the tutorial's view from its template on top, on the
// harness's stepped clock; taps go through the pointer dispatch at an object's centre.
#include <gtest/gtest.h>

#include "client/tutorial/tutorial_components.h"
#include "client/tutorial/views/dialog_view.h"
#include "client/tutorial/views/tutorial_focus_view.h"
#include "client/tutorial/views/tutorial_view.h"
#include "platform/engine/input/pointer_input.h"
#include "tests/board/board_scene.h"

namespace tutorial_test {

class TutorialViewTest : public ::testing::Test {
 protected:
  explicit TutorialViewTest(RacesType side = RacesType::Runner) : scene(side) {}
  // The board scene resets the process state before and after the case.
  void SetUp() override {
    RegisterTutorialComponents();
    scene.Start();
    engine::GameObject* o = scene.Load("Tutorial/TutorialView", nullptr);
    ASSERT_NE(o, nullptr) << "the tutorial view template";
    view = o->GetComponent<TutorialView>();
    ASSERT_NE(view, nullptr);
    view->Init(scene.h.Env().localRaces, [this] { ++exits; });
    scene.h.Step(2);
  }

  static engine::Vec2 Centre(engine::GameObject* o) {
    engine::Vec3 c[4];
    o->GetTransform().WorldCorners(c);
    return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
  }
  // A tap at the object's centre, through the raycast of every canvas.
  engine::GameObject* TapAt(engine::GameObject* o) {
    using engine::input::PointerEvent;
    const engine::Vec2 p = Centre(o);
    auto& in = engine::input::PointerInput::Get();
    engine::GameObject* hit = in.Raycast(p);
    in.Dispatch({PointerEvent::Down, 0, p, now_});
    in.Dispatch({PointerEvent::Up, 0, p, now_ + 0.05});
    now_ += 1;
    scene.h.Step();
    return hit;
  }
  static TutorialData Step(TutorialType type, TutorialActionType action = TutorialActionType::None,
                           std::string name = "", std::string text = "", int32_t timer = 0) {
    TutorialData d;
    d.num = 1;
    d.sequenceType = type;
    d.actionType = action;
    d.actorName = std::move(name);
    d.actorText = std::move(text);
    d.timer = timer;
    return d;
  }
  bool Shown(engine::GameObject* o) const { return o && o->ActiveInHierarchy(); }

  BoardScene scene;
  TutorialView* view = nullptr;
  int exits = 0;
  double now_ = 100;
};

}  // namespace tutorial_test
