// The Runner AI: scoring of its normal mode, its card choice, its pending action and its
// firewall battle answer, over the headless rules model.
#include <gtest/gtest.h>

#include "client/ai/action_nodes.h"
#include "client/ai/check_nodes.h"
#include "client/ai/run_priority_nodes.h"
#include "client/ai/runner_priority_node.h"
#include "tests/ai/ai_fixture.h"

namespace {

using namespace harness_cards;

// Drives the Runner AI nodes one at a time over a headless match and checks what they leave on the
// shared blackboard. A test deals a hand with BeginWithHand, sets credit or action points, then
// either calls Score or fills PriorityData itself before running an action node. PriorityData
// links the two halves: scoring writes the best card type, lane and action there, and the action
// node reads them. BeginWithHand has to come first, since the other steps work on the board of a
// started match.
class RunnerAITest : public AIFixtureBase<BTTrainingRunnurAIBlackBoard> {
 protected:
  // The first four ids are the hand (the deck is not shuffled).
  void BeginWithHand(std::vector<int64_t> hand) {
    // The filler comes after the named cards, so it never changes the first four. Ids already in
    // the hand are added again: a hand of four gives a deck of twelve.
    for (int64_t id : {kFire, kWater, kLight, kTool, kFood, kPotion, kRunCard, kDark}) hand.push_back(id);
    h.runnerDeckIds = hand;
    Begin(RacesType::Runner);
  }
  // The keep and fortress checks, then the scoring node on a tick where it scores.
  void Score() {
    KeepCheckNode(*board).Execute();
    FortressCheckNode(*board).Execute();
    // Scoring happens on the third tick, so a delay of 2 makes the single Execute below that tick.
    board->delay = 2;
    node = std::make_unique<RunnerNormalSafePriorityCheckNode>(*board);
    node->Execute();
  }
  // A reference into the board: a test can write through it to prepare a state, as well as read
  // the result.
  BTPriorityData& P() { return board->PriorityData; }
  std::unique_ptr<RunnerNormalSafePriorityCheckNode> node;
};

TEST_F(RunnerAITest, ToolAndWaterOnAnEmptyBoardChooseTheItem) {
  BeginWithHand({kTool, kWater, kDark, kLight});
  Data().credit = 20;
  Data().actionPoint = 5;  // below AP_RUNNER_MAX: no full-SP run bonus
  Score();
  // 1 + 7, the same sum as in ManyRunsGiveTheToolTheBonusOnly but without the 20 that its three
  // runs add. It beats the element's 7 by one, which decides the Tool slot and the Item action
  // below.
  EXPECT_EQ(P().Tool, 8);
  EXPECT_EQ(P().Element, 7);
  EXPECT_EQ(P().BestElementType, ElementType::Water);
  EXPECT_EQ(P().Run, 2);
  EXPECT_EQ(P().RunBestLineIndex, 0) << "the random pick over the empty lanes";
  EXPECT_EQ(P().BestSlotType, CardCategory::Tool);
  EXPECT_EQ(P().executeActionType, BTExecuteAction::Item);

  RunnerNormalActionNode(*board).Execute();
  h.StepSeconds(0.1);
  ASSERT_EQ(h.Main().RunnerSlot().SlotDatas.size(), 1u) << "the tool went through the side model";
  EXPECT_EQ(h.Main().RunnerSlot().SlotDatas[0]->Card.num, kTool);
  EXPECT_FALSE(board->IsReadyExecuteAction());
}

TEST_F(RunnerAITest, FourSpellLikeCardsForceTheSpellAction) {
  // Two potions and two run cards under separate ids make four spell-like cards in the hand.
  const int64_t potion2 = AddCard(kPotion, 21000302), run2 = AddCard(kRunCard, 21000402);
  BeginWithHand({kPotion, potion2, kRunCard, run2});
  Data().actionPoint = 5;
  Score();
  EXPECT_EQ(P().Spell, 1000);
  EXPECT_EQ(P().executeActionType, BTExecuteAction::Spell);
  EXPECT_EQ(P().BestSlotType, CardCategory::Potion);
}

TEST_F(RunnerAITest, ScoresOnlyOnTheThirdTickAndNotWhilePending) {
  BeginWithHand({kTool, kWater, kDark, kLight});
  // The node is built here and not through Score, which would preset the delay and skip the ticks
  // being counted.
  RunnerNormalSafePriorityCheckNode n(*board);
  n.Execute();
  n.Execute();
  EXPECT_EQ(P().BestSlotType, CardCategory::None) << "delay 0 -> 1 -> 2 without scoring";
  n.Execute();
  EXPECT_NE(P().BestSlotType, CardCategory::None);
  // The third tick's choice must be gone by now, or the None expected below could not tell a
  // skipped scoring from a leftover.
  board->ReCalcPriority();
  board->PriorityData.IsReadyExecuteAction = true;
  n.Execute();
  EXPECT_EQ(P().BestSlotType, CardCategory::None) << "pending action, no lane raised to 5";
}

TEST_F(RunnerAITest, RipeCoreThatCanBeBrokenWinsTheRun) {
  BeginWithHand({kTool, kWater, kDark, kLight});
  PutKeep(h, 3, kCore, 5);
  Score();
  // A lower bound: action points are not lowered here, so other run bonuses may come on top.
  EXPECT_GE(P().Run, 1000);
  EXPECT_EQ(P().RunBestLineIndex, 3);
  EXPECT_EQ(P().executeActionType, BTExecuteAction::Run);
}

TEST_F(RunnerAITest, ManyRunsGiveTheToolTheBonusOnly) {
  BeginWithHand({kTool, kFood, kWater, kDark});
  Data().actionPoint = 5;
  // Set before Score, because the scoring step both reads the count and resets it.
  P().runCount = 3;
  Score();
  EXPECT_EQ(P().Tool, 1 + 7 + 20);
  EXPECT_EQ(P().Food, 1 + 10) << "runCount was reset by the tool step";
  EXPECT_EQ(P().runCount, 0);
}

TEST_F(RunnerAITest, ElementChoiceTakesTheWantedElementWithoutAPick) {
  BeginWithHand({kFire, kWater, kTool, kFood});
  P().BestSlotType = CardCategory::Element;
  P().BestElementType = ElementType::Water;
  // The queued pick is a tripwire: a random draw would take it off the queue, and the size check
  // at the end would fail.
  rnd.picks = {0};
  RunnerNormalActionNode n(*board);
  auto card = n.GetMyUseCard(false);
  ASSERT_TRUE(card);
  EXPECT_EQ(card->num, kWater);
  EXPECT_EQ(rnd.picks.size(), 1u) << "no random pick was drawn";
}

TEST_F(RunnerAITest, FullSlotsSkipANewDeviceAndFallBackToTheHand) {
  BeginWithHand({kTool, kFire, kWater, kDark});
  auto& slots = h.Main().RunnerSlot();
  for (int64_t id : {AddCard(kFood, 21000210), AddCard(kFood, 21000211), AddCard(kFood, 21000212)})
    slots.AddRunnerSlot(id, h.Env().cards.at(id));
  P().BestSlotType = CardCategory::Tool;
  // Counted from 0, pick 2 of Tool, Fire, Water, Dark is Water. Over a list without the tool it
  // would be Dark, so the result shows which list was used.
  rnd.picks = {2};
  auto card = RunnerNormalActionNode(*board).GetMyUseCard(false);
  ASSERT_TRUE(card);
  EXPECT_EQ(card->num, kWater) << "the tool is skipped; the pick is over the whole hand";
}

TEST_F(RunnerAITest, ASlotEventWithNoDeviceToGoOntoIsNotChosen) {
  // A tool-event card (it upgrades an equipped tool) of the Tool category.
  const int64_t tuneUp = AddCard(kTool, 21000203);
  h.Env().cards[tuneUp].fieldType = FieldType::SlotEvent;
  // The card finds its skill by this id, so it has to equal the num under which the skill is
  // stored below.
  h.Env().cards[tuneUp].skillIds = {31999901};
  SkillData toolEvent;
  toolEvent.num = 31999901;
  toolEvent.skillType = SkillType::ToolEvent;
  h.Env().skills[toolEvent.num] = toolEvent;
  BeginWithHand({tuneUp, kFire, kWater, kDark});
  P().BestSlotType = CardCategory::Tool;
  auto card = RunnerNormalActionNode(*board).GetMyUseCard(false);
  ASSERT_TRUE(card);
  EXPECT_EQ(card->num, kFire) << "no tool equipped: the hand's first other card";

  ASSERT_TRUE(h.Main().Runner().ActionUseCard(kTool, -1, -1));
  h.StepSeconds(0.1);
  ASSERT_EQ(h.Main().RunnerSlot().SlotDatas.size(), 1u);
  // BestSlotType is still Tool, so the equipped tool is what turns the answer from Fire to the
  // event card.
  card = RunnerNormalActionNode(*board).GetMyUseCard(false);
  ASSERT_TRUE(card);
  EXPECT_EQ(card->num, tuneUp) << "with a tool to upgrade";
}

TEST_F(RunnerAITest, RunRunCoreNeedsMatchingElementsAndFourCreditEach) {
  BeginWithHand({kTool, kFire, kWater, kDark});
  PutCreature(h, 1, kFireWall);
  PutCreature(h, 1, kFireWall);
  h.Main().RunnerSlot().AddRunnerElementSlot(7001, h.Env().cards.at(kFire));
  // Two Fire creatures stand in lane 1 at four credit each: 2 x 4 = 8, so 7 is refused and 8 is
  // just enough.
  const std::pair<int, bool> rows[] = {{7, false}, {8, true}};
  for (const auto& [credit, through] : rows) {
    Data().credit = credit;
    EXPECT_EQ(board->RunRunCore(1), through) << "credit " << credit;
  }
  PutCreature(h, 2, kWaterWall);
  // Far more than one creature costs, so the refusals below come from the elements and not from
  // credit.
  Data().credit = 30;
  EXPECT_FALSE(board->RunRunCore(2)) << "no water element equipped";
  EXPECT_TRUE(board->RunRunCore(4)) << "a lane without creatures";
  // Light fights every firewall, the Dark one that no other element matches included.
  PutCreature(h, 3, kDarkWall);
  EXPECT_FALSE(board->RunRunCore(3)) << "only Fire equipped";
  h.Main().RunnerSlot().AddRunnerElementSlot(7002, h.Env().cards.at(kLight));
  EXPECT_TRUE(board->RunRunCore(3));
  EXPECT_TRUE(board->RunRunCore(2)) << "the Water creature too";
}

TEST_F(RunnerAITest, RefusedRunSetsRecalculateAndRefusedPlayTradesOneAP) {
  BeginWithHand({kTool, kFire, kWater, kDark});
  Data().actionPoint = 0;
  P().executeActionType = BTExecuteAction::Run;
  P().RunBestLineIndex = 2;
  // True although the run was refused for want of action points; the refusal shows only in
  // RunReCalculate.
  EXPECT_TRUE(RunnerNormalActionNode(*board).Run());
  EXPECT_TRUE(P().RunReCalculate);
  EXPECT_FALSE(board->IsReadyExecuteAction());
  Score();
  EXPECT_GE(P().Run, 100);

  board->ClearWaitAction();
  Data().actionPoint = 5;
  Data().credit = 0;
  P().executeActionType = BTExecuteAction::Item;
  board->SetNextExceute(h.Env().cards.at(kFire), -1, -1, "fire");
  // Fire cannot be paid with 0 credit. The refused play takes one action point, 5 to 4, and gives
  // one credit, 0 to 1, so a later try starts richer.
  EXPECT_FALSE(board->ExecuteWaitAction());
  EXPECT_EQ(Data().actionPoint, 4);
  EXPECT_EQ(Data().credit, 1);
  EXPECT_TRUE(board->IsReadyExecuteAction()) << "the play stays pending";
}

TEST_F(RunnerAITest, RunWithoutALaneWhileTheLastRunLaneIsOpenStartsNothing) {
  BeginWithHand({kTool, kFire, kWater, kDark});
  P().RunBestLineIndex = -1;
  // Returns false and starts no run, yet the lane index moves from -1 to 0.
  EXPECT_FALSE(RunnerNormalActionNode(*board).Run());
  EXPECT_EQ(P().RunBestLineIndex, 0);
  EXPECT_TRUE(actions->runs.empty());
}

TEST_F(RunnerAITest, BattleIsAnsweredOnTheSecondTickAndExactCreditBreaksThrough) {
  BeginWithHand({kTool, kFire, kWater, kDark});
  RecordingBattleDialog dialog;
  BattlePriorityCheckNode n(*board, dialog);
  board->isBattle = true;
  // Cost and credit are equal on purpose: 9 against 9 is the lowest credit that still breaks
  // through.
  h.Main().BattleField().Battle.ExpectFullManaCost = 9;
  Data().credit = 9;
  EXPECT_EQ(n.Execute(), Result::RUNNING);
  EXPECT_TRUE(dialog.allChecks.empty()) << "the first battle tick only waits";
  EXPECT_EQ(n.Execute(), Result::SUCCESS);
  EXPECT_TRUE(dialog.hiddenActivated);
  EXPECT_EQ(dialog.allChecks, std::vector<bool>{true});
  EXPECT_TRUE(dialog.results.empty()) << "the answer comes after the short wait";
  h.StepSeconds(0.05);
  EXPECT_EQ(dialog.results, std::vector<bool>{true});
  EXPECT_EQ(n.Execute(), Result::RUNNING);
  EXPECT_EQ(dialog.results.size(), 1u) << "one answer per battle";

  board->isBattle = false;
  // Running this check between battles resets the battle state, so the second battle waits one
  // tick and is answered anew.
  BattleCheckNode(*board).Execute();  // the battle ended
  EXPECT_FALSE(board->isBreakCreature);
  board->isBattle = true;
  Data().credit = 8;
  n.Execute();
  n.Execute();
  h.StepSeconds(0.05);
  // The dialog's list is not cleared between battles, so the first entry is the old answer and the
  // second is the new one.
  EXPECT_EQ(dialog.results, (std::vector<bool>{true, false})) << "one credit short: no break-through";
}

}  // namespace
