#pragma once
// A fresh engine with one overlay canvas, and helpers to place rects on it in reference
// coordinates (the canvas covers (0, 0)-(1080, 1920), y up).
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/canvas.h"
#include "tests/support/process_state.h"

namespace testutil {

class UiTest : public ::testing::Test {
 protected:
  UiTest() : engine_(std::make_shared<engine::SteppedClock>()) {
    canvas_object_ = engine::GameObject::Create("Canvas");
    canvas_ = canvas_object_->AddComponent<engine::ui::Canvas>();
  }

  // A child of `parent` (default: the canvas) whose rect is centred at `centre` (reference
  // units when the parent is the canvas, else relative to the parent's centre).
  engine::GameObject* Rect(const char* name, engine::Vec2 centre, engine::Vec2 size,
                           engine::GameObject* parent = nullptr) {
    engine::GameObject* o = engine::GameObject::Create(name, parent ? parent : canvas_object_);
    engine::Transform& t = o->GetTransform();
    t.SetSizeDelta(size);
    t.SetAnchoredPosition(parent ? centre : centre - engine::Vec2{540, 960});
    return o;
  }

  test_support::EngineStateScope fresh_;  // before the engine: made first, gone last
  engine::Engine engine_;
  engine::GameObject* canvas_object_;
  engine::ui::Canvas* canvas_;
};

}  // namespace testutil
