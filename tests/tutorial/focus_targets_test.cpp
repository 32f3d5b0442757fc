// Where the script's focus steps point on a real board, what their taps do, in which order,
// and which steps can have no target.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/board/lane/enterprise_field_dummy.h"
#include "client/board/lane/field_line_object_view.h"
#include "client/board/lane/field_line_ui_view.h"
#include "client/framework/UI/effect_components.h"
#include "client/board/presenter/field_presenter.h"
#include "client/tutorial/tutorial_focus_targets.h"
#include "tests/tutorial/tutorial_view_fixture.h"

namespace tutorial_test {
namespace {

// The board presenter's touch operations, recorded, over the scene's real board view.
class SpyField : public FieldPresenter {
 public:
  const char* TypeName() const override { return "SpyField"; }
  // Points the inherited board view at the scene's own view and borrows the test's log. Call it
  // before any recorded action: log_ starts null and every override except GetTowerField writes
  // through it.
  void Use(FieldView* view, std::vector<std::string>* log) {
    fieldView_ = view;
    log_ = log;
  }
  // The overrides write a short tag instead of acting on the board. Completion callbacks push into
  // the same vector, so one comparison checks both what a tap did and in which order.
  void ActionSelectLine(int line) override { log_->push_back("select" + std::to_string(line)); }
  // The tag reads id, lane, slot: card 22000070 on lane 1 with slot -1 gives "use22000070@1/-1".
  // It returns true so that the caller sees the card as played.
  bool ActionUseCard(int64_t id, int line, int slot) override {
    log_->push_back("use" + std::to_string(id) + "@" + std::to_string(line) + "/" + std::to_string(slot));
    return true;
  }
  void OnClickServer(int line) override { log_->push_back("server" + std::to_string(line)); }
  void OnClickFirewall(int line) override { log_->push_back("firewall" + std::to_string(line)); }
  // Gives null if the scene's view is not a TowerFieldView.
  TowerFieldView* GetTowerField() override { return dynamic_cast<TowerFieldView*>(fieldView_); }

 private:
  std::vector<std::string>* log_ = nullptr;
};

class FocusTargetsTest : public TutorialViewTest {
 protected:
  explicit FocusTargetsTest(RacesType side = RacesType::Runner) : TutorialViewTest(side) {}
  void SetUp() override {
    TutorialViewTest::SetUp();
    spy = engine::GameObject::Create("Spy")->AddComponent<SpyField>();
    spy->Use(scene.view, &log);
    // The reference to the pointer is what fills the array. With a plain auto* the loop would set
    // a copy, and hud would stay null when it is copied into the screen below.
    for (auto*& o : hud) o = engine::GameObject::Create("HudAnchor");
    screen.field = spy;
    screen.focusCredit = hud[0];
    screen.focusAP = hud[1];
    screen.focusChangeAP = hud[2];
    screen.focusCost = hud[3];
    screen.focusScore = hud[4];
  }
  // Builds a new object on each call from the current screen and local side. In the tests it is a
  // temporary that is gone before the tap arrives, so whatever ActionFocus leaves waiting must not
  // refer back to it.
  TutorialFocusTargets Targets() { return TutorialFocusTargets(screen, scene.h.Env().localRaces); }
  // Fills only the fields that choose a target. With the default action None and code 0, a step
  // names no card to play.
  static TutorialData Focus(TutorialType type, int lane = 0, int stage = 0, int64_t code = 0,
                            TutorialActionType action = TutorialActionType::None) {
    TutorialData d = Step(type, action);
    d.lineIndex = lane;
    d.stageIndex = stage;
    d.actionCode = code;
    return d;
  }
  // Dereferences the lane's view directly, so the index must be a lane the board has.
  FieldLineUIView& Lane(int i) { return *scene.view->UILine(i); }

  SpyField* spy = nullptr;
  std::vector<std::string> log;
  engine::GameObject* hud[5] = {};
  TutorialScreen screen;
};

// Checks the plan alone, without running a focus. Where both indexes matter they differ if
// possible: the firewall case takes lane 1 and stage 2, so swapping them would give lane 2's guide
// 1 and fail.
TEST_F(FocusTargetsTest, EachFocusTypePointsAtItsAnchor) {
  struct Case {
    TutorialType type;
    int lane, stage;
    engine::GameObject* want;
    bool touch;
  };
  const Case cases[] = {
      {TutorialType::FocusFirewall, 1, 2, Lane(1).FirewallGuide[2], false},
      {TutorialType::FocusServer, 3, 0, Lane(3).TouchServer->Owner(), false},
      {TutorialType::FocusArrow, 4, 0, Lane(4).LineArrow->Owner(), true},
      {TutorialType::FocusLine, 0, 0, Lane(0).TouchFirewall->Owner(), true},
      {TutorialType::FocusLockLine, 2, 0, Lane(2).LineLock, false},
      {TutorialType::FocusKeepBuff, 2, 0, Lane(2).ServerUIPlace, false},
      {TutorialType::FocusLineBuff, 1, 0, Lane(1).TouchFirewall->Owner(), false},
      {TutorialType::FocusTargetBuff, 1, 1, Lane(1).FirewallUIPlaces[1], false},
      {TutorialType::FocusCreditBar, 0, 0, hud[0], false},
      {TutorialType::FocusAPBar, 0, 0, hud[1], false},
      {TutorialType::FocusChangeAp, 0, 0, hud[2], true},
      {TutorialType::FocusHandCost, 0, 0, hud[3], false},
      {TutorialType::FocusScore, 0, 0, hud[4], false},
      {TutorialType::FocusGarden, 0, 0, scene.view->FocusGarden, false},
      {TutorialType::FocusCastle, 0, 0, scene.view->FocusCastle, false},
      {TutorialType::FocusHall, 0, 0, scene.view->FocusHall, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    // Stops here on a missing anchor. Otherwise a null target would equal a null expectation and
    // the case would pass without proving anything.
    ASSERT_NE(c.want, nullptr) << "the template holds the anchor";
    const FocusPlan p = Targets().Plan(Focus(c.type, c.lane, c.stage));
    EXPECT_FALSE(p.halts);
    EXPECT_EQ(p.target, c.want);
    EXPECT_EQ(p.useTouch, c.touch);
  }
  // A firewall or server focus waits for a tap only when it plays a card.
  EXPECT_TRUE(Targets().Plan(Focus(TutorialType::FocusServer, 0, 0, 0, TutorialActionType::ActionUseCard)).useTouch);
}

// A halted step shows no mask and never calls its completion, so the script stays where it is. The
// fixture sets no runnerHand on the screen, which is why the card and hand-element steps halt even
// when a card number is given.
TEST_F(FocusTargetsTest, StepsWithNoPossibleTargetStopTheScript) {
  for (TutorialType t : {TutorialType::FocusAccessView, TutorialType::FocusEventCard, static_cast<TutorialType>(135),
                         static_cast<TutorialType>(198), TutorialType::FocusCard, TutorialType::FocusHandElement}) {
    SCOPED_TRACE(static_cast<int>(t));
    EXPECT_TRUE(Targets().Plan(Focus(t, 0, 0, 21000068)).halts) << "no Runner hand here: the card is missing";
    int done = 0;
    // This second step carries code 0, so the halt is also checked without a card number, this
    // time through ActionFocus.
    TutorialData step = Focus(t);
    Targets().ActionFocus(step, [&] { ++done; }, *view);
    EXPECT_FALSE(Shown(view->FocusView->focusMask.Get()));
    EXPECT_EQ(done, 0);
  }
}

// Pins two opposite orders. The arrow completes the step first and then selects the lane; the
// keep-buff focus plays its card first and then completes. Code that moves the script on must not
// assume one order for both.
TEST_F(FocusTargetsTest, ArrowCompletesBeforeTheLaneIsPickedAndKeepBuffPlaysBeforeIt) {
  TutorialData arrow = Focus(TutorialType::FocusArrow, 3);
  Targets().ActionFocus(arrow, [&] { log.push_back("complete"); }, *view);
  TapAt(Lane(3).LineArrow->Owner());
  EXPECT_EQ(log, (std::vector<std::string>{"complete", "select3"}));

  // Without this the two arrow entries would still lead the log and the exact comparison below
  // would fail.
  log.clear();
  TutorialData keep = Focus(TutorialType::FocusKeepBuff, 1, 0, 22000070);
  // The step's stage index is 0, yet the card is expected at slot -1: this focus plays onto the
  // lane's server place and does not pass the stage on as a slot.
  Targets().ActionFocus(keep, [&] { log.push_back("complete"); }, *view);
  TapAt(Lane(1).ServerUIPlace);
  EXPECT_EQ(log, (std::vector<std::string>{"use22000070@1/-1", "complete"}));
}

// The lane focus acts before it completes, unlike the arrow. The touch area is the firewall one,
// so lane 2 is logged as "firewall2" and not as "select2".
TEST_F(FocusTargetsTest, LaneTouchOfTheDemonBoardOpensItsPicker) {
  TutorialData line = Focus(TutorialType::FocusLine, 2);
  Targets().ActionFocus(line, [&] { log.push_back("complete"); }, *view);
  TapAt(Lane(2).TouchFirewall->Owner());
  EXPECT_EQ(log, (std::vector<std::string>{"firewall2", "complete"}));
}

// Repeats the fixture with the Demon as the local side. The side goes through the constructors
// because the base fixture needs it before SetUp runs.
class DemonFocusTargetsTest : public FocusTargetsTest {
 protected:
  DemonFocusTargetsTest() : FocusTargetsTest(RacesType::Demon) {}
};

// The action type is ActionUseCard, which makes the focus wait for a tap, but the code is 0. The
// tap on lane 4 therefore logs "server4" and no "use" entry, and the step completes after it.
TEST_F(DemonFocusTargetsTest, ServerFocusOnAnEmptyLaneOpensTheServerPicker) {
  TutorialData server = Focus(TutorialType::FocusServer, 4, -1, 0, TutorialActionType::ActionUseCard);
  Targets().ActionFocus(server, [&] { log.push_back("complete"); }, *view);
  TapAt(Lane(4).TouchServer->Owner());
  EXPECT_EQ(log, (std::vector<std::string>{"server4", "complete"}));
}

TEST_F(DemonFocusTargetsTest, TheRaiseFocusFramesTheServerUntilItsDialShows) {
  // The card goes through the match's own Demon rules and not through the spy, which would only
  // log it. The steps that follow give the board view time to show the server.
  ASSERT_TRUE(scene.h.Main().Demon().ActionUseCard(harness_cards::kCore, 2, -1));
  scene.h.StepSeconds(0.3);
  auto* core = dynamic_cast<EnterpriseFieldDummy*>(scene.view->Line(2)->Server());
  ASSERT_TRUE(core && core->RaiseUpSlider);
  const TutorialData raise = Focus(TutorialType::FocusFieldRaiseUp, 2, -1);
  EXPECT_EQ(Targets().Plan(raise).target, core->Owner()) << "no hidden dial is framed";
  // Brings up the raise dial. The same step is then planned again and gives another target, so the
  // target depends on what is visible at the moment of planning.
  core->CurrentActionButton();
  scene.h.StepSeconds(0.2);
  ASSERT_TRUE(core->RaiseUpSlider->Owner()->ActiveInHierarchy());
  EXPECT_EQ(Targets().Plan(raise).target, core->RaiseUpSlider->Owner());
}

}  // namespace
}  // namespace tutorial_test

namespace tutorial_test {
namespace {

// Several events can end a focus: its box closing, its zoom finishing, its timer or a tap. The log
// is compared only after they have had their chance, so a second play or a second completion would
// show up as an extra entry.
TEST_F(FocusTargetsTest, TheTapsWorkHappensOnceWhateverCompletesTheFocus) {
  // A timed keep-buff focus whose speaker box is closed first: the card is played once.
  TutorialData keep = Focus(TutorialType::FocusKeepBuff, 1, 0, 22000070);
  keep.timer = 500;
  keep.actionType = TutorialActionType::ActorRunner;
  keep.actorName = "Ellie";
  keep.actorText = "Here";
  Targets().ActionFocus(keep, [&] { log.push_back("complete"); }, *view);
  // The box is closed before any stepping, so this happens while the zoom is still under way.
  view->RunnerDialogView->Hide();
  scene.h.Step(60);  // the zoom's own completion comes and goes
  TapAt(Lane(1).ServerUIPlace);
  EXPECT_EQ(log, (std::vector<std::string>{"use22000070@1/-1", "complete"}));

  // A skipped timed focus completes at once and not again when its zoom ends.
  log.clear();
  TutorialData skipped = Focus(TutorialType::FocusKeepBuff, 2, 0, 22000070);
  skipped.timer = 500;
  // No tap follows in this part, yet the card must still be played on lane 2 before the
  // completion. Skipping drops the wait, not the step's work.
  skipped.skip = true;
  Targets().ActionFocus(skipped, [&] { log.push_back("complete"); }, *view);
  scene.h.Step(60);
  EXPECT_EQ(log, (std::vector<std::string>{"use22000070@2/-1", "complete"}));
}

}  // namespace
}  // namespace tutorial_test
