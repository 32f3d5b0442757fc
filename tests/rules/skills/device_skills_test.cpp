// Tool, tool-event, creature, creature-passive, element and element-event skills.
#include <limits>

#include "client/rules/const_match.h"
#include "tests/rules/skills/skill_fixture.h"

namespace {

class DeviceSkillTest : public SkillFixture {
 protected:
  int64_t Tool(int style, int64_t row) {
    Row(row, SkillType::Tool, style);
    return NewCard(RacesType::Runner, CardCategory::Tool, FieldType::Tool, {row});
  }
  int64_t Elem(SkillType type, int style, int64_t row, ElementType e = ElementType::Fire, int power = 5) {
    Row(row, type, style);
    return NewCard(RacesType::Runner, CardCategory::Element, FieldType::Element, {row}, e, power);
  }
  int64_t Wall(SkillType type, int style, int64_t row, ElementType e = ElementType::Fire) {
    Row(row, type, style);
    return NewCard(RacesType::Demon, CardCategory::Creature, FieldType::Creature, {row}, e, 5, 2);
  }
  // Plays a Runner device or element card and lets the board presenter register its skills.
  std::shared_ptr<DeviceSlotData> Equip(int64_t card) {
    const int64_t id = Play(RacesType::Runner, card);
    h.Step(2);
    if (auto d = Device(id)) return d;
    for (auto& e : Slots().ElementSlotDatas)
      if (e->IsSet && e->Card.num == card) return e;
    return nullptr;
  }
};

TEST_F(DeviceSkillTest, CostChangesFollowTheCounter) {
  const int64_t element = Tool(3, 3101);
  auto& r = h.Env().skills[3101];
  r.amount = 1;
  r.token = 2;
  const int64_t core = Tool(4, 3102);
  h.Env().skills[3102].amount = 1;
  h.Env().skills[3102].token = 2;
  Start();
  auto d = Equip(element);
  d->Token = 5;
  h.Main().Message().InGameSystemMsg.clear();
  h.Step(2);
  EXPECT_EQ(R().GetCreditReduce(CardCategory::Element), 2);
  EXPECT_EQ(Sys(), "");  // 5 is no multiple of 2
  d->Token = 6;
  h.Step(2);
  EXPECT_EQ(R().GetCreditReduce(CardCategory::Element), 3);
  EXPECT_EQ(Sys(), "MSG_SKILL_ELEMENT_COST");
  auto c = Equip(core);
  c->Token = 4;
  h.Step(2);
  EXPECT_EQ(D().GetCreditReduce(CardCategory::Core), -2);
  EXPECT_EQ(Sys(), "MSG_SKILL_CORE_RAISE_COST");
  Slots().DestroySlot(*c);
  EXPECT_EQ(D().GetCreditReduce(CardCategory::Core), 0);
}

TEST_F(DeviceSkillTest, StackingShortensProductionUntilHalfAndCarriesOver) {
  const int64_t regen = Tool(1, 3201);
  auto& r = h.Env().skills[3201];
  r.coolTime = 10000;
  r.diceAdd = -2000;
  r.amount = 1;
  Start();
  auto d = Equip(regen);
  SkillBaseModel* s = SkillOf(*d);
  for (int64_t expect : {8000, 6000, 4000}) {
    Play(RacesType::Runner, regen);
    EXPECT_EQ(d->ProducePointMax, expect * Const::TICK);
  }
  h.Main().Message().InGameFloatingText.clear();
  Play(RacesType::Runner, regen);
  EXPECT_EQ(d->ProducePointMax, 4000 * Const::TICK);
  EXPECT_EQ(h.Main().Message().InGameFloatingText, "MSG_ACTION_MAX_STACK_SLOT");
  // A jump past twice the period produces once and keeps the rest.
  R().credit = 0;
  s->produceTimer = 9000 * Const::TICK;
  h.Step(1);
  EXPECT_EQ(R().credit, 1);
  EXPECT_GE(s->ProduceTimer(), 5000 * Const::TICK);
  h.Step(1);
  EXPECT_EQ(R().credit, 2);
}

TEST_F(DeviceSkillTest, DefenceAbsorbsAndWearsOutOnBothClients) {
  const int64_t guard = Tool(2, 3301);
  h.Env().skills[3301].token = 1;
  h.Env().skills[3301].defaultToken = 1;
  const int64_t dismantle = NewCard(RacesType::Runner, CardCategory::Spell, FieldType::SlotEvent, {3302});
  Row(3302, SkillType::ToolEvent, 3).defaultDice = 50;
  Start();
  Equip(harness_cards::kFire);
  auto d = Equip(guard);
  ASSERT_EQ(d->Token, 1);
  Slots().DestroySlot(FieldType::Element, 1);
  EXPECT_TRUE(Element(ElementType::Fire)->IsSet);  // absorbed
  EXPECT_EQ(Device(d->InstantId), nullptr);         // and the guard wore out
  ASSERT_FALSE(h.Env().skillPackets.empty());
  EXPECT_EQ(h.Env().skillPackets.back().amount, 1);
  // Tool-event 3: MP + 50 % of 5 tokens (2.5 to even: 2), the device dismantled.
  auto t = Equip(harness_cards::kTool);
  t->Token = 5;
  R().credit = 0;
  Play(RacesType::Runner, dismantle, -1, -1, t->InstantId);
  EXPECT_EQ(R().credit, 1);  // +2, less the card's cost
  EXPECT_EQ(Device(t->InstantId), nullptr);
}

// The echo of a tool's draw carries an amount, but the size is this client's own row: a
// packet with another number (stale, corrupt or forged) changes nothing beyond it.
TEST_F(DeviceSkillTest, ToolEchoesUseTheLocalRowNotThePacketAmount) {
  const int64_t regen = Tool(10, 3311);
  h.Env().skills[3311].amount = 2;
  const int64_t guard = Tool(2, 3312);
  h.Env().skills[3312].token = 1;
  h.Env().skills[3312].defaultToken = 3;
  Start();
  auto r = Equip(regen);
  auto g = Equip(guard);
  ASSERT_EQ(g->Token, 3);
  for (int forged : {-50, 0, 50, std::numeric_limits<int32_t>::max()}) {
    SCOPED_TRACE(forged);
    R().credit = 5;
    Reg().NetUseSkill(SkillOf(*r)->InstantId, -1, -1, true, forged);
    EXPECT_EQ(R().credit, 7);
  }
  Reg().NetUseSkill(SkillOf(*g)->InstantId, -1, -1, true, -5);
  EXPECT_EQ(g->Token, 2);
  Reg().NetUseSkill(SkillOf(*g)->InstantId, -1, -1, true, 0);
  EXPECT_EQ(g->Token, 1);
}

TEST_F(DeviceSkillTest, DestroyAndDefenceActOnTheRunnersSideOfEveryMatch) {
  Start();
  Equip(harness_cards::kFire);
  // An AI Runner (the Demon player's training opponent) and a two-player Runner client act;
  // the Demon's client of a two-player match leaves it to the Runner's.
  TwoPlayer(RacesType::Demon);
  Slots().DestroySlot(FieldType::Element, 1);
  EXPECT_TRUE(Element(ElementType::Fire)->IsSet);
  h.Env().training = true;
  Slots().DestroySlot(FieldType::Element, 1);
  EXPECT_FALSE(Element(ElementType::Fire)->IsSet);
}

TEST_F(DeviceSkillTest, CreatureDefencesWhenTheRunnerGetsPast) {
  const int64_t endRun = Wall(SkillType::Creature, 4, 3401);
  Row(3402, SkillType::Creature, 6).amount = 3;  // DecreaseSP, after the run-ender
  h.Env().cards[endRun].skillIds.push_back(3402);
  const int64_t lock = Wall(SkillType::Creature, 3, 3403);
  h.Env().skills[3403].amount = 2000;
  const int64_t item = Wall(SkillType::Creature, 9, 3404);
  h.Env().skills[3404].amount = 1;
  Start();
  auto e = Unit(Play(RacesType::Demon, endRun, 0));
  const int sp = R().actionPoint;
  bool ended = false;
  for (int64_t id : e->GetActiveSkillList()) {
    if (Reg().UseSkill(*e, id, RacesType::Runner)) {
      ended = true;
      break;
    }
  }
  EXPECT_TRUE(ended);
  EXPECT_EQ(R().actionPoint, sp);  // the later skill never fired
  // LockAction locks the Runner at the end of the run it fired in, and not in the next.
  auto l = Unit(Play(RacesType::Demon, lock, 1));
  Reg().UseSkill(*l, RacesType::Runner);
  Reg().ActiveEndRun();
  EXPECT_EQ(h.Main().Runner().LockTimer(), 2000 * Const::TICK);
  h.StepSeconds(2.1);
  Reg().ActiveEndRun();
  EXPECT_EQ(h.Main().Runner().LockTimer(), 0);
  // DestroyRunnerItem: with elements and no device it takes an element.
  Equip(harness_cards::kFire);
  Equip(harness_cards::kWater);
  auto i = Unit(Play(RacesType::Demon, item, 2));
  Reg().UseSkill(*i, RacesType::Runner);
  EXPECT_EQ(Slots().GetAllElementSlot().size(), 1u);
  Slots().DestroySlot(FieldType::Element, 1);
  Equip(harness_cards::kTool);
  Reg().UseSkill(*i, RacesType::Runner);
  EXPECT_TRUE(Slots().SlotDatas.empty());
}

TEST_F(DeviceSkillTest, PassiveNeighboursAndCostsRevertExactly) {
  const int64_t next = Wall(SkillType::CreaturePassive, 7, 3501);
  h.Env().skills[3501].defaultDice = 50;
  const int64_t cheap = Wall(SkillType::CreaturePassive, 9, 3502);
  h.Env().skills[3502].defaultDice = 30;
  const int64_t plain = Wall(SkillType::CreaturePassive, 0, 3503);
  const int64_t extra = Wall(SkillType::CreaturePassive, 1, 3504);
  h.Env().skills[3504].amount = 2;
  Start();
  // 7: the creature before the owner in the lane list gains half its power until the run ends.
  Unit(Play(RacesType::Demon, plain, 0));
  auto p1 = Unit(Play(RacesType::Demon, plain, 0));
  auto owner = Unit(Play(RacesType::Demon, next, 0));
  At(0, owner->StageIndex + 2);
  SkillBaseModel* s = Reg().GetSkillBaseModel(owner->passiveSkillIds[0]);
  s->ThroughCreature();
  EXPECT_EQ(p1->Power, 7);  // 5 + floor(2.5)
  s->RunEnd();
  EXPECT_EQ(p1->Power, 5);
  // 9: the neighbour's activation cost drops by 30 % and comes back by that amount, so a
  // cost buff laid meanwhile stays.
  auto n = Unit(Play(RacesType::Demon, plain, 1));
  n->ActiveMana = 7;
  auto c = Unit(Play(RacesType::Demon, cheap, 1));
  At(1, c->StageIndex + 2);
  SkillBaseModel* m = Reg().GetSkillBaseModel(c->passiveSkillIds[0]);
  m->ThroughCreature();
  EXPECT_EQ(n->ActiveMana, 5);
  n->ActiveMana -= 1;  // another card's cost-down
  m->RunEnd();
  EXPECT_EQ(n->ActiveMana, 6);
  // 1: the firewall dialog's extra credit.
  auto x = Unit(Play(RacesType::Demon, extra, 2));
  EXPECT_EQ(Reg().GetPassiveSkillDataFromSkills(x->SkillIds, 1), "2");
  EXPECT_EQ(Reg().GetPassiveSkillDataFromSkills(n->SkillIds, 1), "");
}

TEST_F(DeviceSkillTest, PassiveSpawnGambleUsesTheLocalAmountAndStyle12NeverDrawsAlone) {
  const int64_t spawn = Wall(SkillType::CreaturePassive, 11, 3601);
  h.Env().skills[3601].amount = 2;
  h.Env().skills[3601].defaultDice = 101;
  const int64_t down = Wall(SkillType::CreaturePassive, 12, 3602);
  h.Env().skills[3602].defaultDice = 101;
  Start();
  auto c = Unit(Play(RacesType::Demon, spawn, 0));
  SkillBaseModel* s = Reg().GetSkillBaseModel(c->passiveSkillIds[0]);
  // A packet claiming another amount still gives this client's row amount.
  Reg().NetUseSkill(s->InstantId, 0, 0, true, 50);
  EXPECT_EQ(c->Power, 7);
  h.Main().Demon().UseFieldObject(ActionSlotType::Active, c.get());
  EXPECT_EQ(c->Power, 9);
  // 12 in a solo or training match: never drawn.
  Unit(Play(RacesType::Demon, spawn, 1));
  auto o = Unit(Play(RacesType::Demon, down, 1));
  At(1, o->StageIndex + 2);
  const size_t sent = h.Env().skillPackets.size();
  Reg().GetSkillBaseModel(o->passiveSkillIds[0])->ThroughCreature();
  EXPECT_EQ(h.Env().skillPackets.size(), sent);
}

TEST_F(DeviceSkillTest, ElementStylesTable) {
  const int64_t gamble = Elem(SkillType::Element, 5, 3701);
  h.Env().skills[3701].defaultDice = 30;
  h.Env().skills[3701].diceAdd = 10;
  const int64_t power = Elem(SkillType::Element, 4, 3702, ElementType::Water);
  h.Env().skills[3702].amount = 2;
  const int64_t turnBack = Elem(SkillType::Element, 7, 3703, ElementType::Earth);
  h.Env().skills[3703].defaultDice = 50;
  const int64_t coreMana = Elem(SkillType::Element, 12, 3704, ElementType::Light);
  h.Env().skills[3704].defaultDice = 101;
  h.Env().skills[3704].amount = 3;
  Start();
  for (int i = 0; i < 3; ++i) Equip(gamble);
  EXPECT_EQ(Element(ElementType::Fire)->Dice, 50);
  for (int i = 0; i < 3; ++i) Equip(power);
  EXPECT_EQ(Element(ElementType::Water)->Power, 5 + 2 * 2);
  auto earth = Equip(turnBack);
  R().credit = 0;
  R().SetBattleUseMana(5);
  SkillOf(*earth)->ThroughCreature();
  EXPECT_EQ(R().credit, 2);
  Equip(coreMana);
  R().credit = 0;
  auto treasure = Unit(Play(RacesType::Demon, harness_cards::kTreasure, 0));
  Reg().UseRaiseUpSkill(*treasure);
  EXPECT_EQ(R().credit, 0);
  auto core = Unit(Play(RacesType::Demon, harness_cards::kCore, 1));
  Reg().UseRaiseUpSkill(*core);
  EXPECT_EQ(R().credit, 3);
}

TEST_F(DeviceSkillTest, TwoBattleElementsEachRemoveOnlyTheirOwnBuff) {
  const int64_t a = Elem(SkillType::Element, 6, 3801, ElementType::Fire);
  const int64_t b = Elem(SkillType::Element, 6, 3802, ElementType::Water);
  for (int64_t r : {3801, 3802}) {
    h.Env().skills[r].defaultDice = 101;
    h.Env().skills[r].amount = 2;
  }
  const int64_t potion = NewCard(RacesType::Runner, CardCategory::Potion, FieldType::PotionElement, {3803});
  Row(3803, SkillType::ElementEvent, 3).defaultDice = 100;
  Start();
  auto fire = Equip(a);
  auto water = Equip(b);
  SkillOf(*fire)->EncounterCreature();
  SkillOf(*water)->EncounterCreature();
  EXPECT_EQ(fire->Power, 7);
  EXPECT_EQ(water->Power, 7);
  SkillOf(*fire)->ThroughCreature();
  EXPECT_EQ(fire->Power, 5);
  EXPECT_EQ(water->Power, 7);
  // Element-event 3: the packet's index picks the slot in element-slot order.
  Equip(harness_cards::kLight);
  auto slots = Slots().GetAllElementSlot();
  ASSERT_EQ(slots.size(), 3u);
  Play(RacesType::Runner, potion, -1, -1, fire->InstantId);
  SkillBaseModel* s = LastSkillOfCard(potion);
  const int before = slots[2]->Power;
  Reg().NetUseSkill(s->InstantId, -1, -1, true, 2);
  EXPECT_EQ(slots[2]->Power, 2 * before);  // floor(power x 100 / 100) more
  EXPECT_EQ(slots[0]->Power, 5);
}

}  // namespace
