// The looping pointer hand and the slot card flight: their timings, restarts and cancels.
#include <gtest/gtest.h>

#include "client/board/hand/ease_hand_component.h"
#include "client/board/slot/ease_slot_card_component.h"
#include "tests/board/board_fixture.h"

namespace {

using namespace board_test;

// The component loops while it is enabled and active. The fixture builds the pointer asleep and
// leaves waking it to each case, so that time zero of the loop is known.
class EaseHandTest : public BoardTestBase {
 protected:
  void SetUp() override {
    BoardTestBase::SetUp();
    holder = Rect("Pointer", root_);
    // Asleep before the component is added; otherwise it could start moving with no box or target
    // bound yet.
    holder->SetActive(false);
    box = Rect("Hand", holder, {40, 40});
    ease = holder->AddComponent<EaseHandComponent>();
    ease->BoxObject = box;
    ease->toPosition = {100, 50, 0};
  }
  float X() const { return box->GetTransform().LocalPosition().x; }
  engine::GameObject* holder = nullptr;
  engine::GameObject* box = nullptr;
  EaseHandComponent* ease = nullptr;
};

// One loop lasts two seconds: a second outwards with a back ease, then a second home with a cubic
// one. The steps sample it at 0.5, 1, 1.5, 2 and 3 seconds.
TEST_F(EaseHandTest, SpringsOutOvershootingThenEasesBack) {
  holder->SetActive(true);
  EXPECT_FLOAT_EQ(X(), 0) << "the box starts at the origin";
  h.StepSeconds(0.5);
  EXPECT_GT(X(), 100) << "the back ease overshoots the far point";
  h.StepSeconds(0.5);
  EXPECT_FLOAT_EQ(X(), 100);
  EXPECT_FLOAT_EQ(box->GetTransform().LocalPosition().y, 50);
  h.StepSeconds(0.5);
  // Half way through a cubic ease-in only 0.5 cubed, or 0.125, of the way is done, so 100 - 12.5
  // leaves 87.5.
  EXPECT_NEAR(X(), 87.5f, 0.5f) << "half way back on the cubic ease-in";
  h.StepSeconds(0.5);
  EXPECT_FLOAT_EQ(X(), 0);
  h.StepSeconds(1);
  EXPECT_FLOAT_EQ(X(), 100) << "and again, every two seconds";
}

TEST_F(EaseHandTest, OneLoopAtATimeAndARestartFromZero) {
  holder->SetActive(true);
  h.StepSeconds(0.5);
  const float mid = X();
  // Called in the middle of the outward move: a restart would put the box back at 0 and a second
  // loop would fight the first over its position.
  ease->InitMove();
  EXPECT_FLOAT_EQ(X(), mid) << "a second start while looping changes nothing";

  // Disabling stops the loop from starting another move but does not cut the current one. The
  // outward move has half a second left, after which the box stays at the far point.
  ease->SetEnabled(false);
  h.StepSeconds(0.5);
  EXPECT_FLOAT_EQ(X(), 100) << "the ease under way runs to its end";
  h.StepSeconds(1.5);
  EXPECT_FLOAT_EQ(X(), 100) << "no further moves once disabled";

  // The return to the origin happens at once, as it is checked before any step.
  ease->SetEnabled(true);
  EXPECT_FLOAT_EQ(X(), 0) << "enabled again: from the origin";
  h.StepSeconds(1);
  EXPECT_FLOAT_EQ(X(), 100);
}

// The flight is initialised but not played, so each case decides when its clock starts. `ends`
// counts calls of the end callback, which shows a missing call as well as a repeated one.
class EaseSlotCardTest : public BoardTestBase {
 protected:
  void SetUp() override {
    BoardTestBase::SetUp();
    from = Rect("From", root_, {100, 200}, {120, 120});
    to = Rect("To", root_, {700, 1500}, {120, 120});
    // Bound before it wakes, as a template binds it.
    engine::GameObject* o = Rect("Flight", root_);
    o->SetActive(false);
    card = Rect("SlotCard", o)->AddComponent<engine::ui::RawImage>();
    ease = o->AddComponent<EaseSlotCardComponent>();
    ease->SlotCard = card;
    o->SetActive(true);
    ease->Init(from, to, "Cards/slot_dummy.png", [this] { ++ends; });
    h.Step(1);
  }
  engine::Vec3 At() const { return card->GetTransform().WorldPosition(); }
  float Scale() const { return card->GetTransform().LocalScale().x; }
  float Alpha() const { return card->GetColor().a; }
  engine::GameObject* from = nullptr;
  engine::GameObject* to = nullptr;
  engine::ui::RawImage* card = nullptr;
  EaseSlotCardComponent* ease = nullptr;
  int ends = 0;
};

// The samples fall at 0.4, 1, 1.8 and 2 seconds after Play: grown to 1.5, fully opaque and still
// at the start, arrived at scale 1, then faded out. The callback belongs to the end of the fade,
// so it has not run at 1.8.
TEST_F(EaseSlotCardTest, GrowsRestsGlidesAndFades) {
  EXPECT_FALSE(card->Owner()->ActiveSelf()) << "hidden until it plays";
  const engine::Vec3 start = from->GetTransform().WorldPosition(), end = to->GetTransform().WorldPosition();
  EXPECT_FLOAT_EQ(At().x, start.x);
  EXPECT_FLOAT_EQ(At().y, start.y);
  EXPECT_FLOAT_EQ(Scale(), 0);
  EXPECT_FLOAT_EQ(Alpha(), 0);
  ease->Play();
  EXPECT_TRUE(card->Owner()->ActiveSelf());
  h.StepSeconds(0.4);
  EXPECT_FLOAT_EQ(Scale(), 1.5f);
  EXPECT_LT(Alpha(), 0.5f) << "the fade-in is slower than the growth";
  h.StepSeconds(0.6);
  EXPECT_FLOAT_EQ(Alpha(), 1);
  EXPECT_FLOAT_EQ(At().x, start.x) << "it rests a second before gliding";
  h.StepSeconds(0.8);
  EXPECT_FLOAT_EQ(At().x, end.x);
  EXPECT_FLOAT_EQ(At().y, end.y);
  EXPECT_FLOAT_EQ(Scale(), 1.0f);
  EXPECT_EQ(ends, 0);
  h.StepSeconds(0.2);
  EXPECT_FLOAT_EQ(Alpha(), 0);
  EXPECT_EQ(ends, 1);
  // Two further seconds, as long as the whole flight, would reveal a repeat.
  h.StepSeconds(2);
  EXPECT_EQ(ends, 1);
}

TEST_F(EaseSlotCardTest, AStoppedFlightSkipsItsStepsButStillEnds) {
  ease->Play();
  h.StepSeconds(0.5);
  // Stopped at half a second, while the card still rests at its start. The end callback must run
  // all the same, since the flight's owner would otherwise go on waiting for it.
  ease->Stop();
  h.Step(2);
  EXPECT_EQ(ends, 1);
  const float x = At().x;
  h.StepSeconds(2);
  EXPECT_FLOAT_EQ(At().x, x) << "no glide after the stop";
  EXPECT_EQ(ends, 1);
}

}  // namespace
