// The lane UI's touch-line pulse, frame by frame.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "client/board/lane/field_line_ui_view.h"
#include "platform/engine/engine.h"
#include "tests/support/process_state.h"

namespace {

// Builds one lane view with both images and both texts on a stepped clock, so time moves only
// through Step. BoxAlpha samples the server image and TextAlpha the firewall text, one of each
// kind.
class TouchLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_ = std::make_unique<engine::Engine>(std::make_shared<engine::SteppedClock>());
    auto* root = engine::GameObject::Create("Lane");
    auto add = [root](const char* name) { return engine::GameObject::Create(name, root); };
    ui_ = root->AddComponent<FieldLineUIView>();
    ui_->TouchServer = add("TouchServer")->AddComponent<engine::ui::Image>();
    ui_->TouchFirewall = add("TouchFirewall")->AddComponent<engine::ui::Image>();
    ui_->TouchServerText = add("TouchServerText")->AddComponent<engine::ui::Text>();
    ui_->TouchFirewallText = add("TouchFirewallText")->AddComponent<engine::ui::Text>();
    Step(1);  // Start: transparent, pulse allowed
  }
  void TearDown() override { engine_.reset(); }
  void Step(int frames) { engine_->Step(frames, 1.0 / 60.0); }
  // Rounding matters: the faint colour's 1/255 could come out as 0 if the product were cut off.
  int BoxAlpha() const { return static_cast<int>(std::lround(ui_->TouchServer->GetColor().a * 255)); }
  int TextAlpha() const { return static_cast<int>(std::lround(ui_->TouchFirewallText->GetColor().a * 255)); }

  // Declared before engine_, so it is built first and destroyed last.
  test_support::ProcessStateScope fresh_;
  std::unique_ptr<engine::Engine> engine_;
  FieldLineUIView* ui_ = nullptr;
};

TEST_F(TouchLineTest, FadesInWaitsAndFadesOut) {
  EXPECT_EQ(BoxAlpha(), 0);
  ui_->ShowTouchLineGuide(3, true);
  EXPECT_EQ(ui_->TouchServerText->GetText(), "3");
  EXPECT_EQ(BoxAlpha(), 1);
  // 126 frames are 2.1 s. The rise from 1 to 253 is 252 steps, about 2 per frame.
  Step(126);
  EXPECT_EQ(BoxAlpha(), 253);
  EXPECT_EQ(TextAlpha(), 253);
  Step(1);  // the top: no brighter, the 2 s wait starts
  EXPECT_EQ(BoxAlpha(), 253);
  // With the frame before, this makes 120 frames, exactly 2 s.
  Step(119);
  EXPECT_EQ(BoxAlpha(), 253) << "still waiting";
  Step(3);
  EXPECT_LT(BoxAlpha(), 253) << "the fade-out started by itself";
  Step(70);
  EXPECT_EQ(BoxAlpha(), 1);
  EXPECT_EQ(TextAlpha(), 1);
  // After the first pulse a new one only sets the faint colour.
  ui_->ShowTouchLineGuide(4, true);
  // At the first pulse's rate, 30 frames would have reached about 61.
  Step(30);
  EXPECT_EQ(BoxAlpha(), 1);
}

TEST_F(TouchLineTest, HideDuringFadeInStopsWithinAFrame) {
  ui_->ShowTouchLineGuide(1, true);
  Step(20);
  ASSERT_GT(BoxAlpha(), 30);
  ui_->ShowTouchLineGuide(1, false);
  Step(1);
  EXPECT_EQ(BoxAlpha(), 1);
  // Longer than the 120-frame wait, so a leftover timer would show.
  Step(200);
  EXPECT_EQ(BoxAlpha(), 1) << "no timer left to fade again";
}

TEST_F(TouchLineTest, MissingPartsSkipTheColours) {
  // One missing part is enough: the box is still there, yet stays at 0 instead of 1.
  ui_->TouchFirewallText = nullptr;
  ui_->ShowTouchLineGuide(2, true);
  Step(10);
  EXPECT_EQ(BoxAlpha(), 0);
}

}  // namespace
