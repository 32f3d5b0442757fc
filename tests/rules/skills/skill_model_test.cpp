// The registry: instance ids both clients derive, roots, the class table, timers and pause,
// the core path, the trap threshold, the end-of-skill packet and clean-up, and the match stop.
#include "client/rules/const_match.h"
#include "tests/rules/skills/skill_fixture.h"

namespace {

// Adds no members of its own; the match, the card rows and the lookups used below come from
// SkillFixture.
class RegistryTest : public SkillFixture {};

// Builds a card holder that was never played on the board, with an instance id picked by the test,
// so that the skill ids derived from it can be worked out by hand.
std::unique_ptr<SlotData> Holder(const CardData& card, int64_t instantId) {
  auto s = std::make_unique<SlotData>();
  s->Set(card);
  s->InstantId = instantId;
  return s;
}

// Two registries stand in for two clients that see the same two card plays in opposite order. Ids
// taken from a running counter would differ between them, and a packet naming a skill would then
// reach the wrong one.
TEST_F(RegistryTest, IdsFollowTheCardPlaySoInterleavedClientsAgree) {
  Row(901, SkillType::Event, 1);
  Row(902, SkillType::Event, 35);
  Row(903, SkillType::Event, 4);
  const int64_t two = NewCard(RacesType::Demon, CardCategory::Spell, FieldType::Event, {901, 902});
  const int64_t one = NewCard(RacesType::Runner, CardCategory::Spell, FieldType::Event, {903});
  Start();
  auto xp = Holder(*h.Env().GetCardData(two), 17000000000012);
  auto yp = Holder(*h.Env().GetCardData(one), 17000000000031);
  SlotData& x = *xp;
  SlotData& y = *yp;

  // Client A places the opponent's play first, client B its own first.
  SkillModel a, b;
  a.Init(&h.Main());
  b.Init(&h.Main());
  auto ax = a.AddSkill(RacesType::Demon, x);
  auto ay = a.AddSkill(RacesType::Runner, y);
  auto by = b.AddSkill(RacesType::Runner, y);
  auto bx = b.AddSkill(RacesType::Demon, x);
  ASSERT_EQ(ax.size(), 2u);
  ASSERT_EQ(bx.size(), 2u);
  for (size_t i = 0; i < 2; ++i) EXPECT_EQ(ax[i]->InstantId, bx[i]->InstantId);
  EXPECT_EQ(ay[0]->InstantId, by[0]->InstantId);
  // The root depends on the play's instance id alone, so each play has its own block of
  // kIdsPerPlay ids, and plays 12 and 31 do not share a root.
  EXPECT_EQ(ax[0]->RootId, 17000000000012 * SkillModel::kIdsPerPlay);
  EXPECT_EQ(ax[1]->RootId, ax[0]->RootId);
  EXPECT_EQ(ax[0]->InstantId, ax[0]->RootId + 1);
  EXPECT_NE(ay[0]->RootId, ax[0]->RootId);
  // A packet naming A's skill reaches the same skill on B.
  EXPECT_EQ(b.GetSkillBaseModel(ay[0]->InstantId)->data.num, 903);
  // Making the same play's skills again gives them a fresh root.
  auto again = a.AddSkill(RacesType::Demon, x);
  // A repeated call for the same play moves on by kIdsPerCall inside that block, so the new skills
  // do not take the ids of the earlier ones.
  EXPECT_EQ(again[0]->RootId, ax[0]->RootId + SkillModel::kIdsPerCall);
}

// Covers both ways a listed skill id yields nothing: 911 has a row but its type has no class, and
// 999999 has no row.
TEST_F(RegistryTest, TypeWithoutClassAndIdWithoutRowMakeNothing) {
  Row(911, SkillType::None, 0);
  Row(912, SkillType::Tool, 0);
  const int64_t card = NewCard(RacesType::Runner, CardCategory::Tool, FieldType::Tool, {911, 999999, 912});
  Start();
  auto s = Holder(*h.Env().GetCardData(card), 55);
  auto made = Reg().AddSkill(RacesType::Runner, *s);
  // The skipped entries still use up their ordinals: 911 would be root + 1 and 999999 root + 2,
  // which leaves root + 3 for 912.
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0]->data.num, 912);
  EXPECT_EQ(made[0]->InstantId, made[0]->RootId + 3);  // the ordinal is the position in the card's list
  EXPECT_EQ(SkillModel::Create(SkillType::None), nullptr);
  EXPECT_NE(dynamic_cast<SkillBaseModel*>(SkillModel::Create(SkillType::KeepEvent).get()), nullptr);
}

TEST_F(RegistryTest, TimersRunOnlyWithCoolTimeAndPauseAccumulates) {
  Row(921, SkillType::ElementEvent, 0).coolTime = 1000;
  Row(922, SkillType::ElementEvent, 0);
  const int64_t timed = NewCard(RacesType::Runner, CardCategory::Potion, FieldType::PotionElement, {921});
  const int64_t idle = NewCard(RacesType::Runner, CardCategory::Potion, FieldType::PotionElement, {922});
  Start();
  auto a = Holder(*h.Env().GetCardData(timed), 61), b = Holder(*h.Env().GetCardData(idle), 62);
  SkillBaseModel* t = Reg().AddSkill(RacesType::Runner, *a)[0];
  SkillBaseModel* n = Reg().AddSkill(RacesType::Runner, *b)[0];
  t->ActiveSkill(0, -1, a.get());
  n->ActiveSkill(0, -1, b.get());
  h.StepSeconds(1.0);
  // The timer counts about 1.0e7 units per second; the slack of 0.05e7 is a twentieth of a second.
  EXPECT_NEAR(static_cast<double>(t->ProduceTimer()), 1.0e7, 0.05e7);
  EXPECT_EQ(n->ProduceTimer(), 0);
  Reg().PauseSkill(true);
  // Read after the pause begins, so this is the frozen value that five more seconds must leave
  // alone.
  const int64_t paused = t->ProduceTimer();
  h.StepSeconds(5.0);
  EXPECT_EQ(t->ProduceTimer(), paused);
  Reg().PauseSkill(false);
  // These frames add only about 0.05 seconds of play, so a rise of five seconds has to come from
  // the pause.
  h.StepSeconds(0.05);
  EXPECT_GE(t->ProduceTimer(), paused + 5 * Const::TICK_SEC);  // the whole pause is added at once
}

TEST_F(RegistryTest, ASecondCoreEndsTheFirstCoresSkillsFirst) {
  Row(931, SkillType::Core, 5).defaultDice = 50;  // DevilGetSpRegenSpeed
  const int64_t core = NewCard(RacesType::Demon, CardCategory::Core, FieldType::Core, {931}, ElementType::None, 0, 1);
  Start();
  auto first = Unit(Play(RacesType::Demon, core, 0));
  auto second = Unit(Play(RacesType::Demon, core, 1));
  auto& clock = h.Main().Demon().ActionTimer();
  // False does not mean that the core did nothing: its defaultDice of 50 has already set the
  // clock's multiplier to 0.5.
  EXPECT_FALSE(Reg().UseSkill(*first, RacesType::Demon));
  EXPECT_FLOAT_EQ(clock.multiPly, 0.5f);
  // Fetched before the second core is used, because the flag that marks this skill as ended is
  // read through it afterwards.
  SkillBaseModel* firstSkill = SkillOf(*first);
  EXPECT_FALSE(Reg().UseSkill(*second, RacesType::Demon));
  EXPECT_TRUE(firstSkill->removeStandBy);
  EXPECT_FLOAT_EQ(clock.multiPly, 0.5f);  // undone once, applied once
  ASSERT_EQ(Reg().CoreBuffSkills().size(), 1u);
  EXPECT_EQ(Reg().CoreBuffSkills()[0], SkillOf(*second));
}

// The token is a threshold on RaiseAmount that counts as reached when equal: with token 2, an
// amount of 1 only posts the deactive message, and 2 fires the trap.
TEST_F(RegistryTest, TrapFiresFromItsTokenOn) {
  Row(941, SkillType::Trap, 1).token = 2;
  const int64_t trap = NewCard(RacesType::Demon, CardCategory::Trap, FieldType::Trap, {941}, ElementType::None, 0, 3);
  Start();
  auto server = Unit(Play(RacesType::Demon, trap, 2));
  server->RaiseAmount = 1;
  EXPECT_FALSE(Reg().SkillEffect(*server));
  EXPECT_EQ(h.Main().Message().InGameRunMsg.throwMsg, "MSG_DEACTIVE_TRAP");
  int trapActions = 0, withEnd = 0;
  // The handler already installed is kept and called from the counting one, so queued actions are
  // still handled as before.
  auto play = h.Main().ActionCard().onAdd;
  h.Main().ActionCard().onAdd = [&](const ActionUseCardData& a) {
    // The conditional binds more loosely than &&, so 1 is added only when both the action type and
    // the slot match.
    trapActions += a.actionType == CardActionType::TrapAction && a.touchSlotID == 1 ? 1 : 0;
    // The caller's end action travels with the queued trap, to run after its animation.
    withEnd += a.endAction ? 1 : 0;
    if (play) play(a);
  };
  server->RaiseAmount = 2;
  // The end action can be empty, since the handler checks only that one is attached.
  EXPECT_TRUE(Reg().SkillEffect(*server, [] {}));
  EXPECT_EQ(h.Main().Message().InGameRunMsg.throwMsg, "MSG_ACTIVE_TRAP");
  EXPECT_EQ(trapActions, 1);
  EXPECT_EQ(withEnd, 1);
}

// The same call is made as each side in turn. The count goes from 0 to 1, so a pair of clients
// sends one packet between them.
TEST_F(RegistryTest, OnlyTheDemonsClientSendsTheEndOfSkills) {
  Start();
  TwoPlayer(RacesType::Runner);
  Reg().ActiveEndRun();
  EXPECT_EQ(h.Env().endSkillCount, 0);
  TwoPlayer(RacesType::Demon);
  Reg().ActiveEndRun();
  EXPECT_EQ(h.Env().endSkillCount, 1);
}

TEST_F(RegistryTest, CleanUpActsOnTheLastRunLaneOnly) {
  Row(951, SkillType::Event, 5).amount = 2;  // PowerUp on a creature
  Row(952, SkillType::CreaturePassive, 0);
  const int64_t wall = NewCard(RacesType::Demon, CardCategory::Creature, FieldType::Creature, {952}, ElementType::Fire, 5, 2);
  const int64_t boost = NewCard(RacesType::Demon, CardCategory::Spell, FieldType::Event, {951});
  Start();
  auto a = Unit(Play(RacesType::Demon, wall, 1));
  auto b = Unit(Play(RacesType::Demon, wall, 1));
  auto far = Unit(Play(RacesType::Demon, wall, 2));
  Play(RacesType::Demon, boost, 1, 1);
  SkillBaseModel* onB = LastSkillOfCard(boost);
  Play(RacesType::Demon, boost, 2, 0);
  SkillBaseModel* onFar = LastSkillOfCard(boost);
  // The ids are copied while the skills still exist. Clean-up removes the skills, so the later
  // lookups must go by id and not through the old pointers.
  const int64_t onBId = onB->InstantId;
  // This only marks the buffs for removal. The far creature is still at 5 + 2 = 7 at the end,
  // although its buff was marked too.
  onB->RemoveStandBy();
  onFar->RemoveStandBy();
  // Both creatures in lane 1 are deactivation targets, but only this one is also a reverse-spawn
  // target, and that is what takes it off the board.
  a->reverseSpawnTarget = a->deActiveTarget = true;
  b->IsActive = true;
  b->deActiveTarget = true;
  const int64_t aSkill = a->SkillIds[0];
  // Makes lane 1 the last run lane; it has to come before NetEndSkill, which picks the lane to
  // clean from it.
  Board().ReadyRun(1);
  Reg().NetEndSkill();
  ASSERT_EQ(Board().CountFirewall(1), 1);
  // With the first creature gone, the second moves from index 1 to 0, and its StageIndex must
  // follow.
  EXPECT_EQ(Board().GetCreature(1, 0), b);
  EXPECT_EQ(b->StageIndex, 0);
  EXPECT_FALSE(b->IsActive);
  EXPECT_EQ(Reg().GetSkillBaseModel(aSkill), nullptr);  // the removed creature's skills went with it
  EXPECT_EQ(b->Power, 5);                               // the stand-by buff left lane 1
  EXPECT_EQ(far->Power, 7);                             // but not the other lane
  EXPECT_EQ(Reg().GetSkillBaseModel(onBId), nullptr);
}

TEST_F(RegistryTest, StoppingTheMatchEndsSkillWaits) {
  Row(961, SkillType::Event, 31).coolTime = 3000;  // StaminaBoost
  Row(961, SkillType::Event, 31).defaultDice = 40;
  const int64_t boost = NewCard(RacesType::Runner, CardCategory::Spell, FieldType::Event, {961});
  Start();
  Play(RacesType::Runner, boost, 0);
  EXPECT_NE(Sys().find("MSG_SKILL_STAMINA_BOOST"), std::string::npos);
  h.Main().Stop();
  EXPECT_EQ(Reg().Count(), 0u);
  // Gives a wait that outlived the stop enough time to finish and post its end message.
  h.StepSeconds(4.0);
  EXPECT_EQ(Sys().find("MSG_SKILL_STAMINA_BOOST_END"), std::string::npos);
}

}  // namespace

namespace {

// Buffs are grouped by the root of the card play, and a group lasts until its last buff is
// removed. No match is needed: the slot and the bare skills are enough.
TEST(BuffRootTest, RecordsCountBuffsPerCardPlayWhateverTheOrder) {
  CardData card;
  card.fieldType = FieldType::Creature;
  card.power = 10;
  SlotData target;
  target.Set(card);
  auto skill = [](int64_t id, int64_t root) {
    auto s = std::make_unique<SkillBaseModel>();
    s->InstantId = id;
    s->RootId = root;
    s->usedCardCategory = CardCategory::Spell;
    return s;
  };
  auto a1 = skill(1, 100), b1 = skill(2, 200), a2 = skill(3, 100);
  auto& buffs = *target.Buff;
  buffs.AddBuff(*a1, 1, BuffType::PowerUp, false);
  buffs.AddBuff(*b1, 1, BuffType::PowerUp, false);
  buffs.AddBuff(*a2, 1, BuffType::PowerUp, false);  // card play A again, after B
  // Three buffs make two records: root 100 holds skills 1 and 3, and root 200 holds skill 2.
  ASSERT_EQ(buffs.RootList().size(), 2u);
  buffs.RemoveBuff(1);
  EXPECT_EQ(buffs.RootList().size(), 2u);  // A still has a buff here
  buffs.RemoveBuff(3);
  ASSERT_EQ(buffs.RootList().size(), 1u);
  EXPECT_EQ(buffs.RootList()[0].rootID, 200);
  buffs.RemoveBuff(2);
  EXPECT_TRUE(buffs.RootList().empty());
  // Removing the buffs one by one brings Power back to the card's own 10.
  EXPECT_EQ(target.Power, 10);
}

}  // namespace
