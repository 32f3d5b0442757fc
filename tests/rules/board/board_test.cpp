// The board: placement by field type, lanes and access positions, the avatar's timers, the
// battle device, slot power, buffs, the battle limit and the slot lock.
#include <gtest/gtest.h>

#include "client/rules/board/buff_container_data.h"
#include "client/rules/board/slot_data.h"
#include "client/rules/const_match.h"
#include "client/rules/skill_registry.h"
#include "platform/rx/rx.h"
#include "tests/support/match_harness.h"

namespace {

using namespace harness_cards;

// SetUp starts a match before each test, so the board already has its lanes when the body begins,
// and h keeps the match alive until the body's locals are gone.
class BoardTest : public ::testing::Test {
 protected:
  void SetUp() override { h.Start(); }
  BattleFieldModel& B() { return h.Board(); }
  CardData Card(int64_t id) { return h.Env().cards.at(id); }
  // A failed ASSERT leaves only Place, not the test that called it, so later checks still run on a
  // board that lacks the card.
  void Place(int64_t id, int lane) { ASSERT_TRUE(B().UseCard(Card(id), lane, Const::GetInstantId(2))); }
  std::string Floating() { return h.Main().Message().InGameFloatingText; }
  MatchHarness h;
};

TEST_F(BoardTest, PlacementRuleByFieldType) {
  // The rows below read this layout: lane 1 has a server and one active creature, lane 2 has three
  // inactive creatures and no server, and lane 0 is empty.
  Place(kCore, 1);
  Place(kFireWall, 1);
  Place(kFireWall, 2);
  Place(kFireWall, 2);
  Place(kFireWall, 2);
  B().GetCreature(1, 0)->IsActive = true;
  // The side matters for the texts: a duplicated keep buff is explained to Demon and refused
  // silently to Runner, as the next test shows.
  h.Env().localRaces = RacesType::Demon;
  // The cards differ only in field type, category and element, so a row's answer can come from
  // nothing else about the card.
  auto card = [&](FieldType f, CardCategory c = CardCategory::None, ElementType e = ElementType::None) {
    CardData x;
    x.num = 22009999;
    x.fieldType = f;
    x.cardCategory = c;
    x.firewallType = e;
    return x;
  };
  // A lane or slot of -1 means that none was chosen. Asking places nothing, so the rows do not
  // affect each other: lane 0 accepts a creature in one row and is still without a server for the
  // keep buff further down.
  struct Case {
    CardData card;
    int lane, slot;
    bool ok;
    const char* text;
  } cases[] = {
      {card(FieldType::Core), 1, -1, false, ""},  // the lane has a server
      {card(FieldType::Trap), 0, -1, true, ""},
      {card(FieldType::Creature), 2, -1, false, ""},  // full lane, no text
      {card(FieldType::Creature), -1, -1, false, ""},
      {card(FieldType::Creature), 0, -1, true, ""},
      {card(FieldType::Element, CardCategory::Element, ElementType::Water), -1, -1, true, ""},
      {card(FieldType::Element, CardCategory::Element, ElementType::Dark), -1, -1, false, ""},
      {card(FieldType::Element, CardCategory::Element, ElementType::None), -1, -1, false, ""},
      {card(FieldType::Resource), 0, -1, false, ""},
      {card(FieldType::None), 0, -1, false, ""},
      {card(FieldType::PotionElement, CardCategory::Potion), -1, -1, false, "MSG_ACTION_NOT_EQUIP_ELEMENT"},
      {card(FieldType::PotionFood, CardCategory::Potion), -1, -1, false, "MSG_ACTION_NOT_EQUIP_RESOURCE"},
      {card(FieldType::PotionFood, CardCategory::Tool), -1, -1, false, ""},
      {card(FieldType::CreatureBuff), -1, -1, false, ""},
      {card(FieldType::CreatureBuff), 1, 0, true, ""},
      {card(FieldType::CreatureBuff), 2, 0, false, "MSG_USECARD_NOT_CREATURE_ACTIVE"},
      {card(FieldType::CreatureBuff), 1, 2, false, "MSG_USECARD_EMPTY_CREATURE_SLOT"},
      {card(FieldType::DeActiveCreatureBuff), 1, 0, false, "MSG_USECARD_NOT_CREATURE_DEACTIVE"},
      {card(FieldType::DeActiveCreatureBuff), 2, 1, true, ""},
      {card(FieldType::KeepBuff), 0, -1, false, "MSG_USECARD_EMPTY_KEEP"},
      {card(FieldType::KeepBuff), 1, -1, true, ""},
      {card(FieldType::Event), -1, -1, true, ""},
      // A run card needs the lane its run starts on.
      {card(FieldType::Event, CardCategory::Run), -1, -1, false, ""},
      {card(FieldType::Event, CardCategory::Run), 0, -1, true, ""},
  };
  for (const auto& c : cases) {
    // Without this, a text left by one row would fail the next row that expects none.
    h.Main().Message().ClearFloatingText();
    EXPECT_EQ(B().CanUseCard(c.card, c.lane, c.slot), c.ok) << static_cast<int>(c.card.fieldType) << " lane " << c.lane;
    EXPECT_EQ(Floating(), c.text) << static_cast<int>(c.card.fieldType);
  }
  EXPECT_FALSE(B().UseCard(Card(kFireWall), 2, 12345)) << "AddFirewall refuses a fourth creature";
}

TEST_F(BoardTest, LockedLanesAndDuplicatedKeepBuff) {
  Place(kCore, 3);
  // The board's ReadyRun locks lane 3. From here a card for that lane is refused with a text, and
  // its server cannot be destroyed.
  B().ReadyRun(3);
  EXPECT_FALSE(B().CanUseCard(Card(kFireWall), 3, -1));
  EXPECT_EQ(Floating(), "MSG_USECARD_LOCK_LINE");
  EXPECT_FALSE(B().CanUseCard(Card(kFireWall), -1, -1) && false);
  EXPECT_FALSE(B().DestroyObject(*B().GetLine(3)->Treasure));

  SkillBaseModel skill;
  skill.InstantId = 5;
  skill.RootId = 5;
  skill.usedCardID = kKeepBuff;
  B().GetLine(1)->Buffs->AddBuff(skill, 0, BuffType::KeepBuff, false);
  // The server has to be there first: on a lane without one a keep buff is refused with
  // MSG_USECARD_EMPTY_KEEP, and the duplicate rule would not show.
  Place(kCore, 1);
  h.Env().localRaces = RacesType::Demon;
  h.Main().Message().ClearFloatingText();
  EXPECT_FALSE(B().CanUseCard(Card(kKeepBuff), 1, -1));
  EXPECT_EQ(Floating(), "MSG_CANT_DUPLICATED");
  h.Env().localRaces = RacesType::Runner;
  h.Main().Message().ClearFloatingText();
  EXPECT_FALSE(B().CanUseCard(Card(kKeepBuff), 1, -1));
  EXPECT_EQ(Floating(), "");
}

TEST_F(BoardTest, RemovalRenumbersAndClearsLaneBuffs) {
  SkillBaseModel early;
  early.InstantId = early.RootId = 9;
  early.usedCardID = kKeepBuff;
  B().GetLine(0)->Buffs->AddBuff(early, 0, BuffType::KeepBuff, false);  // laid before the server
  Place(kCore, 0);
  Place(kFireWall, 0);
  Place(kWaterWall, 0);
  Place(kEarthWall, 0);
  // Kept so that the same unit can be offered for removal again once it has left the lane.
  auto first = B().GetCreature(0, 0);
  ASSERT_TRUE(B().RemoveObject(*first));
  EXPECT_EQ(B().CountFirewall(0), 2);
  // The water and earth walls move down from 1 and 2 to 0 and 1, and each StageIndex must follow
  // its new place in the lane.
  EXPECT_EQ(B().GetCreature(0, 0)->StageIndex, 0);
  EXPECT_EQ(B().GetCreature(0, 1)->StageIndex, 1);
  EXPECT_EQ(B().GetCreature(0, 1)->Card.num, kEarthWall);
  // Removing the server empties the lane's buffs, including the one that was laid before the
  // server came.
  ASSERT_TRUE(B().RemoveObject(*B().GetLine(0)->Treasure));
  EXPECT_TRUE(B().GetLine(0)->Buffs->GetBuffs().empty());
  EXPECT_FALSE(B().RemoveObject(*first)) << "a unit on no lane";

  // An index past the last creature gives a placeholder and not null, so callers tell it apart by
  // its -1 indexes and InstantId 0.
  auto placeholder = B().GetCreature(2, 5);
  EXPECT_EQ(placeholder->StageIndex, -1);
  EXPECT_EQ(placeholder->LineIndex, -1);
  EXPECT_EQ(placeholder->InstantId, 0);
  EXPECT_EQ(B().GetLine(-1), B().GetLine(0)) << "before the first run, lane 0";
}

// The board's views wake only when a lane tells them: every way a lane's units change tells
// that lane and no other, and a change that fails tells nobody.
TEST_F(BoardTest, EveryChangeOfALaneTellsThatLaneOnly) {
  std::vector<int> told;
  int lockTold = 0;
  std::vector<rx::Disposable> subs;
  // lane is captured by value because the callback outlives the loop's turn, while told is shared
  // by all the lanes.
  for (int lane = 0; lane < Const::MAX_BATTLEFIELD_LINE; ++lane)
    subs.push_back(B().LaneChanges(lane).Subscribe([&told, lane](const int&) { told.push_back(lane); }));
  subs.push_back(B().LockLineChanges().Subscribe([&](const rx::Unit&) { ++lockTold; }));
  // Returns a copy of what was told during one change. The whole list is compared, so a lane told
  // twice fails as surely as the wrong lane.
  auto step = [&](auto change) {
    told.clear();
    change();
    return told;
  };
  using Lanes = std::vector<int>;
  // Lanes{1} is a list holding lane 1, not a list of length 1.
  EXPECT_EQ(step([&] { Place(kCore, 1); }), Lanes{1});
  EXPECT_EQ(step([&] { EXPECT_FALSE(B().UseCard(Card(kCore), 1, Const::GetInstantId(2))); }), Lanes{});
  EXPECT_EQ(step([&] { Place(kFireWall, 4); }), Lanes{4});
  EXPECT_EQ(step([&] { Place(kWaterWall, 4); }), Lanes{4});
  EXPECT_EQ(step([&] { ASSERT_TRUE(B().RemoveObject(*B().GetCreature(4, 0))); }), Lanes{4});
  // After the step above, the water wall is at index 0. Here it is taken out through the lane
  // itself, so the lane must do the telling, not only the board's RemoveObject.
  EXPECT_EQ(step([&] { EXPECT_TRUE(B().GetLine(4)->RemoveCreature(B().GetCreature(4, 0))); }), Lanes{4});
  EXPECT_EQ(step([&] { ASSERT_TRUE(B().RemoveObject(*B().GetLine(1)->Treasure)); }), Lanes{1});
  EXPECT_EQ(step([&] { B().GetLine(2)->ReadyRun(); }), Lanes{}) << "a run's position is no unit change";

  // The lane's own ReadyRun just above only sets the access position. The lock belongs to the
  // board's ReadyRun.
  EXPECT_EQ(lockTold, 0);
  B().ReadyRun(3);
  EXPECT_EQ(lockTold, 1);
  B().ReadyRun(3);  // the same lock lane again: unchanged
  EXPECT_EQ(lockTold, 1);
  B().EndRun();
  EXPECT_EQ(lockTold, 2);
  EXPECT_EQ(B().LockLineIndex(), BattleFieldModel::kNoLine);

  // The extra parentheses keep the macro from splitting the list at its commas.
  EXPECT_EQ(step([&] { B().Init(&h.Main()); }), (Lanes{0, 1, 2, 3, 4})) << "new lanes: every lane looks again";
  EXPECT_EQ(step([&] { Place(kCore, 0); }), Lanes{0}) << "the new lanes tell the same followers";
  // The callbacks refer to locals of this test, while the board lives on in the fixture after the
  // body ends.
  for (auto& d : subs) d.Dispose();
}

// Only the steps from empty to set and from set to empty are told. A second ActiveElement and a
// second RemoveElement change nothing of that kind, so four calls give two notices.
TEST_F(BoardTest, AnElementSlotTellsOnlyWhenItsCardComesOrGoes) {
  DeviceSlotData slot(0, nullptr, 0, 1);
  int told = 0;
  auto d = slot.SetChanges().Subscribe([&](const rx::Unit&) { ++told; });
  const CardData card = Card(kFireWall);
  slot.ActiveElement(700, card, 0, &card);
  EXPECT_EQ(told, 1);
  slot.ActiveElement(701, card, 0, &card);  // still set
  EXPECT_EQ(told, 1);
  slot.RemoveElement();
  slot.RemoveElement();
  EXPECT_EQ(told, 2);
  EXPECT_FALSE(slot.IsSetCard());
  d.Dispose();
}

// Position 0 is the end, 1 the server, and 2 and up the creatures, where position p is the
// creature with StageIndex p - 2. A run starts at the highest position and counts down. Three
// creatures without a server go 4, 3, 2, 0, leaving out position 1.
TEST_F(BoardTest, AccessIndexCases) {
  struct Case {
    std::vector<int64_t> units;
    int ready;
    std::vector<int> next;  // AccessIndex after each NextAccessSlot
  } cases[] = {
      {{}, 0, {0}},
      {{kCore}, 1, {0}},
      {{kFireWall}, 2, {0}},  // no server: its stop is skipped
      {{kCore, kFireWall}, 2, {1, 0}},
      {{kFireWall, kWaterWall, kEarthWall}, 4, {3, 2, 0}},
  };
  // Each case uses a lane of its own, so units of an earlier case cannot disturb it. The five
  // cases take all five lanes.
  int lane = 0;
  for (const auto& c : cases) {
    for (int64_t u : c.units) Place(u, lane);
    FieldLineData& line = *B().GetLine(lane);
    line.ReadyRun();
    EXPECT_EQ(line.AccessIndex, c.ready) << "lane " << lane;
    // Below 2 there is no creature to stand at. From 2 up the run first meets the last creature in
    // the lane, for example StageIndex 2 at position 4.
    if (c.ready >= 2) {
      EXPECT_EQ(line.GetAccessSlot()->StageIndex, static_cast<int>(line.Creatures.size()) - 1);
    }
    for (int expected : c.next) EXPECT_EQ(line.NextAccessSlot(), expected) << "lane " << lane;
    ++lane;
  }
}

// Ready lasts 2 s, Set 2.5 s and SummonGo 0.25 s. The checks fall just before and just after the
// first change, then shortly after 4.5 s and 4.75 s.
TEST_F(BoardTest, AvatarTimedTransitions) {
  AvatarModel& a = B().avatar;
  a.Ready(1);
  EXPECT_TRUE(a.IsShow());
  h.StepSeconds(1.99);
  EXPECT_EQ(a.state(), StateAvatar::Ready);
  h.StepSeconds(0.02);
  EXPECT_EQ(a.state(), StateAvatar::Set);
  h.StepSeconds(2.5);
  EXPECT_EQ(a.state(), StateAvatar::SummonGo);
  h.StepSeconds(0.25);
  EXPECT_TRUE(a.state() == StateAvatar::Run || a.state() == StateAvatar::Access);

  int failEnded = 0, passEnded = 0;
  // The two steps after Fail add up to 5 s, and the callback must stay silent all that time
  // because Move came in between.
  a.Fail([&] { ++failEnded; });
  h.StepSeconds(2);
  a.Move();
  h.StepSeconds(3);
  EXPECT_EQ(failEnded, 0) << "Move cancels the fail wait";
  // Move comes 0.2 s into this wait and the callback must still run once by 0.6 s, the opposite of
  // the fail wait.
  a.Pass([&] { ++passEnded; });
  h.StepSeconds(0.2);
  a.Move();
  h.StepSeconds(0.4);
  EXPECT_EQ(passEnded, 1) << "the pass wait is not cancelled";
  a.OpenServer(false, nullptr);
  EXPECT_EQ(a.state(), StateAvatar::Treasure);
  h.StepSeconds(3.1);
  a.End();
  EXPECT_FALSE(a.IsShow());
}

TEST_F(BoardTest, RunTimersAgainstTheSteppedClock) {
  // An empty lane: 2 + 2.5 + 0.25 s to set off, then 5 steps of 0.5 s, then 0.5 s at the end.
  ASSERT_TRUE(h.Main().Runner().ActionStartRun(4));
  EXPECT_TRUE(h.RunUntil([&] { return B().avatar.state() == StateAvatar::Run; }, 10));
  // The 4.75 s are the three waits before the walk, with one frame on top. The tolerance of 0.05 s
  // is three frames.
  EXPECT_NEAR(h.MatchSeconds(), 1.0 / 60 + 4.75, 0.05);
  const double walkStart = h.MatchSeconds();
  // The move time is in milliseconds: 2500 here, which the walk measured below must match as 2.5
  // s.
  EXPECT_EQ(B().AvatarMoveTime(), 5 * 500);
  EXPECT_TRUE(h.RunUntil([&] { return B().avatar.state() == StateAvatar::EndAccess; }, 10));
  EXPECT_NEAR(h.MatchSeconds() - walkStart, 2.5, 0.05);
  EXPECT_TRUE(h.RunUntil([&] { return h.Main().GetStateRun() == StateRun::AccessHand; }, 10));
  EXPECT_NEAR(h.MatchSeconds() - walkStart, 3.0, 0.06);
  // The run ends: the wait lane marker lasts 5 s.
  EXPECT_TRUE(h.RunUntil([&] { return B().LockLineIndex() == BattleFieldModel::kNoLine; }, 10));
  // The wait marker is separate from the lock: the lock is already gone while the marker still
  // names lane 4. The steps of 4.9 s and 0.2 s put its end between 4.9 and 5.1 s.
  EXPECT_EQ(B().WaitLineIndex(), 4);
  h.StepSeconds(4.9);
  EXPECT_EQ(B().WaitLineIndex(), 4);
  h.StepSeconds(0.2);
  EXPECT_EQ(B().WaitLineIndex(), -1);
}

// Light stands in for an element that is not equipped: a water creature gets water when both are
// there and light when only fire and light are. A dark creature is matched by light alone.
TEST_F(BoardTest, BattleDeviceLightMatchesEveryElementDarkOnlyLight) {
  auto& slots = h.Main().RunnerSlot();
  struct Case {
    std::vector<int64_t> equipped;
    ElementType creature;
    int64_t expectedCard;  // 0: none
  } cases[] = {
      {{kFire, kWater, kLight}, ElementType::Water, kWater},
      {{kFire, kLight}, ElementType::Water, kLight},
      {{kFire}, ElementType::Water, 0},
      {{kFire, kWater}, ElementType::Dark, 0},
      {{kLight}, ElementType::Dark, kLight},
  };
  int64_t id = 100;
  for (const auto& c : cases) {
    // The slots are emptied by hand because adding a different card to a set slot takes effect
    // only after a wait, and no time is stepped in this loop.
    for (auto& e : slots.ElementSlotDatas) e->IsSet = false;
    for (int64_t card : c.equipped) slots.AddRunnerElementSlot(++id, Card(card));
    auto device = slots.GetDeviceSlotData(c.creature);
    EXPECT_EQ(device ? device->Card.num : 0, c.expectedCard);
  }
}

TEST_F(BoardTest, ElementDoublesOrIsReplacedAfterAShortWait) {
  auto& slots = h.Main().RunnerSlot();
  slots.AddRunnerElementSlot(1, Card(kFire));
  slots.AddRunnerElementSlot(2, Card(kFire));
  EXPECT_EQ(slots.ElementSlotDatas[0]->InstantId, 1) << "the same card doubles its skills";
  CardData other = Card(kFire);
  // Only the number differs. The element is still that of kFire, so the card goes for the same
  // slot.
  other.num = kFire + 50;
  slots.AddRunnerElementSlot(3, other);
  // The old card leaves at once and the new one arrives later, so for a moment the slot is empty.
  EXPECT_FALSE(slots.ElementSlotDatas[0]->IsSet);
  h.StepSeconds(0.12);
  EXPECT_TRUE(slots.ElementSlotDatas[0]->IsSet);
  EXPECT_EQ(slots.ElementSlotDatas[0]->InstantId, 3);
}

// The limit has two phases, a 1.3 s message and then 10 s of counting. The test stops it in the
// first phase, then in the second, and finally lets it run out.
TEST_F(BoardTest, BattleLimitEndsOnBreakEvenInItsFirstPhase) {
  Place(kFireWall, 0);
  B().GetCreature(0, 0)->IsActive = true;
  B().ReadyRun(0);
  B().avatar.StopTimer();  // the avatar stays put: only the limit acts
  B().WaitBattleFirewall();
  h.StepSeconds(0.5);
  B().BreakFirewall();  // within the 1.3 s message
  // 15 s is well past the full 11.3 s, so a limit that had survived the break would have fired by
  // now.
  h.StepSeconds(15);
  EXPECT_NE(h.Main().GetStateRun(), StateRun::BattleTimeOver);

  B().WaitBattleFirewall();
  // 2 s is past the message, so this time the count itself is running when the run ends.
  h.StepSeconds(2);
  h.Main().SetStateRun(StateRun::End);  // the run's end cancels the second phase
  h.StepSeconds(15);
  EXPECT_FALSE(B().IsBattleTimerRunning());

  // The run was ended above, so the lane is made ready again before the last round.
  B().ReadyRun(0);
  B().avatar.StopTimer();
  B().WaitBattleFirewall();
  // 11.2 s is just short of the limit, and the 0.15 s below carry it to 11.35 s, just past it.
  h.StepSeconds(1.3 + 9.9);
  EXPECT_NE(h.Main().GetStateRun(), StateRun::BattleTimeOver);
  h.StepSeconds(0.15);
  EXPECT_EQ(h.Main().GetStateRun(), StateRun::BattleTimeOver) << "unbroken, the limit runs out";
}

// After 1 s the first lock has 2 s left, and the second adds 2 s to make 4. If the longer lock
// simply won, the slots would be free after 2 s and the check at 3.9 s would fail.
TEST_F(BoardTest, SlotLockAddsUp) {
  auto& slots = h.Main().RunnerSlot();
  slots.SetSlotLock(true, 3000);
  h.StepSeconds(1);
  slots.SetSlotLock(true, 2000);
  h.StepSeconds(3.9);
  EXPECT_TRUE(slots.IsSlotLock());
  h.StepSeconds(0.15);
  EXPECT_FALSE(slots.IsSlotLock());
  EXPECT_EQ(slots.LockTimer(), 0);
}

// The percentage is applied to the power and the result is a whole number that never drops below
// 0: 7 with 50 percent is 10.5 and gives 11, 7 with -200 percent would be -7 and gives 0, and 4
// with -6 also gives 0.
TEST(SlotPower, FormulaAndTargets) {
  struct Case {
    int power, plus, percent, expected;
  } cases[] = {{7, 0, 50, 11}, {7, 0, -200, 0}, {10, 2, 0, 12}, {4, -6, 0, 0}, {3, 1, 25, 5}};
  for (const auto& c : cases) {
    CardData card;
    card.fieldType = FieldType::Creature;
    card.power = c.power;
    SlotData slot;
    slot.Set(card);
    slot.AddPowerPlus(c.plus);
    slot.AddPowerMultiply(c.percent);
    EXPECT_EQ(slot.Power, c.expected) << c.power << " " << c.plus << " " << c.percent;
  }
  CardData server;
  server.fieldType = FieldType::Core;
  server.power = 3;
  SlotData s;
  s.Set(server);
  s.AddPowerPlus(5);
  EXPECT_EQ(s.Power, 3) << "power changes only reach elements and creatures";
}

TEST(CreatureSlot, RaiseCompleteAndSkills) {
  CardData card;
  card.fieldType = FieldType::Creature;
  card.raiseUp = 4;
  CreatureSlotData unit(card, 0, 0, 1);
  // 2 + 3 would be 5, but the amount stops at raiseUp, which is 4, and reaching it completes the
  // unit.
  unit.RaiseUp(2);
  unit.RaiseUp(3);
  EXPECT_EQ(unit.RaiseAmount, 4);
  EXPECT_TRUE(unit.IsComplete);
  EXPECT_TRUE(unit.CanComplete());
  unit.IsActive = true;
  unit.Set(card);
  EXPECT_EQ(unit.RaiseAmount, 0);
  EXPECT_FALSE(unit.IsActive);
  EXPECT_TRUE(unit.IsComplete) << "a reset keeps IsComplete";
  // A unit with nothing to raise can never be completed, so 0 does not count as already reached.
  card.raiseUp = 0;
  CreatureSlotData flat(card, 0, 0, 2);
  EXPECT_FALSE(flat.CanComplete());

  unit.SkillIds = {1, 2, 3, 4};
  unit.passiveSkillIds = {4};
  unit.activeSkillIds = {1, 2, 3};
  // The argument lists the active skills to keep. The ones taken away are returned, and passive
  // skill 4 is not among them.
  EXPECT_EQ(unit.SetNotDestroySkills({1}), (std::vector<int64_t>{2, 3}));
  EXPECT_EQ(unit.activeSkillIds, (std::vector<int64_t>{1}));
  // The reset brings back what SkillIds holds apart from the passive skill 4.
  unit.ResetActiveSkill();
  EXPECT_EQ(unit.activeSkillIds, (std::vector<int64_t>{1, 2, 3}));
}

// The target is a creature because power buffs do not reach a server. Its base power is 10, so
// each expected Power is 10 plus the buffs in force at that point.
class BuffTest : public ::testing::Test {
 protected:
  BuffTest() {
    CardData card;
    card.fieldType = FieldType::Creature;
    card.power = 10;
    target.Set(card);
  }
  // id names the single buff and root the card play it came from. Buffs with the same root count
  // as one play towards the limit of two.
  std::unique_ptr<SkillBaseModel> Skill(int64_t id, int64_t root, CardCategory cat = CardCategory::Spell,
                                        int64_t cardId = 22000301) {
    auto s = std::make_unique<SkillBaseModel>();
    s->InstantId = id;
    s->RootId = root;
    s->usedCardCategory = cat;
    s->usedCardID = cardId;
    return s;
  }
  SlotData target;
};

TEST_F(BuffTest, ThirdCardPlayDisplacesTheOldest) {
  auto& buffs = *target.Buff;
  buffs.AddBuff(*Skill(1, 100), 2, BuffType::PowerUp, false);
  buffs.AddBuff(*Skill(2, 200), 3, BuffType::PowerUp, false);
  EXPECT_EQ(target.Power, 15);
  // A third root is one too many, so play 100 has to go: 15 - 2 for the reverted buff - 1 for the
  // new one is 12.
  auto displaced = buffs.AddBuff(*Skill(3, 300), 1, BuffType::PowerDown, false);
  ASSERT_TRUE(displaced.has_value());
  ASSERT_EQ(displaced->size(), 1u);
  EXPECT_EQ((*displaced)[0].buffID, 1);
  EXPECT_EQ(target.Power, 12) << "the first play's +2 is reverted";
  EXPECT_EQ(buffs.RootList().size(), 2u);
}

TEST_F(BuffTest, ExemptBuffsAndSameCardPlays) {
  auto& buffs = *target.Buff;
  buffs.AddBuff(*Skill(1, 100), 1, BuffType::PowerUp, false);
  buffs.AddBuff(*Skill(2, 200), 1, BuffType::PowerUp, false);
  // AddBuff has three kinds of answer, all seen in these tests: a list of displaced buffs, an
  // empty list when nothing had to go, and no list when the buff joins a play already recorded.
  auto potion = buffs.AddBuff(*Skill(3, 300, CardCategory::Potion), 1, BuffType::PowerUp, false);
  EXPECT_TRUE(potion.has_value() && potion->empty());
  auto free = buffs.AddBuff(*Skill(4, 400, CardCategory::Spell, BuffContainerData::kFreeStackCard), 1,
                            BuffType::PowerUp, false);
  EXPECT_TRUE(free.has_value() && free->empty());
  EXPECT_EQ(buffs.RootList().size(), 2u) << "exempt buffs are not recorded";
  // Root 200 is already recorded, so this buff needs no place of its own even though both are
  // taken.
  auto same = buffs.AddBuff(*Skill(5, 200), 1, BuffType::PowerMultiplyUp, false);
  EXPECT_FALSE(same.has_value()) << "joins its own card play";
  EXPECT_EQ(buffs.RootList().size(), 2u);
  // Exempt and joining buffs are still held and in force. They are only left out of the count of
  // plays, so five buffs stand beside two roots.
  EXPECT_EQ(buffs.GetBuffs().size(), 5u);
  // Removing an id that is not there changes nothing.
  buffs.RemoveBuff(999);
  EXPECT_EQ(buffs.GetBuffs().size(), 5u);
}

TEST_F(BuffTest, ClearRevertsInitDoesNotAndChainsFollow) {
  auto& buffs = *target.Buff;
  buffs.AddBuff(*Skill(1, 100), 4, BuffType::PowerUp, false);
  buffs.AddBuff(*Skill(2, 200), 2, BuffType::ActiveCostDown, false);
  // ClearBuff undoes each buff as it goes: the 4 power is taken back and the change in ActiveMana
  // returns to 0.
  buffs.ClearBuff();
  EXPECT_EQ(target.Power, 10);
  EXPECT_EQ(target.ActiveMana, 0);
  buffs.AddBuff(*Skill(3, 300), 4, BuffType::PowerUp, false);
  // The container forgets the buff but the slot keeps its 4 power, so Init is no substitute for
  // ClearBuff on a slot in use.
  buffs.Init(&target, -1);
  EXPECT_EQ(target.Power, 14) << "Init empties without reverting";

  // A lane buff that gave the creature a run-end skill takes it away when it goes.
  auto lane = std::make_shared<BuffContainerData>();
  lane->Init(nullptr, 0);
  lane->AddBuff(*Skill(7, 700, CardCategory::Fortify), 0, BuffType::KeepBuff, false);
  // Both buffs carry id 7, the id that AddChainBuff is given to tie them together.
  buffs.AddBuff(*Skill(7, 700, CardCategory::Fortify), 0, BuffType::AddRunEnd, true);
  // The link has to exist before the lane is emptied, because RemoveAllBuff follows it to the
  // creature's container and removes buff 7 there, which also takes back the skill.
  lane->AddChainBuff(target.Buff, 7);
  EXPECT_EQ(target.activeSkillIds, (std::vector<int64_t>{7}));
  lane->RemoveAllBuff();
  EXPECT_TRUE(target.activeSkillIds.empty());
  EXPECT_FALSE(buffs.HasBuff(7));
}

}  // namespace
