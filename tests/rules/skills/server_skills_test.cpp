// Treasure, core, trap and active-trap skills at activation, completion and opening.
#include <limits>
#include <map>
#include <string>

#include "client/data/const.h"
#include "tests/rules/skills/skill_fixture.h"

namespace {

class ServerSkillTest : public SkillFixture {
 protected:
  // Both kinds of trap end up in the Trap category, since whatever is neither Core nor Treasure
  // falls through to it. With the default raiseUp of 2, two raises make the server full.
  int64_t Server(FieldType f, SkillType type, int style, int64_t row, int raiseUp = 2) {
    Row(row, type, style);
    const CardCategory cat = f == FieldType::Core ? CardCategory::Core
                             : f == FieldType::Treasure ? CardCategory::Treasure
                                                        : CardCategory::Trap;
    return NewCard(RacesType::Demon, cat, f, {row}, ElementType::None, 0, raiseUp);
  }
  void Activate(CreatureSlotData& s) { h.Main().Demon().UseFieldObject(ActionSlotType::Active, &s); }
};

TEST_F(ServerSkillTest, RegenerationProducesUntilOpenedThenPaysTheRunner) {
  const int64_t card = Server(FieldType::Treasure, SkillType::Treasure, 1, 1001);
  h.Env().skills[1001].coolTime = 5000;
  h.Env().skills[1001].amount = 2;
  Start();
  auto s = Unit(Play(RacesType::Demon, card, 0));
  D().credit = 0;
  R().credit = 0;
  Activate(*s);
  // Production is measured from here, so credit moved by the activation itself does not count. Two
  // periods of 5 s fit into 10.2 s, and 2 x 2 gives the 4 expected below.
  const int afterActivation = D().credit;
  h.StepSeconds(10.2);
  EXPECT_EQ(D().credit, afterActivation + 4);
  EXPECT_EQ(s->ProduceAction, 4);
  Reg().UseSkill(*s, RacesType::Runner);
  EXPECT_EQ(R().credit, 2);
  // These 6 s take the clock past 15 s, where a third production would have come, so an unchanged
  // credit proves the stop.
  h.StepSeconds(6.0);
  EXPECT_EQ(D().credit, afterActivation + 4);  // production ended with the opening
}

TEST_F(ServerSkillTest, SpRegenTreasuresAndCoresUndoWhatTheyDid) {
  struct Case {
    FieldType f;
    SkillType type;
    int style;
    RacesType user;  // who ends it: Runner opens, Demon completes
    bool demonClock;
    float during, after;
  };
  const Case cases[] = {
      {FieldType::Treasure, SkillType::Treasure, 4, RacesType::Runner, true, 0.3f, 0.0f},   // RegenDevilSP opened
      {FieldType::Treasure, SkillType::Treasure, 4, RacesType::Demon, true, 0.3f, 0.3f},    // completed: stays
      {FieldType::Treasure, SkillType::Treasure, 5, RacesType::Runner, false, 0.3f, 0.0f},  // RegenRunnerSP
  };
  int64_t row = 1100;
  std::vector<int64_t> cards;
  for (const Case& c : cases) {
    // The row is counted up inside the call, so the next line sets the dice of the same row: 1101,
    // 1102 and 1103 in turn.
    cards.push_back(Server(c.f, c.type, c.style, ++row));
    h.Env().skills[row].defaultDice = 30;
  }
  Start();
  int lane = 0;
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    auto s = Unit(Play(RacesType::Demon, cards[i], lane++));
    // The cast gives both branches of the conditional the common base type; the Demon and Runner
    // models are different classes and could not be its two results otherwise.
    auto& clock = (c.demonClock ? static_cast<PlayerModel&>(h.Main().Demon()) : h.Main().Runner()).ActionTimer();
    // The base is read anew for each case. The completed treasure leaves its 0.3 on the Demon's
    // clock, and a single base taken before the loop would carry that into any later case on the
    // same clock.
    const float base = clock.multiPly;
    Activate(*s);
    EXPECT_NEAR(clock.multiPly - base, c.during, 1e-5) << i;
    Reg().UseSkill(*s, c.user);
    EXPECT_NEAR(clock.multiPly - base, c.after, 1e-5) << i;
    Board().RemoveObject(*s);
  }
}

TEST_F(ServerSkillTest, CoreNoneScoresForTheTakerWithItsDialogue) {
  const int64_t core = Server(FieldType::Core, SkillType::Core, 0, 1201);
  h.Env().skills[1201].amount = 2;
  Start();
  auto s = Unit(Play(RacesType::Demon, core, 3));
  Reg().UseSkill(*s, RacesType::Runner);
  EXPECT_EQ(R().winPoint, 2);
  EXPECT_EQ(R().GetCoreGetLine(), 3);
  // This has to stop the test on an empty list, because the next line calls back() on it.
  ASSERT_FALSE(h.Main().Message().InGameDialogueMsg.empty());
  EXPECT_EQ(h.Main().Message().InGameDialogueMsg.back().DialogueType, DialogueType::RunnerCore);
}

// The Demon's way to win points: raise a core fully and complete it.
TEST_F(ServerSkillTest, ACompletedCoreScoresForTheDemon) {
  const int64_t core = Server(FieldType::Core, SkillType::Core, 0, 1202);
  h.Env().skills[1202].amount = 1;
  h.Env().localRaces = RacesType::Demon;
  Start();
  auto s = Unit(Play(RacesType::Demon, core, 2));
  // Raising and completing go through the Demon's own requests here, not straight to UseSkill, so
  // action points and credit are filled up first. The core has raiseUp 2 and is ready after two
  // raises.
  D().actionPoint = D().actionPointMax;
  D().credit = 20;
  ASSERT_TRUE(h.Main().Demon().RaiseUpObject(s.get()));
  ASSERT_TRUE(h.Main().Demon().RaiseUpObject(s.get()));
  ASSERT_TRUE(s->CanComplete());
  ASSERT_TRUE(h.Main().Demon().CompleteObject(s.get()));
  h.Step(2);
  EXPECT_EQ(D().winPoint, 1);
  EXPECT_EQ(R().winPoint, 0);
  EXPECT_EQ(h.Main().BattleField().GetFieldObjectData(s->InstantId), nullptr);
}

TEST_F(ServerSkillTest, TrapElementDestroyCountsWholeTokens) {
  const int64_t trap = Server(FieldType::Trap, SkillType::Trap, 1, 1301, 3);
  h.Env().skills[1301].token = 2;
  h.Env().skills[1301].amount = 1;
  Start();
  Play(RacesType::Runner, harness_cards::kFire);
  Play(RacesType::Runner, harness_cards::kWater);
  h.Step(2);
  ASSERT_EQ(Slots().GetAllElementSlot().size(), 2u);
  auto low = Unit(Play(RacesType::Demon, trap, 0));
  // The raise amount is divided by the row's token of 2 and the remainder is dropped. 1 / 2 gives
  // 0, so both elements stay; 3 / 2 gives 1, and one element of two is destroyed.
  low->RaiseAmount = 1;
  Reg().UseSkill(*low, RacesType::Runner);
  EXPECT_EQ(Slots().GetAllElementSlot().size(), 2u);
  auto high = Unit(Play(RacesType::Demon, trap, 1));
  high->RaiseAmount = 3;
  Reg().UseSkill(*high, RacesType::Runner);
  EXPECT_EQ(Slots().GetAllElementSlot().size(), 1u);
}

// The counter and the buffs are separate. Each active treasure adds one to the counter and opening
// it takes one off, here 0, 1, 2, 1, 0; the buffs are laid on the step up from 0 and lifted on the
// step back to 0.
TEST_F(ServerSkillTest, DarknessCounterLaysOnceAndLiftsAtZero) {
  const int64_t card = Server(FieldType::Treasure, SkillType::Treasure, 15, 1401);
  h.Env().skills[1401].defaultDice = 50;
  Start();
  Play(RacesType::Runner, harness_cards::kFire);
  h.Step(2);
  auto fire = Element(ElementType::Fire);
  ASSERT_TRUE(fire->IsSet);
  auto a = Unit(Play(RacesType::Demon, card, 0));
  auto b = Unit(Play(RacesType::Demon, card, 1));
  Activate(*a);
  h.Step(2);
  EXPECT_EQ(fire->Power, 3);  // ceil(5 x 0.5)
  Activate(*b);
  h.Step(2);
  EXPECT_EQ(Reg().LightOfDarknessCount(), 2);
  EXPECT_EQ(fire->Buff->GetBuffs().size(), 1u);  // the second lays nothing
  // Opening the one that laid the buffs keeps the darkness while the other holds it.
  Reg().UseSkill(*a, RacesType::Runner);
  h.Step(2);
  EXPECT_EQ(Reg().LightOfDarknessCount(), 1);
  EXPECT_EQ(fire->Power, 3);
  Play(RacesType::Runner, harness_cards::kWater);
  h.Step(3);
  EXPECT_EQ(Element(ElementType::Water)->Power, 3);  // a newly filled slot still takes it
  // b laid no buff on Fire itself, yet its opening lifts the darkness from both elements, because
  // it brings the counter to 0. The powers are back at once, without a step.
  Reg().UseSkill(*b, RacesType::Runner);
  EXPECT_EQ(Reg().LightOfDarknessCount(), 0);
  EXPECT_EQ(fire->Power, 5);
  EXPECT_EQ(Element(ElementType::Water)->Power, 5);
  EXPECT_TRUE(fire->Buff->GetBuffs().empty());
}

TEST_F(ServerSkillTest, GambleElementPowerDownLeavesTheCounterAlone) {
  const int64_t dark = Server(FieldType::Treasure, SkillType::Treasure, 15, 1451);
  const int64_t gamble = Server(FieldType::Treasure, SkillType::Treasure, 8, 1452);
  h.Env().skills[1451].defaultDice = 50;
  h.Env().skills[1452].defaultDice = 100;
  h.Env().skills[1452].amount = 1;
  Start();
  Play(RacesType::Runner, harness_cards::kFire);
  h.Step(2);
  auto d = Unit(Play(RacesType::Demon, dark, 0));
  auto g = Unit(Play(RacesType::Demon, gamble, 1));
  Activate(*d);
  // The seed is set right before the activation, so the gamble's draw comes out the same on each
  // run of the test.
  Const::SeedRandom(1);
  Activate(*g);
  h.Step(2);
  Reg().UseSkill(*g, RacesType::Runner);
  EXPECT_EQ(Reg().LightOfDarknessCount(), 1);
  EXPECT_EQ(Element(ElementType::Fire)->Power, 3);  // only its own power-down went
}

TEST_F(ServerSkillTest, GambledTreasuresDrawOnTheDemonsClientOnly) {
  // Style 7 has to stay last. It lowers Fire from 5 to 2, while each pass first checks that Fire
  // still has 5.
  const int styles[] = {13, 11, 14, 7};
  std::map<int, int64_t> cards;
  for (int st : styles) {
    const int64_t row = 1500 + st;
    cards[st] = Server(FieldType::Treasure, SkillType::Treasure, st, row, 1);
    auto& r = h.Env().skills[row];
    r.coolTime = 1000;
    r.amount = 3;
    r.credit = 6;
    r.defaultDice = 100;
  }
  Start();
  Play(RacesType::Runner, harness_cards::kFire);
  h.Step(2);
  int lane = 0;
  for (int st : styles) {
    SCOPED_TRACE(st);
    auto s = Unit(Play(RacesType::Demon, cards[st], lane++));
    TwoPlayer(RacesType::Runner);
    const size_t sent = h.Env().skillPackets.size();
    // Style 14 draws when the Demon completes it, so it is raised and used. The others are
    // activated, and 1.1 s covers one full period of 1 s for the styles that draw by time.
    if (st == 14) {
      s->RaiseAmount = 1;
      Reg().UseSkill(*s, RacesType::Demon);
    } else {
      Activate(*s);
      h.StepSeconds(1.1);
    }
    const int demonMp = D().credit;
    EXPECT_EQ(h.Env().skillPackets.size(), sent);  // the Runner's client never draws these
    EXPECT_EQ(Element(ElementType::Fire)->Power, 5);
    // The Demon's client draws and sends; the packet applies the one outcome on both.
    h.Env().localRaces = RacesType::Demon;
    // Each style is brought to its draw a second time: 14 by using the skill again, 7 by calling
    // its activation hook, 13 and 11 by waiting for the next period, which ends at about 2 s.
    if (st == 14)
      SkillOf(*s)->UseSkill(s.get(), RacesType::Demon);
    else if (st == 7)
      SkillOf(*s)->FieldObjectActiveSkill(s->LineIndex, -1, s.get());
    else
      h.StepSeconds(1.0);
    // The gain below is checked as at least 3, because style 11 may draw 3, 4 or 5 from this row.
    EXPECT_GT(h.Env().skillPackets.size(), sent);
    if (st == 7)
      EXPECT_EQ(Element(ElementType::Fire)->Power, 2);
    else
      EXPECT_GE(D().credit, demonMp + 3);
    // Back to solo for the next Play, since TwoPlayer is called only after the card is down.
    // Removing the server keeps its production out of the following passes.
    h.Env().solo = true;
    Board().RemoveObject(*s);
  }
}

// A production echo gives the Demon what its row allows: the row's amount for style 13, an
// amount in the drawn range for style 11; anything else in the packet is dropped.
TEST_F(ServerSkillTest, ProductionEchoesStayWithinTheRow) {
  const int64_t extra = Server(FieldType::Treasure, SkillType::Treasure, 13, 1613, 1);
  const int64_t random = Server(FieldType::Treasure, SkillType::Treasure, 11, 1611, 1);
  for (int64_t row : {1613, 1611}) {
    h.Env().skills[row].amount = 3;
    h.Env().skills[row].credit = 6;
  }
  Start();
  auto e = Unit(Play(RacesType::Demon, extra, 0));
  auto r = Unit(Play(RacesType::Demon, random, 1));
  struct Case {
    CreatureSlotData* server;
    int packet;
    int gain;
  };
  const int kMax = std::numeric_limits<int32_t>::max();
  // For style 13 the number in the packet makes no difference: 40 and -9 still give 3. For style
  // 11 the range runs from amount up to, but not including, credit, so 3 and 5 pass while their
  // neighbours 2 and 6 leave the credit at 10.
  for (const Case& c : {Case{e.get(), 3, 3}, Case{e.get(), 40, 3}, Case{e.get(), -9, 3}, Case{r.get(), 3, 3},
                        Case{r.get(), 5, 5}, Case{r.get(), 6, 0}, Case{r.get(), 2, 0}, Case{r.get(), -9, 0},
                        Case{r.get(), kMax, 0}}) {
    SCOPED_TRACE(std::to_string(c.server->Card.num) + " packet " + std::to_string(c.packet));
    D().credit = 10;
    // Neither server was activated, so nothing is produced on its own and the echo alone moves the
    // credit.
    Reg().NetUseSkill(SkillOf(*c.server)->InstantId, -1, -1, true, c.packet);
    EXPECT_EQ(D().credit, 10 + c.gain);
  }
}

TEST_F(ServerSkillTest, ActiveTrapBadPickOnlyAsLongAsItStands) {
  const int64_t card = Server(FieldType::ActiveTrap, SkillType::ActiveTrap, 1, 1601);
  h.Env().cards[card].fieldType = FieldType::ActiveTrap;
  Start();
  auto a = Unit(Play(RacesType::Demon, card, 0));
  auto idle = Unit(Play(RacesType::Demon, card, 1));
  Activate(*a);
  EXPECT_TRUE(Reg().IsBadPickCardChance());
  // Both traps carry the same skill row, so this shows that the effect is tied to the trap that
  // was activated and not to the card.
  Reg().UseSkill(*idle, RacesType::Runner);  // never activated: takes nothing away
  EXPECT_TRUE(Reg().IsBadPickCardChance());
  h.Main().Demon().UseFieldObject(ActionSlotType::Destroy, a.get());
  EXPECT_FALSE(Reg().IsBadPickCardChance());
}

}  // namespace
