// The firewall battle's costs and its one decision, without a view.
#include "client/match/battle/battle_controller.h"

#include "client/rules/board/battle_field_model.h"
#include "client/rules/skills/skill_styles.h"
#include "tests/match/match_views_fixture.h"

namespace {

using match_test::Skill;

// The style that makes a creature skill's amount an extra credit cost. Instance 1 uses it, so its
// 4 is charged when its row is on, while instance 3 has another style.
constexpr int kReverseSpawnMana = static_cast<int>(SkillCreatureStyle::ReverseSpawn_ManaUse);
constexpr int64_t kBoost = 990001, kBreak = 990002;

// One controller lives through a whole test and each Open puts a new battle into it. The results
// list is not emptied by Open, so answers from several battles add up unless a test clears it.
class BattleControllerTest : public match_test::MatchViewsTest {
 protected:
  void SetUp() override {
    MatchViewsTest::SetUp();
    // Instance 1 costs 4 extra, 2 is passive (no row), 3 costs nothing extra.
    skills->byInstance[1] = Skill(5101, SkillType::Creature, kReverseSpawnMana, 4);
    skills->byInstance[2] = Skill(5102, SkillType::CreaturePassive, 1);
    // The 9 belongs to a style that charges nothing, so no total below may contain it.
    skills->byInstance[3] = Skill(5103, SkillType::Creature, 1, 9);
    battle.Init(&h.Main());
  }
  // Both skills go into the environment under the ids the device carries. Call this before Open,
  // because the expected cost is already checked right after set-up.
  void DeviceSkills(int boostAmount, int boostCredit, int breakAmount, int breakCredit) {
    h.Env().skills[kBoost] = Skill(kBoost, SkillType::Element, 2, boostAmount, boostCredit);
    h.Env().skills[kBreak] = Skill(kBreak, SkillType::Element, 3, breakAmount, breakCredit);
  }
  // The callback appends every answer, so a test can check how often the controller decided as
  // well as what it decided.
  void Open(int creaturePower, int devicePower, bool withDevice = true) {
    battle.Setup(RacesType::Runner, Creature(creaturePower, {1, 2, 3}, {77}),
                 withDevice ? Device(devicePower, {kBoost, kBreak}) : nullptr, [this](bool run) { results.push_back(run); });
  }
  BattleController battle;
  std::vector<bool> results;
};

TEST(BattleSteps, CeilStepsTreatsNonPositiveStepsAsNoCost) {
  // Steps round up: 3 in steps of 2 needs 2, and 8 in steps of 7 needs 2. A step of zero or less
  // gives 0 instead of a division, and so does a negative count.
  struct Case {
    int64_t count, amount;
    int32_t steps;
  } cases[] = {{0, 2, 0}, {1, 2, 1}, {2, 2, 1}, {3, 2, 2}, {4, 0, 0}, {4, -1, 0}, {-3, 2, 0}, {7, 7, 1}, {8, 7, 2}};
  for (const auto& c : cases)
    EXPECT_EQ(BattleController::CeilSteps(c.count, c.amount), c.steps) << c.count << " / " << c.amount;
}

// Power boost, subroutine steps and the passive per-row credit, as integers end to end.
TEST_F(BattleControllerTest, CostTable) {
  // The two costs differ. expectFull is boost credit plus breaking credit, and its 10 is two steps
  // of 5, which the two rows alone (one step of 2) would not give. totalAll is the extra 4, the
  // boost credit and the passive credit for each of the two rows: 4 + 6 + 2 = 12.
  struct Case {
    const char* name;
    int creature, device, boostAmount, boostCredit, breakAmount, breakCredit;
    const char* passive;
    int powerUp, powerUpCredit;
    bool canBoost;
    int expectFull, totalAll;
  } cases[] = {
      // need 4 in steps of 2 at 3 credit = 6; 3 active skills in steps of 2 at 5 = 10.
      {"even steps", 7, 3, 2, 3, 2, 5, "", 4, 6, true, 6 + 10, 4 + 6 + 2},
      {"one past a step", 8, 3, 2, 3, 2, 5, "", 5, 9, true, 9 + 10, 4 + 9 + 2},
      {"passive 3 per row", 7, 3, 2, 3, 2, 5, "3", 4, 6, true, 6 + 3 * 10, 4 + 6 + 3 * 2},
      {"boost step 0 with a need", 7, 3, 0, 3, 2, 5, "", 4, 0, false, 10, 4 + 0 + 2},
      {"boost step 0 without need", 3, 3, 0, 3, 2, 5, "", 0, 0, true, 10, 4 + 2},
      {"break step 0", 7, 3, 2, 3, 0, 5, "", 4, 6, true, 6, 4 + 6 + 2},
      {"device stronger", 2, 9, 2, 3, 3, 4, "", 0, 0, true, 4, 4 + 2},
      {"passive text not a number", 7, 3, 2, 3, 2, 5, "x1", 4, 6, true, 16, 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DeviceSkills(c.boostAmount, c.boostCredit, c.breakAmount, c.breakCredit);
    // An empty or non-numeric text counts as 1 credit per row, as the last case shows with 4 + 6 +
    // 2 = 12. The text must be in place before Open works out the expected cost.
    skills->passiveText = c.passive;
    Open(c.creature, c.device);
    EXPECT_EQ(battle.Device().PowerUp, c.powerUp);
    // Power 8 against 3 leaves a need of 5, which takes three steps of 2 at 3 credit, so 9.
    EXPECT_EQ(battle.Device().PowerUpCredit, c.powerUpCredit);
    // A boost step of 0 blocks the boost only when power is missing. With equal power there is no
    // need, so it stays true.
    EXPECT_EQ(battle.Device().CanBoost, c.canBoost);
    EXPECT_EQ(battle.ExpectFullManaCost(), c.expectFull);
    EXPECT_EQ(h.Board().Battle.ExpectFullManaCost, c.expectFull) << "the AI reads the board's record";
    // The previous case left everything selected in this same controller, so this also shows that
    // set-up clears the selection.
    EXPECT_EQ(battle.TotalCredit(), 0) << "nothing selected yet";
    battle.SetAllCheck(true);
    EXPECT_EQ(battle.TotalCredit(), c.totalAll);
  }
}

TEST_F(BattleControllerTest, RowsSelectionAndCrashSkills) {
  DeviceSkills(2, 3, 2, 5);
  Open(7, 3);
  ASSERT_EQ(battle.Rows().size(), 2u) << "the passive skill has no row";
  EXPECT_EQ(battle.Rows()[0].SkillId, 5101);
  EXPECT_EQ(battle.Rows()[1].SkillId, 5103);
  // The list holds the subroutines whose rows are off, the ones the runner has not paid to break.
  // Switching every row on empties it.
  EXPECT_EQ(battle.SelectCrashSkills(), (std::vector<int64_t>{5101, 5103}));

  battle.SetAllCheck(true);
  EXPECT_TRUE(battle.IsAllOn());
  EXPECT_TRUE(battle.SelectCrashSkills().empty());
  // SetAllCheck selects the device along with the rows.
  EXPECT_EQ(battle.SelectedDeviceInstantId(), 8001);
  const int all = battle.TotalCredit();

  // From 12 the total falls by 4 and 1 to 7, and skill 5101 fires again.
  battle.ToggleRow(0);  // off: its extra cost and one passive credit leave the total
  EXPECT_FALSE(battle.IsAllOn());
  EXPECT_EQ(battle.SubRoutineCount(), 1);
  EXPECT_EQ(battle.TotalCredit(), all - 4 - 1);
  EXPECT_EQ(battle.SelectCrashSkills(), (std::vector<int64_t>{5101}));

  battle.SelectDevice(false);  // rows on, device off: nothing is charged
  EXPECT_EQ(battle.TotalCredit(), 0);
  // The refusal comes back as a notice and the callback stays silent, so the battle is still
  // undecided.
  EXPECT_EQ(battle.OnClickAction(), "MSG_ACTION_CHOICE_ELEMENT");
  EXPECT_TRUE(results.empty());
}

TEST_F(BattleControllerTest, NoMatchingDeviceOpensWithRunDisabled) {
  DeviceSkills(2, 3, 2, 5);
  Open(7, 3, /*withDevice=*/false);
  EXPECT_FALSE(battle.CanRun());
  EXPECT_EQ(battle.ExpectFullManaCost(), 0);
  battle.SetAllCheck(true);
  EXPECT_EQ(battle.TotalCredit(), 0);
  EXPECT_EQ(battle.SelectedDeviceInstantId(), -1);
  // Plenty of credit, so the refusal can only come from the missing device.
  Runner().credit = 50;
  EXPECT_EQ(battle.OnClickAction(), "MSG_ACTION_CHOICE_ELEMENT");
  battle.OnClickCancel();  // giving up still works
  EXPECT_EQ(results, (std::vector<bool>{false}));
}

TEST_F(BattleControllerTest, RunIsPaidOnlyWithEnoughCredit) {
  DeviceSkills(2, 3, 2, 5);
  struct Case {
    int credit;
    bool runs;
    // The total is 4 + 6 + 2 = 12, so the cases sit one below, on and one above it. Having exactly
    // the total is enough, and an empty notice means the run was accepted.
    const char* notice;
  } cases[] = {{11, false, "MSG_ACTION_NOT_ENOUGH_MP"}, {12, true, ""}, {13, true, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.credit);
    results.clear();
    Open(7, 3);
    battle.SetAllCheck(true);
    ASSERT_EQ(battle.TotalCredit(), 12);
    Runner().credit = c.credit;
    EXPECT_EQ(battle.OnClickAction(), c.notice);
    EXPECT_EQ(results, c.runs ? std::vector<bool>{true} : std::vector<bool>{});
  }
}

// The AI answers by calling OnResult directly; a run it cannot pay gives up instead.
TEST_F(BattleControllerTest, DirectRunIsCheckedAgainstTheTotal) {
  DeviceSkills(2, 3, 2, 5);
  Open(7, 3);
  battle.SetAllCheck(true);
  Runner().credit = 11;
  // OnClickAction would return a notice here and leave the choice open. OnResult has to end the
  // battle, so with 11 credit against 12 it reports false.
  battle.OnResult(true);
  EXPECT_EQ(results, (std::vector<bool>{false}));
  EXPECT_EQ(battle.SelectCrashSkills(), (std::vector<int64_t>{5101, 5103})) << "every row fires on a give-up";
}

TEST_F(BattleControllerTest, OneDecisionPerBattle) {
  DeviceSkills(2, 3, 2, 5);
  Open(7, 3);
  // Enough credit for the run, so the first answer stands and the later calls are refused only
  // because the decision is made.
  Runner().credit = 99;
  battle.SetAllCheck(true);
  battle.OnResult(true);
  battle.OnClickCancel();  // the give-up button no longer counts
  battle.OnResult(true);
  EXPECT_EQ(results, (std::vector<bool>{true}));
  EXPECT_TRUE(battle.IsLocked());
  battle.ToggleRow(0);
  EXPECT_TRUE(battle.Rows()[0].On) << "rows are locked after the decision";

  // Set-up lifts the lock. The earlier true stays in results, which is why two entries are
  // expected.
  Open(7, 3);  // the next battle takes its own decision
  battle.OnClickCancel();
  EXPECT_EQ(results, (std::vector<bool>{true, false}));
}

TEST_F(BattleControllerTest, CrashMarksTheFirstMatchingRow) {
  DeviceSkills(2, 3, 2, 5);
  Open(7, 3);
  EXPECT_TRUE(battle.CrashSubroutine(5103));
  // The match is by skill id and marks its row as crashed. An unknown id returns false and leaves
  // the rows as they are.
  EXPECT_FALSE(battle.CrashSubroutine(424242));
  EXPECT_FALSE(battle.Rows()[0].Crashed);
  EXPECT_TRUE(battle.Rows()[1].Crashed);
}

}  // namespace
