// Event and keep-event skills: effects on play, at the steps of a run and at its end, and
// the draws that travel in the skill packet.
#include "tests/rules/skills/skill_fixture.h"

namespace {

// Each card built here carries one skill row. Runner cards have to be made before Start, which
// copies those made so far into the deck; a Demon card can come later, as the one with row 2504
// does.
class EventSkillTest : public SkillFixture {
 protected:
  // The row number is also the key into h.Env().skills, so tests set dice, amount or cool time
  // after this call. The card costs 1 credit, which the expected credits below take into account.
  int64_t Event(int style, int64_t row, RacesType side = RacesType::Demon) {
    Row(row, SkillType::Event, style);
    return NewCard(side, CardCategory::Spell, FieldType::Event, {row});
  }
  int64_t Keep(int style, int64_t row) {
    Row(row, SkillType::KeepEvent, style);
    return NewCard(RacesType::Demon, CardCategory::Fortify, FieldType::KeepBuff, {row});
  }
  // The card is made on the first call and shared by later creatures of the same test. It has
  // power 0 itself, so the wanted power goes in through powerOrigin and a recalculation; IsActive
  // is set by hand instead of playing an activation.
  std::shared_ptr<CreatureSlotData> Wall(int lane, int power = 10, bool active = true) {
    if (!wall_) wall_ = NewCard(RacesType::Demon, CardCategory::Creature, FieldType::Creature, {}, ElementType::Fire, 0, 2);
    auto c = Unit(Play(RacesType::Demon, wall_, lane));
    c->powerOrigin = power;
    c->ReCalculatePower();
    c->IsActive = active;
    return c;
  }
  void EndRun(int lane) {
    Board().ReadyRun(lane);
    Reg().ActiveEndRun();  // solo: the end-of-skill packet follows at once
  }
  int64_t wall_ = 0;
};

// The four styles share one board, so their order counts: the creatures placed for styles 13 and
// 21 are still there when style 12 counts the active ones.
TEST_F(EventSkillTest, ImmediateEffectsTable) {
  const int64_t counterSum = Event(24, 2001, RacesType::Runner);
  h.Env().skills[2001].defaultDice = 50;
  const int64_t downActive = Event(13, 2002);
  h.Env().skills[2002].defaultDice = 25;
  const int64_t lineDebuff = Event(21, 2003, RacesType::Runner);
  h.Env().skills[2003].defaultDice = 30;
  const int64_t perActive = Event(12, 2004);
  h.Env().skills[2004].amount = 2;
  Start();
  // 24: device tokens 3, -1 and 4 with 50 %: counter 7, +4 MP (3.5 rounds to even).
  Play(RacesType::Runner, harness_cards::kTool);
  Play(RacesType::Runner, harness_cards::kFood);
  h.Step(2);
  ASSERT_EQ(Slots().SlotDatas.size(), 2u);
  Slots().SlotDatas[0]->Token = 3;
  Slots().SlotDatas[1]->Token = -1;
  // From 0, the cost takes 1 and the skill gives 2. Only the positive token counts: with the -1
  // added in, 2 x 50 % would give 1 and leave 0.
  R().credit = 0;
  Play(RacesType::Runner, counterSum);
  EXPECT_EQ(R().credit, 1);  // 3 x 50 % rounds to 2 ... after the card's own cost of 1
  Slots().SlotDatas[1]->Token = 4;
  R().credit = 1;
  Play(RacesType::Runner, counterSum);
  EXPECT_EQ(R().credit, 1 - 1 + 4);
  // 13: an active creature of power 10 with 25 % loses 2 (2.5 to even); an inactive one nothing.
  auto active = Wall(0, 10, true);
  auto idle = Wall(0, 10, false);
  Play(RacesType::Demon, downActive);
  EXPECT_EQ(active->Power, 8);
  EXPECT_EQ(idle->Power, 10);
  // 21: power 7 with 30 %: 2 (floored).
  auto seven = Wall(1, 7);
  Play(RacesType::Runner, lineDebuff, 1);
  EXPECT_EQ(seven->Power, 5);
  // 12: MP per active creature on the board.
  D().credit = 0;
  Play(RacesType::Demon, perActive);
  // Two of the three creatures count, active and seven; idle does not. Each gives the row's amount
  // of 2, so 4 less the cost of 1 makes 3.
  EXPECT_EQ(D().credit, 2 * 2 - 1);
}

TEST_F(EventSkillTest, LaneBoundMarksWaitForTheirLane) {
  const int64_t mark = Event(10, 2101, RacesType::Runner);
  Start();
  auto c = Wall(2);
  c->activeSkillIds.clear();  // the Runner crashed them all
  Play(RacesType::Runner, mark, 2);
  SkillBaseModel* s = LastSkillOfCard(mark);
  // ReadyRun sets the lane of the run and the hook is then called directly, so no run has to be
  // walked. Lane 1 is not the mark's lane: the creature is untouched and the skill stays for a
  // later run.
  Board().ReadyRun(1);
  s->EndAccess(1);
  EXPECT_FALSE(c->deActiveTarget);
  EXPECT_FALSE(s->removeStandBy);
  Board().ReadyRun(2);
  s->EndAccess(2);
  EXPECT_TRUE(c->deActiveTarget);
  EXPECT_TRUE(s->removeStandBy);
}

TEST_F(EventSkillTest, RandomCreaturePowerDownSendsOnePacketPerCandidate) {
  const int64_t card = Event(22, 2201, RacesType::Runner);
  h.Env().skills[2201].credit = 3;
  h.Env().skills[2201].amount = 1;
  Start();
  Wall(0);
  Wall(1);
  const size_t before = h.Env().skillPackets.size();
  Play(RacesType::Runner, card);
  EXPECT_EQ(h.Env().skillPackets.size() - before, 2u);  // the third repetition finds no candidate
  // Two drops of 1 take the total from 20 to 18. A creature already hit is not drawn again, or a
  // third drop would leave 17.
  EXPECT_EQ(Board().GetCreature(0, 0)->Power + Board().GetCreature(1, 0)->Power, 18);
}

TEST_F(EventSkillTest, EndRunGambleRetriesUntilItsLane) {
  const int64_t card = Event(38, 2301);
  auto& row = h.Env().skills[2301];
  Start();
  auto c = Wall(3);
  c->activeSkillIds.clear();
  row.defaultDice = 0;  // fails
  Play(RacesType::Demon, card, 3);
  SkillBaseModel* failing = LastSkillOfCard(card);
  // A failed draw ends the skill at the first run end, without regard to the lane: none was made
  // ready here.
  failing->RunEnd();
  EXPECT_TRUE(failing->removeStandBy);
  h.Env().skills[2301].defaultDice = 101;
  Play(RacesType::Demon, card, 3);
  SkillBaseModel* s = LastSkillOfCard(card);
  Board().ReadyRun(1);
  s->RunEnd();
  EXPECT_FALSE(s->removeStandBy);  // another lane: stays, draws again next time
  Board().ReadyRun(3);
  s->RunEnd();
  EXPECT_TRUE(c->reverseSpawnTarget);
}

TEST_F(EventSkillTest, DefeatCostOnlyInItsLaneAndStaminaBoostsStackAndEnd) {
  const int64_t cost = Event(11, 2401);
  h.Env().skills[2401].defaultDice = 50;
  const int64_t boost = Event(31, 2402, RacesType::Runner);
  h.Env().skills[2402].defaultDice = 20;
  h.Env().skills[2402].coolTime = 1000;
  Start();
  Play(RacesType::Demon, cost, 2);
  SkillBaseModel* s = LastSkillOfCard(cost);
  R().credit = 7;
  Board().ReadyRun(1);
  s->RunFail();
  EXPECT_EQ(R().credit, 7);
  Board().ReadyRun(2);
  s->RunFail();
  EXPECT_EQ(R().credit, 3);  // 3.5 rounds to 4
  auto& clock = h.Main().Runner().ActionTimer();
  const float base = clock.multiPly;
  Play(RacesType::Runner, boost);
  // Each play adds 0.2 for one second. With the two frames that Play steps, the second starts
  // about 0.53 s after the first. By about 1.17 s the first has run out, leaving 0.2, and by about
  // 1.77 s the second has too.
  h.StepSeconds(0.5);
  Play(RacesType::Runner, boost);
  EXPECT_NEAR(clock.multiPly - base, 0.4f, 1e-5);
  h.StepSeconds(0.6);
  EXPECT_NEAR(clock.multiPly - base, 0.2f, 1e-5);
  h.StepSeconds(0.6);
  EXPECT_NEAR(clock.multiPly - base, 0.0f, 1e-5);
}

TEST_F(EventSkillTest, PerClientDrawsAreMadeOnceOnTheOwnersSide) {
  const int64_t mana = Event(30, 2501, RacesType::Runner);
  h.Env().skills[2501].defaultDice = 101;
  h.Env().skills[2501].amount = 4;
  const int64_t stamina = Event(43, 2502, RacesType::Runner);
  h.Env().skills[2502].defaultDice = 101;
  h.Env().skills[2502].amount = 2;
  const int64_t strip = Event(33, 2503, RacesType::Runner);
  Start();
  TwoPlayer(RacesType::Demon);  // the opponent's client: no draw, no change
  R().credit = 5;
  Play(RacesType::Runner, mana);
  EXPECT_EQ(R().credit, 4);  // only the card's cost
  TwoPlayer(RacesType::Runner);
  R().credit = 5;
  Play(RacesType::Runner, mana);
  EXPECT_EQ(R().credit, 8);
  const int sp = R().actionPoint;
  Play(RacesType::Runner, stamina);
  EXPECT_EQ(R().actionPoint, sp + 2);  // above the maximum
  // 33: the draw of which card's buffs go travels with the packet.
  auto c = Wall(0);
  Play(RacesType::Demon, Event(5, 2504), 0, 0);
  ASSERT_EQ(c->Buff->GetBuffs().size(), 1u);
  const size_t sent = h.Env().skillPackets.size();
  Play(RacesType::Runner, strip, 0, 0);
  EXPECT_EQ(h.Env().skillPackets.size(), sent + 1);
  EXPECT_TRUE(c->Buff->GetBuffs().empty());
}

TEST_F(EventSkillTest, Style45WeakensItsLaneByAPercentAfterARunThere) {
  const int64_t card = Event(45, 2601, RacesType::Runner);
  h.Env().skills[2601].defaultDice = 30;
  Start();
  auto c = Wall(1, 10);
  Play(RacesType::Runner, card, 1);
  SkillBaseModel* s = LastSkillOfCard(card);
  Board().ReadyRun(1);
  s->RunEnd();
  EXPECT_EQ(c->Power, 7);  // 10 x 30 / 100, not 10 x 30
  // The weakening lasts until the next run end, even one in another lane: the power comes back and
  // the skill is flagged for removal.
  Board().ReadyRun(0);
  s->RunEnd();
  EXPECT_EQ(c->Power, 10);
  EXPECT_TRUE(s->removeStandBy);
}

// ---- keep-event ----

TEST_F(EventSkillTest, AThirdKeepBuffEndsTheOldestKeepSkillAtOnce) {
  const int64_t restart = Keep(1, 2701);
  const int64_t cost = Keep(10, 2702);
  const int64_t force = Keep(6, 2703);
  Start();
  Play(RacesType::Demon, harness_cards::kCore, 0);
  Play(RacesType::Demon, restart, 0);
  SkillBaseModel* first = LastSkillOfCard(restart);
  // The id is copied while the skill is alive. The third play takes the skill out of the registry,
  // so first must not be read after that.
  const int64_t firstId = first->InstantId;
  Play(RacesType::Demon, cost, 0);
  Play(RacesType::Demon, force, 0);
  EXPECT_EQ(Reg().GetSkillBaseModel(firstId), nullptr);
  EXPECT_FALSE(Board().GetLine(0)->Buffs->HasBuff(firstId));
  EXPECT_EQ(Board().GetLine(0)->Buffs->RootList().size(), 2u);
}

TEST_F(EventSkillTest, KeepCostsAndRestart) {
  const int64_t failCost = Keep(10, 2801);
  h.Env().skills[2801].defaultDice = 50;
  const int64_t keepCost = Keep(5, 2802);
  h.Env().skills[2802].defaultDice = 30;
  const int64_t restart = Keep(1, 2803);
  Start();
  Play(RacesType::Demon, failCost, 0);
  Play(RacesType::Demon, keepCost, 1);
  Play(RacesType::Demon, restart, 2);
  R().credit = 7;
  Board().ReadyRun(0);
  LastSkillOfCard(failCost)->RunFail();
  EXPECT_EQ(R().credit, 3);  // 3.5 to even: 4
  R().credit = 7;
  Board().ReadyRun(1);
  LastSkillOfCard(keepCost)->OpenTreasure(1);
  EXPECT_EQ(R().credit, 5);  // 2.1 floored: 2
  // Restart with its keep buff gone does nothing.
  SkillBaseModel* r = LastSkillOfCard(restart);
  // The lane's buff is found by the skill's InstantId, and the skill depends on it: once the buff
  // is gone, the hook neither restarts the run nor flags the skill for removal.
  Board().GetLine(2)->Buffs->RemoveBuff(r->InstantId);
  Board().ReadyRun(2);
  r->EndAccess(2);
  EXPECT_NE(Board().avatar.state(), StateAvatar::ReStart);
  EXPECT_FALSE(r->removeStandBy);
}

TEST_F(EventSkillTest, PowerDownUntilNextRunEndNeedsARunThroughItsLane) {
  const int64_t card = Keep(2, 2901);
  h.Env().skills[2901].defaultDice = 50;
  Start();
  auto c = Wall(4, 10);
  Play(RacesType::Demon, card, 4);
  SkillBaseModel* s = LastSkillOfCard(card);
  Board().ReadyRun(0);
  s->EndAccess(0);
  s->RunEnd();
  EXPECT_EQ(c->Power, 10);  // another lane: nothing
  Board().ReadyRun(4);
  // Half of 10 is taken, and the drop is still there after the RunEnd of the very run that went
  // through the lane. The end of the next run, here in lane 1, gives the power back.
  s->EndAccess(4);
  s->RunEnd();
  EXPECT_EQ(c->Power, 5);
  Board().ReadyRun(1);
  s->RunEnd();
  EXPECT_EQ(c->Power, 10);
  EXPECT_TRUE(s->removeStandBy);
}

TEST_F(EventSkillTest, RunStopLinkReachesLaterCreaturesWhileItLives) {
  const int64_t card = Keep(3, 3001);
  Start();
  Play(RacesType::Demon, card, 1);
  SkillBaseModel* s = LastSkillOfCard(card);
  // This creature comes after the keep card, so the link has to be made for newcomers too. It
  // shows in two places under the skill's own id: as a buff and among the creature's active
  // skills.
  auto later = Wall(1);
  h.Step(2);
  EXPECT_TRUE(later->Buff->HasBuff(s->InstantId));
  EXPECT_NE(std::find(later->activeSkillIds.begin(), later->activeSkillIds.end(), s->InstantId),
            later->activeSkillIds.end());
  EXPECT_TRUE(Reg().UseSkill(*later, s->InstantId, RacesType::Runner));  // ends the run
  // UseSkill has ended the run, so the lane is made ready again before the opening. The opening
  // cuts the link: the buff leaves this creature, and one placed afterwards gets none.
  Board().ReadyRun(1);
  s->OpenTreasure(1);
  EXPECT_FALSE(later->Buff->HasBuff(s->InstantId));
  auto after = Wall(1);
  h.Step(2);
  EXPECT_FALSE(after->Buff->HasBuff(s->InstantId));
}

}  // namespace
