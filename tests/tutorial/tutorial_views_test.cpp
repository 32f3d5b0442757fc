// The tutorial's focus and speaker boxes over a real board: what a focus shows and how it
// completes, the speaker boxes' texts and portraits, the element table and the exit button.
#include <gtest/gtest.h>

#include "client/board/lane/field_line_ui_view.h"
#include "tests/tutorial/tutorial_view_fixture.h"

namespace tutorial_test {
namespace {

// Drives the tutorial view over a real board and watches two things: which parts are visible, and
// how often a step's completion runs. Each case hands the view one or more steps, lets frames pass
// or taps through the real pointer dispatch, and counts completions in a local counter. The step's
// timer selects how a focus behaves, and its action type selects the speaker's box. The view does
// no sequencing of its own here, so a completion that never comes would hold up the whole script.
constexpr int kZoomFrames = 36;  // 0.6 s at the harness's 60 frames a second

// The board must be started and the lane must exist, as nothing along this chain is checked for
// null.
engine::GameObject* LaneTouch(BoardScene& s, int lane) { return s.view->UILine(lane)->TouchServer->Owner(); }

TEST_F(TutorialViewTest, TapFocusShowsTheTouchHintAndCompletesOnceOnTheTap) {
  int done = 0;
  TutorialData step = Step(TutorialType::FocusServer);
  engine::GameObject* target = LaneTouch(scene, 2);
  view->FocusViewShow(target, step, [&] { ++done; }, true);
  TutorialFocusView& focus = *view->FocusView.Get();
  EXPECT_TRUE(Shown(focus.focusMask.Get()));
  EXPECT_TRUE(Shown(focus.TouchImage.Get()));
  // Three times the zoom's length, so a completion tied to the end of the zoom would show up here.
  scene.h.Step(kZoomFrames * 3);
  EXPECT_EQ(done, 0) << "a focus with no tick waits for the tap";
  EXPECT_FLOAT_EQ(focus.focusMask->GetTransform().LocalScale().x, 1.0f) << "zoomed in";
  // The raycast finds the focus's own close area and not the lane's control beneath it, so the tap
  // is taken by the tutorial first.
  EXPECT_EQ(TapAt(target), focus.CloseImage->Owner()) << "the tap area lies over the target";
  EXPECT_EQ(done, 1);
  TapAt(target);
  EXPECT_EQ(done, 1);
}

TEST_F(TutorialViewTest, TimedFocusCompletesItselfWhenTheZoomEnds) {
  int done = 0;
  // Any positive timer would show as a wait of its own if the view used it as one: 1500 ms would
  // be 90 frames. The focus completes after 36 all the same.
  TutorialData step = Step(TutorialType::FocusServer, TutorialActionType::None, "", "", 1500);
  view->FocusViewShow(LaneTouch(scene, 1), step, [&] { ++done; }, true);
  EXPECT_FALSE(Shown(view->FocusView->TouchImage.Get())) << "no touch hint on a timed focus";
  // The mask starts at ten times its size and shrinks to 1, which is the zoom that the frames
  // below wait for.
  EXPECT_FLOAT_EQ(view->FocusView->focusMask->GetTransform().LocalScale().x, 10.0f);
  scene.h.Step(kZoomFrames - 1);
  EXPECT_EQ(done, 0);
  scene.h.Step(1);
  EXPECT_EQ(done, 1);
  TapAt(LaneTouch(scene, 1));
  EXPECT_EQ(done, 1) << "a tap after the automatic completion does nothing";
}

TEST_F(TutorialViewTest, NegativeTickShowsWithoutZoomAndWaitsForTheTap) {
  int done = 0;
  TutorialData step = Step(TutorialType::FocusServer, TutorialActionType::None, "", "", -1);
  view->FocusViewShow(LaneTouch(scene, 0), step, [&] { ++done; }, true);
  // Already at its final scale before any frame has run, unlike the timed focus, which starts at
  // 10.
  EXPECT_FLOAT_EQ(view->FocusView->focusMask->GetTransform().LocalScale().x, 1.0f);
  scene.h.Step(120);
  EXPECT_EQ(done, 0);
}

TEST_F(TutorialViewTest, MissingTargetShowsNoFocusButTheSpeakerLine) {
  int done = 0;
  TutorialData step = Step(TutorialType::FocusCard, TutorialActionType::ActorSystem, "Guide", "Look here");
  // A null target is accepted: the mask stays hidden and the speaker's text is shown without it.
  view->FocusViewShow(nullptr, step, [&] { ++done; }, true);
  EXPECT_FALSE(Shown(view->FocusView->focusMask.Get()));
  EXPECT_TRUE(view->SystemDialogView->IsShown());
  EXPECT_FALSE(Shown(view->SystemDialogView->CloseButton->Owner())) << "a touch focus leaves the box no button";
  scene.h.Step(120);
  // With neither a focus to tap nor a button on the box, the step is still open after two seconds.
  EXPECT_EQ(done, 0);
}

TEST_F(TutorialViewTest, SkippedStepsSetUpHideAndCompleteAtOnce) {
  int done = 0;
  TutorialData focus = Step(TutorialType::FocusServer, TutorialActionType::ActorRunner, "Ellie", "Here");
  // Set by hand here; in play the sequencer marks the step before handing it over.
  focus.skip = true;
  view->FocusViewShow(LaneTouch(scene, 2), focus, [&] { ++done; }, true);
  // No frame has been stepped, so the completion ran inside the call itself.
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(Shown(view->FocusView->focusMask.Get()));
  EXPECT_FALSE(view->RunnerDialogView->IsShown());
  TutorialData say = Step(TutorialType::SayActor, TutorialActionType::ActorSystem, "Guide", "Hello");
  say.skip = true;
  view->ShowScenario(say, [&] { ++done; });
  EXPECT_EQ(done, 2);
  EXPECT_FALSE(view->SystemDialogView->IsShown());
}

TEST_F(TutorialViewTest, SpeakerBoxesShowNamePortraitAndLineBreaks) {
  int done = 0;
  // The text holds a backslash followed by the letter n, as two characters; the box turns the pair
  // into a real line break.
  TutorialData say = Step(TutorialType::SayActor, TutorialActionType::ActorRunner, "Ellie", "First line\\nsecond");
  // The code picks the portrait: 2001 gives the key "Tutorial/Images/actor_2001".
  say.actionCode = 2001;
  view->ShowScenario(say, [&] { ++done; });
  DialogCharacterView& box = *view->RunnerDialogView.Get();
  ASSERT_TRUE(box.IsShown());
  EXPECT_EQ(box.CharacterKey(), "Tutorial/Images/actor_2001");
  EXPECT_EQ(box.Name->GetText(), "[Ellie]");
  EXPECT_EQ(box.dialogText->GetText(), "First line\nsecond");
  EXPECT_TRUE(Shown(box.NextObject.Get())) << "the whole line shows at once";
  EXPECT_TRUE(Shown(box.Background->Owner()));

  TutorialData next = Step(TutorialType::SayActor, TutorialActionType::ActorRunner, "", "Again");
  next.actionCode = 2001;
  // Shown over the first line without closing it. Both steps count into `done`, so the total of 1
  // after the press means that one of the two completions ran, not both.
  view->ShowScenario(next, [&] { ++done; });
  EXPECT_EQ(box.Name->GetText(), "[Ellie]") << "an empty name keeps the last one";

  EXPECT_EQ(TapAt(box.CloseButton->Owner()), box.CloseButton->Owner());
  EXPECT_EQ(done, 1) << "the first press closes the box";
  EXPECT_FALSE(box.IsShown());
}

TEST_F(TutorialViewTest, DemonSpeakerUsesItsOwnBoxAndAnUnknownSpeakerNone) {
  TutorialData say = Step(TutorialType::SayActor, TutorialActionType::ActorEnterprise, "Rian", "Mine");
  say.actionCode = 2002;
  view->ShowScenario(say, [] {});
  EXPECT_TRUE(view->EnterpriseDialogView->IsShown());
  EXPECT_EQ(view->EnterpriseDialogView->CharacterKey(), "Tutorial/Images/actor_2002");
  // Clears the Demon's box, which would otherwise still be open when the checks below expect none.
  view->Hide();
  int done = 0;
  // A scripted action is no speaker, so no box opens. Without a box there is nothing to press, and
  // the step does not complete.
  TutorialData odd = Step(TutorialType::SayActor, TutorialActionType::ActionUseCard, "X", "Y");
  view->ShowScenario(odd, [&] { ++done; });
  EXPECT_FALSE(view->SystemDialogView->IsShown());
  EXPECT_FALSE(view->RunnerDialogView->IsShown());
  EXPECT_FALSE(view->EnterpriseDialogView->IsShown());
  EXPECT_EQ(done, 0);
}

TEST_F(TutorialViewTest, ElementTableClosesOnATapAndCompletesOnce) {
  int done = 0;
  TutorialData step = Step(TutorialType::ShowElemental, TutorialActionType::None, "Elements", "Match\\ncolours");
  view->ShowElemental(step, [&] { ++done; });
  ASSERT_TRUE(Shown(view->ElementalObject->Owner()));
  EXPECT_EQ(view->ElementalText->GetText(), "Match\ncolours");
  scene.h.Step(3);
  // The table has no separate button in this case: a tap at its centre closes it and completes the
  // step.
  TapAt(view->ElementalObject->Owner());
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(Shown(view->ElementalObject->Owner()));
}

TEST_F(TutorialViewTest, ExitButtonActsOnce) {
  EXPECT_GT(Centre(view->Btn_Exit->Owner()).x, 540) << "the Runner's exit button sits on the right";
  TapAt(view->Btn_Exit->Owner());
  // The second tap is a full press a second later on the input clock, so it is the view that must
  // ignore it, not the pointer code merging the two.
  TapAt(view->Btn_Exit->Owner());
  EXPECT_EQ(exits, 1);
}

class DemonTutorialViewTest : public TutorialViewTest {
 protected:
  // The side has to be passed at construction, because the board scene is built with it and SetUp
  // later hands the scene's local side to the view.
  DemonTutorialViewTest() : TutorialViewTest(RacesType::Demon) {}
};

TEST_F(DemonTutorialViewTest, ExitMovesToTheOtherSideAndTheDemonDecorationShows) {
  EXPECT_LT(Centre(view->Btn_Exit->Owner()).x, 540) << "the Demon's exit button sits on the left, mirrored";
  // Both decorations are checked, since showing the Demon's is only right if the Runner's stays
  // hidden.
  EXPECT_TRUE(Shown(view->EnterpriseFieldFocus.Get()));
  EXPECT_FALSE(Shown(view->RunnerFieldFocus.Get()));
}

}  // namespace
}  // namespace tutorial_test
