#pragma once
// The real lobby driven through the pointer dispatch, as a player drives it: taps at an
// object's place, drags along x, and the common message's text and buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/framework/UI/message_popup.h"
#include "platform/engine/input/pointer_input.h"
#include "tests/lobby/lobby_screen_fixture.h"

namespace lobby_test {

class LobbyPointerTest : public LobbyScreenTest {
 protected:
  using PointerEvent = engine::input::PointerEvent;
  void SetUp() override {
    LobbyScreenTest::SetUp();
    auto& in = engine::input::PointerInput::Get();
    in.Reset();
    in.SetRaycaster(nullptr);
  }
  static engine::Vec2 At(const engine::GameObject* o) {
    const engine::Vec3 p = o->GetTransform().WorldPosition();
    return {p.x, p.y};
  }
  void Tap(engine::Vec2 at) {
    auto& in = engine::input::PointerInput::Get();
    in.Dispatch({PointerEvent::Down, 0, at, t_});
    in.Dispatch({PointerEvent::Up, 0, at, t_ + 0.05});
    t_ += 0.1;
    Step(2);
  }
  // A tap at the middle of an object on screen (it must be shown).
  void Tap(const engine::GameObject* o) {
    ASSERT_NE(o, nullptr);
    ASSERT_TRUE(o->ActiveInHierarchy()) << o->Name() << " is not on screen";
    Tap(At(o));
  }
  // A drag from `from` along x to each point, one frame per step, then the release.
  void Drag(engine::Vec2 from, const std::vector<float>& xs, float y) {
    auto& in = engine::input::PointerInput::Get();
    in.Dispatch({PointerEvent::Down, 0, from, t_});
    Step(1);
    for (float x : xs) {
      t_ += 1.0 / 60.0;
      in.Dispatch({PointerEvent::Move, 0, {x, y}, t_});
      Step(1);
    }
    in.Dispatch({PointerEvent::Up, 0, {xs.empty() ? from.x : xs.back(), y}, t_});
    Step(20);
  }
  static std::vector<float> Path(float from, float to, int steps) {
    std::vector<float> v;
    for (int i = 1; i <= steps; ++i) v.push_back(from + (to - from) * static_cast<float>(i) / static_cast<float>(steps));
    return v;
  }
  MessageView* Message() const {
    auto* screen = Sub<PopupSubMessage>(PopupStyle::SubLobbyMessage);
    return screen && screen->Message.Get() ? screen->Message->MessageView.Get() : nullptr;
  }
  bool MessageShown() const { return Message() != nullptr; }
  std::string MessageText() const { return Message() && Message()->txt_Msg.Get() ? Message()->txt_Msg->GetText() : ""; }
  // The message's right (blue) or left (red) button.
  void PressMessage(bool right) {
    MessageView* view = Message();
    ASSERT_NE(view, nullptr) << "no message is open";
    engine::ui::Image* button = right ? view->OKBtn.Get() : view->CancelBtn.Get();
    ASSERT_NE(button, nullptr);
    Step(20);  // the board's opening scale
    Tap(button->Owner());
    Step(5);
  }
  double t_ = 10;
};

}  // namespace lobby_test
