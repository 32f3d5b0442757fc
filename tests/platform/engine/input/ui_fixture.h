#pragma once
// A stepped engine with one overlay canvas covering the reference screen, and helpers to
// place rect objects and to press, move and release pointers at known points.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/clock.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input/pointer_input.h"
#include "platform/engine/input/text_input.h"
#include "platform/engine/process_state.h"
#include "platform/engine/time.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"

namespace uitest {

class UiFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ResetProcessState();
    clock_ = std::make_shared<engine::SteppedClock>();
    engine_ = std::make_unique<engine::Engine>(clock_);
    canvas_ = engine::GameObject::Create("Canvas");
    canvas_->GetTransform().SetIsRect(true);
    canvas_->AddComponent<engine::ui::Canvas>();
  }
  void TearDown() override {
    engine_.reset();
    engine::ResetProcessState();
  }

  // A rect centred at `centre`, measured from the parent's bottom-left corner.
  engine::GameObject* Box(const std::string& name, engine::Vec2 centre, engine::Vec2 size, engine::GameObject* parent = nullptr) {
    engine::GameObject* o = engine::GameObject::Create(name, parent ? parent : canvas_);
    engine::Transform& t = o->GetTransform();
    t.SetAnchors({0, 0}, {0, 0});
    t.SetPivot({0.5f, 0.5f});
    t.SetSizeDelta(size);
    t.SetAnchoredPosition(centre);
    return o;
  }
  engine::GameObject* ImageBox(const std::string& name, engine::Vec2 centre, engine::Vec2 size, engine::GameObject* parent = nullptr) {
    engine::GameObject* o = Box(name, centre, size, parent);
    o->AddComponent<engine::ui::Image>();
    return o;
  }

  double Now() const { return clock_->MonotonicSeconds(); }
  void Send(engine::input::PointerEvent::Kind kind, engine::Vec2 p, int id = 0) {
    engine::input::PointerInput::Get().Dispatch({kind, id, p, Now()});
  }
  void Down(engine::Vec2 p, int id = 0) { Send(engine::input::PointerEvent::Down, p, id); }
  void Move(engine::Vec2 p, int id = 0) { Send(engine::input::PointerEvent::Move, p, id); }
  void Up(engine::Vec2 p, int id = 0) { Send(engine::input::PointerEvent::Up, p, id); }
  // A press, moves in `steps` equal parts to `to`, and a release there.
  void Drag(engine::Vec2 from, engine::Vec2 to, int steps = 4, int id = 0) {
    Down(from, id);
    for (int i = 1; i <= steps; ++i) Move(engine::Vec2::Lerp(from, to, float(i) / steps), id);
    Up(to, id);
  }
  void Step(int frames = 1, double dt = 1.0 / 60) { engine_->Step(frames, dt); }

  std::shared_ptr<engine::SteppedClock> clock_;
  std::unique_ptr<engine::Engine> engine_;
  engine::GameObject* canvas_ = nullptr;
};

}  // namespace uitest
