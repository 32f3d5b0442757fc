// The tutorial script on a match root: what each kind of step hands to the match screen, the
// scripted actions, and halting and resuming the run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/rules/skylatch_main.h"
#include "client/tutorial/tutorial_data_manager.h"
#include "client/tutorial/tutorial_script.h"
#include "platform/engine/game_object.h"
#include "tests/support/match_harness.h"

namespace {

// Plays short scripts through TutorialScript on a started match and checks what comes out at the
// other end. A step leads to a call on the recording stage, a direct change of a side's resources,
// or a halt or resume of the run. The stage completes most requests inside the call, so time
// passes only in the default wait between steps, 7 frames here. The cursor, shared by script and
// fixture, shows which step is current, and a step that doesn't complete leaves it standing there.
constexpr double kFrame = 1.0 / 64.0;

TutorialData Row(int64_t num, TutorialType type, TutorialActionType action = TutorialActionType::None,
                 int64_t code = 0, int lane = 0, int stage = -1) {
  TutorialData d;
  d.num = num;
  d.sequenceType = type;
  d.actionType = action;
  d.actionCode = code;
  d.lineIndex = lane;
  d.stageIndex = stage;
  return d;
}

// Records what the script asks and completes what a player would complete at once.
class RecordingStage : public TutorialStage {
 public:
  // One log in call order. Cards and runs are kept apart with their whole packets, so their order
  // relative to these entries is not recorded.
  std::vector<std::string> calls;
  std::vector<UseCardPacket> cards;
  std::vector<PlayRunPacket> runs;
  // Holds the completion of the latest focus until the case calls it, as a player's tap would.
  std::function<void()> pendingFocus;

  void HideViews() override { calls.push_back("hide"); }
  void ShowFocus(TutorialData&, std::function<void()> complete) override {
    calls.push_back("focus");
    pendingFocus = std::move(complete);
  }
  // Completes while the script is still handing out the step, so the script has to cope with a
  // completion that arrives before this call returns.
  void ShowScenario(TutorialData&, std::function<void()> complete) override {
    calls.push_back("say");
    complete();
  }
  void ShowElemental(TutorialData&, std::function<void()> complete) override {
    calls.push_back("elemental");
    complete();
  }
  void UseCard(UseCardPacket packet, std::function<void()> applied) override {
    cards.push_back(packet);
    applied();
  }
  void UseSlot(RacesType, ActionSlotType type, const CreatureSlotData&, std::function<void()> applied) override {
    calls.push_back("slot" + std::to_string(static_cast<int>(type)));
    applied();
  }
  void PlayRun(PlayRunPacket packet, std::function<void()> applied) override {
    runs.push_back(packet);
    applied();
  }
  // Only logs the number and reports success; the match's own run state is left untouched.
  void NetStateRun(StateRun state, std::function<void()> applied) override {
    calls.push_back("state" + std::to_string(static_cast<int>(state)));
    applied();
  }
  // One letter per flag that is set, so keep alone gives "guide--K" and all flags off gives
  // "guide---". There is no completion to call here, so the script must finish such a step itself.
  void ShowEventCardTouchGuide(bool line, bool slot, bool keep) override {
    calls.push_back(std::string("guide") + (line ? "L" : "-") + (slot ? "S" : "-") + (keep ? "K" : "-"));
  }
  void UnSelectHandCard() override { calls.push_back("unselect"); }
  void SetElementSlotPanel(bool open) override { calls.push_back(open ? "panel+" : "panel-"); }
};

class TutorialScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.Env().localRaces = RacesType::Runner;
    cursor = engine::GameObject::Create("Cursor")->AddComponent<TutorialDataManager>();
    h.Start();
    // As in the tutorial: resources change only through the script.
    h.Main().Runner().PauseActionTimer(true);
    // Both sides need this: points gained by timer during the stepped frames would upset the exact
    // sums checked below.
    h.Main().Demon().PauseActionTimer(true);
    script = std::make_unique<TutorialScript>(h.Main(), stage, cursor);
  }
  // With a skip threshold of 0 no row is marked skipped, as the row numbers start at 1. The same
  // script object can be started again.
  void Run(const std::vector<TutorialData>& steps) { script->Start(steps, 0); }
  // Where the cursor stands (steps past the end count as the script's length).
  int32_t At() const { return cursor->playIndex; }

  // The script holds on to the match root and the stage, so both are declared before it and
  // outlive it.
  MatchHarness h{kFrame};
  RecordingStage stage;
  TutorialDataManager* cursor = nullptr;
  std::unique_ptr<TutorialScript> script;
};

TEST_F(TutorialScriptTest, StepKindsGoToTheirViewsAndTheScriptRunsToItsEnd) {
  Run({Row(1, TutorialType::SayActor, TutorialActionType::ActorSystem), Row(2, TutorialType::Delay),
       Row(3, TutorialType::ShowElemental), Row(4, TutorialType::FocusCard)});
  // Three waits of 7 frames bring the script to the focus at frame 21; the rest shows that it
  // stays there.
  h.Step(30);
  // Each step hides the earlier views first. The delay step adds nothing else, hence the two
  // "hide" entries in a row.
  EXPECT_EQ(stage.calls, (std::vector<std::string>{"hide", "say", "hide", "hide", "elemental", "hide", "focus"}));
  ASSERT_TRUE(stage.pendingFocus);
  EXPECT_FALSE(script->Model().IsEndTutorial.Value());
  stage.pendingFocus();
  h.Step(7);
  EXPECT_TRUE(script->Model().IsEndTutorial.Value());
}

TEST_F(TutorialScriptTest, AStepOfNoKnownKindStopsTheScript) {
  for (TutorialType stop : {TutorialType::FocusEnd, TutorialType::FocusStart, TutorialType::None,
                            static_cast<TutorialType>(302)}) {
    SCOPED_TRACE(static_cast<int>(stop));
    stage.calls.clear();
    // Restarts the script while it is stuck on the previous stop, so this also shows that a stuck
    // script can be started afresh.
    Run({Row(1, stop), Row(2, TutorialType::SayActor, TutorialActionType::ActorSystem)});
    h.Step(60);
    // The views are hidden before the kind is looked at, so even a step that goes nowhere clears
    // the screen.
    EXPECT_EQ(stage.calls, std::vector<std::string>{"hide"});
    EXPECT_EQ(At(), 0);
  }
}

TEST_F(TutorialScriptTest, HaltStepWaitsForItsStateAndResumeEntersIt) {
  // The Runner asks for Ready and then Access; the halt at Access lets the script go on while
  // the run stands still, and the resume step lets the run into Access.
  Run({Row(1, TutorialType::WaitRunAccess), Row(2, TutorialType::SayActor, TutorialActionType::ActorSystem),
       Row(3, TutorialType::ResumeRun), Row(4, TutorialType::Delay)});
  h.Step(30);
  EXPECT_EQ(At(), 0) << "the halt step waits for the run";
  h.Main().SetStateRun(StateRun::Ready);
  EXPECT_EQ(h.Main().GetStateRun(), StateRun::Ready);
  h.Main().SetStateRun(StateRun::Access);
  EXPECT_EQ(h.Main().GetStateRun(), StateRun::Ready) << "halted before Access";
  // Two default waits: 7 frames from the halt to the line, which completes at once, and 7 more to
  // the resume step at index 2.
  h.Step(14);
  EXPECT_EQ(At(), 2) << "the halt completed, the line was said, the resume is next";
  // Checks only that Ready was left, as the run need not remain in Access once it is let go.
  EXPECT_NE(h.Main().GetStateRun(), StateRun::Ready) << "resumed into Access";
  EXPECT_FALSE(h.Main().isPause);
}

TEST_F(TutorialScriptTest, HaltForTheStateAlreadyRequestedCompletesAtOnce) {
  // Requested before the script starts, so the halt has to look at the present state and not just
  // wait for the next request.
  h.Main().SetStateRun(StateRun::Ready);
  Run({Row(1, TutorialType::WaitRunReady), Row(2, TutorialType::Delay)});
  h.Step(7);
  EXPECT_EQ(At(), 1);
  // The run is held even though it had already entered the state, and stays held until a resume
  // step.
  EXPECT_TRUE(h.Main().isPause);
}

TEST_F(TutorialScriptTest, HaltForAStateTheRunNeverReachesKeepsTheScriptWaiting) {
  Run({Row(1, TutorialType::WaitRunBattleFirewall), Row(2, TutorialType::Delay)});
  // A halt holds back only the state it names; other states are entered as usual.
  h.Main().SetStateRun(StateRun::Ready);
  h.Step(120);
  EXPECT_EQ(At(), 0);
  EXPECT_EQ(h.Main().GetStateRun(), StateRun::Ready) << "the player keeps playing";
}

TEST_F(TutorialScriptTest, ScriptedActionsOfEitherSide) {
  PlayerData& runner = h.Main().GetPlayerData(RacesType::Runner);
  // Starting from zero keeps the 3 added points clear of the cap.
  runner.actionPoint = 0;
  const int credit = h.Main().GetPlayerData(RacesType::Demon).credit;
  Run({Row(1, TutorialType::ActionRunner, TutorialActionType::ActionAddAp, 3),
       Row(2, TutorialType::ActionEnterprise, TutorialActionType::ActionAddCredit, 7),
       Row(3, TutorialType::ActionEnterprise, TutorialActionType::ActionUseCard, 22000066, 2),
       Row(4, TutorialType::ActionRunner, TutorialActionType::ActionUseRun, 0, 3),
       Row(5, TutorialType::ActionRunner, TutorialActionType::ActionSuccess),
       Row(6, TutorialType::ActionRunner, TutorialActionType::ActionFail),
       Row(7, TutorialType::ActionEnterprise, TutorialActionType::ActionKeepBuff),
       Row(8, TutorialType::ActionEnterprise, TutorialActionType::ActionLineBuff),
       Row(9, TutorialType::ActionEnterprise, TutorialActionType::ActionTargetBuff),
       Row(10, TutorialType::ActionEnterprise, TutorialActionType::ActionKeepBuffLineDeActive),
       Row(11, TutorialType::ActionRunner, TutorialActionType::ActionElementSlotActive),
       Row(12, TutorialType::ActionRunner, TutorialActionType::ActionElementSlotDeActive),
       Row(13, TutorialType::ActionRunner, TutorialActionType::ActorRunner)});
  // The thirteenth row comes up after 12 waits, at frame 84. The 14 further frames would move the
  // cursor to 13 if that row completed.
  h.Step(7 * 14);
  EXPECT_EQ(runner.actionPoint, 3);
  EXPECT_EQ(h.Main().GetPlayerData(RacesType::Demon).credit, credit + 7);
  ASSERT_EQ(stage.cards.size(), 1u);
  // The side comes from the step's type, ActionEnterprise, as the row itself has no field for it.
  EXPECT_EQ(stage.cards[0].racesType, RacesType::Demon);
  EXPECT_EQ(stage.cards[0].cardId, 22000066);
  EXPECT_EQ(stage.cards[0].lineIndex, 2);
  EXPECT_EQ(stage.cards[0].lineSlotIndex, -1);
  ASSERT_EQ(stage.runs.size(), 1u);
  EXPECT_EQ(stage.runs[0].stateRun, StateRun::SelectLine);
  EXPECT_EQ(stage.runs[0].lineIndex, 3);
  std::vector<std::string> actions;
  for (const std::string& c : stage.calls)
    if (c != "hide") actions.push_back(c);
  // ActionKeepBuffLineDeActive accounts for two entries, "unselect" and then "guide---". The first
  // four rows leave none, since they change resources or go to the packet lists.
  EXPECT_EQ(actions, (std::vector<std::string>{"state21", "state19", "guide--K", "guideL--", "guide-S-", "unselect",
                                               "guide---", "panel+", "panel-"}));
  EXPECT_EQ(At(), 12) << "a speaker action is no scripted action: the script stops there";
}

TEST_F(TutorialScriptTest, AddApIsCappedAtTheSidesMaximum) {
  PlayerData& runner = h.Main().GetPlayerData(RacesType::Runner);
  runner.actionPoint = runner.actionPointMax - 1;
  Run({Row(1, TutorialType::ActionRunner, TutorialActionType::ActionAddAp, 3)});
  // Uncapped, the sum would be the maximum plus 2. No frame is stepped because the first row acts
  // inside Start.
  EXPECT_EQ(runner.actionPoint, runner.actionPointMax);
}

TEST_F(TutorialScriptTest, RaiseUpOnAnEmptyPlaceStopsTheScriptInsteadOfCrashing) {
  // Lane 4 with stage -1 holds nothing to raise. The step then stays uncompleted and the delay
  // after it is not reached.
  Run({Row(1, TutorialType::ActionEnterprise, TutorialActionType::ActionRaiseUp, 0, 4, -1),
       Row(2, TutorialType::Delay)});
  h.Step(30);
  EXPECT_EQ(At(), 0);
}

}  // namespace
