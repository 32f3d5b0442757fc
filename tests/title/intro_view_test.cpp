// The touch-to-start pulse: grey to white and back on the second, and a quiet end when the
// view goes while the pulse waits.
#include <gtest/gtest.h>

#include "client/title/intro_view.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/text.h"
#include "tests/framework/framework_fixture.h"

namespace {

class IntroViewTest : public fw_test::FrameworkTest {
 protected:
  // Builds the smallest tree the view needs. The button and text are assigned before Init, so that
  // it finds them set.
  IntroView* MakeView() {
    engine::GameObject* root = engine::GameObject::Create("IntroView");
    engine::GameObject* start = engine::GameObject::Create("StartButton", root);
    auto* text = engine::GameObject::Create("TextTouchToStart", start)->AddComponent<engine::ui::Text>();
    auto* view = root->AddComponent<IntroView>();
    view->StartButton = start;
    view->TextTouchToStart = text;
    view->Init();
    return view;
  }
  // One channel stands for the grey level; alpha is checked on its own in the pulse test.
  static float Grey(IntroView* v) { return v->TextTouchToStart->GetColor().r; }
};

TEST_F(IntroViewTest, PulsesBetweenGreyAndWhiteEachSecond) {
  IntroView* view = MakeView();
  EXPECT_FALSE(view->StartButton->ActiveSelf()) << "hidden until the rows are ready";
  view->StartBlink();
  EXPECT_TRUE(view->StartButton->ActiveSelf());
  EXPECT_FLOAT_EQ(Grey(view), 1.f);
  // At 60 steps a second this is 0.5 s, half the way from 1 to 0.5, so 0.75. A frame moves the
  // grey by about 0.008, so the tolerance allows about two frames.
  Step(30);
  EXPECT_NEAR(Grey(view), 0.75f, 0.02f) << "half way down";
  Step(30);
  EXPECT_FLOAT_EQ(Grey(view), 0.5f) << "mid grey after 1 s";
  Step(60);
  EXPECT_FLOAT_EQ(Grey(view), 1.f) << "white again after 2 s";
  EXPECT_EQ(view->TextTouchToStart->GetColor().a, 1.f);
  EXPECT_TRUE(view->IsBlinking());
}

TEST_F(IntroViewTest, RemovingTheViewWhileThePulseWaitsEndsItQuietly) {
  IntroView* view = MakeView();
  view->StartBlink();
  // 1.25 s is past the first turn at 1 s and before the next at 2 s. The 200 steps after the
  // removal outlast that turn, so a pulse still alive would have to show itself.
  Step(75);
  engine::GameObject::Destroy(view->Owner());
  Step(200);
  EXPECT_EQ(engine::GameObject::FindInWorld("IntroView"), nullptr);
}

}  // namespace
