// The Demon AI: scoring of its normal mode, its reaction to a run, its placements and its
// object actions, over the headless rules model.
#include <gtest/gtest.h>

#include "client/ai/action_nodes.h"
#include "client/ai/check_nodes.h"
#include "client/ai/demon_priority_node.h"
#include "client/ai/run_priority_nodes.h"
#include "tests/ai/ai_fixture.h"

namespace {

using namespace harness_cards;

// Tests call Check after changing the board and before scoring it; those that write the blackboard
// counts themselves go without it. P() returns a reference, so a test can also plant scores
// instead of computing them.
class DemonAITest : public AIFixtureBase<BTTrainingDemonAIBlackBoard> {
 protected:
  void BeginDemon() { Begin(RacesType::Demon); }
  void Check() {
    KeepCheckNode(*board).Execute();
    FortressCheckNode(*board).Execute();
  }
  BTPriorityData& P() { return board->PriorityData; }
};

// Follows one decision from scoring to the board: creature placement scores 11 against 6 for a
// keep, so FortressSpawn is chosen, and the action node then has to put that very card on the
// chosen lane.
TEST_F(DemonAITest, EmptyBoardPlacesTheCheapestCreatureOnARandomEmptyLane) {
  h.demonDeckIds = {kCore, kTrap, kTreasure, kFireWall, kWaterWall, kEarthWall, kEvent, kKeepBuff};
  BeginDemon();
  Check();
  // ScriptedRandom would answer with the minimum if the queue were empty or the pick out of range,
  // so ending on lane 3 shows that this pick was used.
  rnd.picks = {3};  // the empty lane
  DemonNormalSafePriorityCheckNode node(*board);
  EXPECT_EQ(node.Execute(), Result::SUCCESS);
  EXPECT_EQ(P().FortressSpawn, 11);
  EXPECT_EQ(P().KeepSpawn, 6);
  EXPECT_EQ(P().executeActionType, BTExecuteAction::FortressSpawn);
  EXPECT_EQ(P().BestSpawnFortressLineIndex, 3);
  EXPECT_EQ(P().BestElementType, ElementType::Earth) << "equal costs: the later creature is the cheapest";

  DemonNormalActionNode(*board).Execute();
  h.StepSeconds(0.1);
  ASSERT_EQ(h.Board().CountFirewall(3), 1);
  EXPECT_EQ(h.Board().GetCreature(3, 0)->Card.num, kEarthWall);
}

// The score for a keep depends on keeps per creature: 2/6 is about 0.333 and scores 5, while 3/6
// is 0.5 and scores only 1. The limits cut in at 5 keeps and at 15 creatures, and a placement at
// its limit scores 0.
TEST_F(DemonAITest, PlacementScoresAtTheirLimits) {
  BeginDemon();
  struct Row {
    int keeps, creatures, keepScore;
    bool canKeep, canFortress;
  };
  const Row rows[] = {
      {0, 0, 6, true, true},    // first keep
      {2, 6, 5, true, true},    // 0.333 <= 0.35
      {3, 6, 1, true, true},    // 0.5
      {5, 6, 0, false, true},   // keeps at the lane limit
      {4, 14, 5, true, true},   // one creature below the limit
      {4, 15, 5, true, false},  // creatures at the limit
  };
  // The counts go straight onto the blackboard, so no cards need placing. Cores and traps stay at
  // 0 to let only the two counts under test vary. Resetpriority then clears the previous row's
  // scores before Caching and the calculations.
  for (const auto& r : rows) {
    board->SetValueInt(BTKey::KeepSpawnCount, r.keeps);
    board->SetValueInt(BTKey::FortressSpawnCount, r.creatures);
    board->SetValueInt(BTKey::CoreCount, 0);
    board->SetValueInt(BTKey::TrapCount, 0);
    DemonNormalSafePriorityCheckNode node(*board);
    node.Resetpriority();
    node.Caching();
    node.CalcFortressPriority();
    node.CalcKeepPriority();
    EXPECT_EQ(P().CanKeepSpawn, r.canKeep) << r.keeps << "/" << r.creatures;
    EXPECT_EQ(P().CanFortressSpawn, r.canFortress) << r.keeps << "/" << r.creatures;
    EXPECT_EQ(P().KeepSpawn, r.keepScore) << r.keeps << "/" << r.creatures;
    if (!r.canFortress) {
      EXPECT_EQ(P().FortressSpawn, 0);
    }
  }
}

// The core on lane 2 stays on the board for both halves. Alone it yields a raise score of at least
// 100; once a treasure lies on lane 0, the walk ends there with an Active score of 15 and never
// reaches the core.
TEST_F(DemonAITest, KeepWalkRaisesARipeCoreAndStopsAtATreasure) {
  BeginDemon();
  PutKeep(h, 2, kCore, 4);
  Check();
  DemonNormalSafePriorityCheckNode node(*board);
  node.Resetpriority();
  node.Caching();
  node.CalcKeepActive();
  EXPECT_GE(P().RaiseUp, 100);
  EXPECT_EQ(P().BestCoreRaiseUp, 2);

  PutKeep(h, 0, kTreasure);
  Check();
  node.Resetpriority();
  node.Caching();
  node.CalcKeepActive();
  EXPECT_EQ(P().Active, 15);
  EXPECT_EQ(P().RaiseUp, 0) << "the walk stopped at the treasure on lane 0";
  EXPECT_EQ(P().BestCoreRaiseUp, -1);
}

// Both placements are set to 7 and the rolls decide. A failed first roll gives RaiseUp and
// lengthens the streak; a passed first roll leads to a second, which picks the keep on failure and
// the creature on success.
TEST_F(DemonAITest, TieBetweenPlacementsGoesToTheTieRule) {
  BeginDemon();
  struct Row {
    std::deque<bool> gambles;
    BTExecuteAction next;
    int streak;
  };
  const Row rows[] = {{{false}, BTExecuteAction::RaiseUp, 1},
                      {{true, false}, BTExecuteAction::KeepSpawn, 0},
                      {{true, true}, BTExecuteAction::FortressSpawn, 0}};
  for (const auto& r : rows) {
    DemonNormalSafePriorityCheckNode node(*board);
    node.Resetpriority();
    // Reset for each row, so that a streak of 1 can only come from this call.
    board->raiseUpCount = 0;
    P().KeepSpawn = P().FortressSpawn = 7;
    rnd.gambles = r.gambles;
    node.CalcExecutionPriority();
    EXPECT_EQ(P().executeActionType, r.next);
    EXPECT_EQ(board->raiseUpCount, r.streak);
  }
}

TEST_F(DemonAITest, RedrawnElementUsesTheDrawNumbering) {
  BeginDemon();
  for (int lane = 0; lane < 5; ++lane) PutCreature(h, lane, kFireWall);
  Check();
  // Set by hand, so the test does not depend on the card PreCaching took from the deck.
  board->cheapCreatureCard = std::make_shared<CardData>(h.Env().cards.at(kFireWall));
  rnd.picks = {0, 1};  // Fire again (the start), then draw 1
  DemonNormalSafePriorityCheckNode node(*board);
  node.Resetpriority();
  node.Caching();
  node.CalcFortressSpawnDetailPriority();
  EXPECT_EQ(P().BestElementType, ElementType::Water) << "draw 1 is Water, not ElementType 1 (Earth)";
}

// Two variants could mislead the choice: a creature costing 150 and a core that carries the Fire
// element. They enter the card table before the match starts because the deck refers to them by
// id.
TEST_F(DemonAITest, CheapCreatureAndFortressCardAreCreatures) {
  const int64_t dear = AddCard(kWaterWall, 22000290);
  h.Env().cards[dear].credit = 150;
  const int64_t fireCore = AddCard(kCore, 22000190);
  h.Env().cards[fireCore].firewallType = ElementType::Fire;
  h.demonDeckIds = {fireCore, kCore, dear, kFireWall, kTrap, kTreasure, kEvent, kKeepBuff};
  BeginDemon();
  ASSERT_TRUE(board->cheapCreatureCard);
  EXPECT_EQ(board->cheapCreatureCard->num, kFireWall);
  // The cheap card is a cached choice, so after a deck swap PreCaching must run again before it
  // reflects the new deck.
  board->AIData().battleDeck.deckCards.clear();
  board->AIData().battleDeck.SetDeck({h.Env().cards.at(dear)});
  board->PreCaching();
  ASSERT_TRUE(board->cheapCreatureCard) << "above the bound the cheapest creature still counts";
  EXPECT_EQ(board->cheapCreatureCard->num, dear);

  // Both cards in this deck are Fire, so matching the element alone could pick the core; the
  // card's kind has to be checked too.
  board->AIData().battleDeck.deckCards.clear();
  board->AIData().battleDeck.SetDeck({h.Env().cards.at(fireCore), h.Env().cards.at(kFireWall)});
  P().BestElementType = ElementType::Fire;
  P().BestSpawnFortressLineIndex = 1;
  ActionDemonNode(*board).FortressSpawn();
  h.StepSeconds(0.1);
  EXPECT_EQ(actions->useCardCalls, 1);
  ASSERT_EQ(h.Board().CountFirewall(1), 1);
  EXPECT_EQ(h.Board().GetCreature(1, 0)->Card.num, kFireWall) << "the Fire core is not a creature";
}

// Separates refusals that waiting can cure from those it can't. A lane with three creatures or
// with a keep already on it drops the waiting action, while a shortage of action points keeps it.
TEST_F(DemonAITest, RefusedPlacementsRetryOrCancelByCause) {
  BeginDemon();
  for (int i = 0; i < 3; ++i) PutCreature(h, 1, kFireWall);
  P().executeActionType = BTExecuteAction::FortressSpawn;
  board->SetNextExceute(h.Env().cards.at(kWaterWall), 1, -1, "water");
  EXPECT_FALSE(board->ExecuteWaitAction());
  EXPECT_FALSE(board->IsReadyExecuteAction()) << "full lane: dropped";

  Data().actionPoint = 0;
  P().executeActionType = BTExecuteAction::FortressSpawn;
  board->SetNextExceute(h.Env().cards.at(kWaterWall), 2, -1, "water");
  EXPECT_FALSE(board->ExecuteWaitAction());
  EXPECT_TRUE(board->IsReadyExecuteAction()) << "no SP: retried next tick";
  // The waiting action is not set again here: the one refused a moment ago must still be stored
  // and now succeed.
  Data().actionPoint = 10;
  EXPECT_TRUE(board->ExecuteWaitAction());
  EXPECT_FALSE(board->IsReadyExecuteAction());

  PutKeep(h, 4, kCore);
  // A nonzero delay is planted so that the check for 0 below proves that dropping the action
  // clears it.
  board->delay = 2;
  P().executeActionType = BTExecuteAction::KeepSpawn;
  board->SetNextExceute(h.Env().cards.at(kTrap), 4, -1, "trap");
  EXPECT_FALSE(board->ExecuteWaitAction());
  EXPECT_FALSE(board->IsReadyExecuteAction()) << "lane already has a keep: dropped";
  EXPECT_EQ(board->delay, 0);
}

// A core already at its raise maximum must be completed, not raised once more. Ripe traps get
// neither call, even when they are the only keeps left on the board.
TEST_F(DemonAITest, RaiseUpCompletesARipeCoreAndPassesRipeTraps) {
  BeginDemon();
  auto core = PutKeep(h, 1, kCore, 2);  // raise max 2: ripe
  P().BestCoreRaiseUp = 1;
  P().RaiseUp = 5;
  DemonNormalActionNode(*board).RandomRaiseUp();
  EXPECT_EQ(actions->completed, std::vector<int64_t>{core->InstantId});
  EXPECT_TRUE(actions->raised.empty());

  h.Board().BattleFieldLines[1].Treasure.reset();
  PutKeep(h, 0, kTrap, 2);
  PutKeep(h, 3, kTrap, 2);
  // The recorder only ever appends, so the core's entry has to go before the trap half is checked.
  actions->completed.clear();
  P().BestCoreRaiseUp = -1;
  DemonNormalActionNode(*board).RandomRaiseUp();
  EXPECT_TRUE(actions->completed.empty());
  EXPECT_TRUE(actions->raised.empty());
}

// The deck holds no trap although the chosen keep type is Trap. The node must then leave no action
// waiting and must not try to use another card in its place.
TEST_F(DemonAITest, KeepSpawnWithoutACardOfTheKindSetsNothing) {
  h.demonDeckIds = {kCore, kTreasure, kFireWall, kWaterWall, kEarthWall, kEvent, kKeepBuff, kCreatureBuff};
  BeginDemon();
  P().BestKeepSpawnType = CardCategory::Trap;
  P().executeActionType = BTExecuteAction::KeepSpawn;
  DemonNormalActionNode(*board).Execute();
  EXPECT_FALSE(board->IsReadyExecuteAction());
  EXPECT_EQ(actions->useCardCalls, 0);
}

TEST_F(DemonAITest, DuringARunTheAccessedCreatureIsActivatedWhenCreditCovers) {
  BeginDemon();
  PutKeep(h, 2, kCore);
  // The first creature is active and the second is not, so the IsAccessCreatureActive check below
  // would fail if the wrong one were looked up. Access index 3 has to come out as creature index
  // 1, counted from zero.
  PutCreature(h, 2, kFireWall, true);
  auto second = PutCreature(h, 2, kWaterWall);
  h.Board().ReadyRun(2);
  h.Board().BattleFieldLines[2].AccessIndex = 3;
  AccessCheckNode(*board).Execute();
  EXPECT_TRUE(board->GetValueBool(BTKey::IsAccessCreature));
  EXPECT_EQ(board->GetValueInt(BTKey::AccessCreatureIndex), 1);
  EXPECT_EQ(board->GetValueInt(BTKey::RunLineIndex), 2);
  EXPECT_FALSE(board->GetValueBool(BTKey::IsAccessCreatureActive));

  board->SetValueBool(BTKey::IsWaitingCreatureActive, true);
  // Credit of 1 falls short of the cost of 2, and credit of exactly 2 is enough. The order
  // matters: the last row must be the one that activates, because RunActionNode below carries out
  // the decision it leaves behind.
  const std::pair<int, bool> rows[] = {{1, false}, {2, true}};  // the creature costs 2
  for (const auto& [credit, activates] : rows) {
    Data().credit = credit;
    RunPriorityCheckNode(*board).Execute();
    EXPECT_EQ(P().executeActionType, activates ? BTExecuteAction::CreatureActive : BTExecuteAction::None);
  }
  RunActionNode(*board).Execute();
  EXPECT_EQ(actions->activated, std::vector<int64_t>{second->InstantId});
}

// Credit of 30 and a scripted winning roll remove other reasons for holding back. ScriptedRandom
// records each chance it is asked for, so the empty list shows that no roll took place, rather
// than one that was lost.
TEST_F(DemonAITest, RunWithoutACoreOnTheBoardDoesNothing) {
  BeginDemon();
  Data().credit = 30;
  KeepCheckNode(*board).Execute();
  board->SetValueBool(BTKey::IsWaitingCreatureActive, false);
  rnd.gambles = {true};
  RunPriorityCheckNode(*board).Execute();
  EXPECT_EQ(P().executeActionType, BTExecuteAction::None);
  EXPECT_TRUE(rnd.chances.empty()) << "no gamble without a core";
}

}  // namespace
