// The board presenters over the real rules model of the headless harness, with the match
// flow and the hand stood in for.
#include <gtest/gtest.h>

#include "client/board/presenter/enterprise_field_presenter.h"
#include "client/board/presenter/runner_field_presenter.h"
#include "client/rules/board/battle_field_model.h"
#include "client/rules/skills/skill_base_model.h"
#include "client/rules/skylatch_main.h"
#include "platform/engine/game_object.h"
#include "tests/board/board_doubles.h"
#include "tests/support/match_harness.h"

namespace {

using namespace harness_cards;

// Shared ground for the presenter tests: a started match and an empty object to carry the
// presenter. The tests act through the presenter, then read the outcome from the rules model, the
// recorded packets and sounds, and what manager_ and hand_ were asked to do. manager_ is built
// from h_, so h_ must stay declared before it.
class BoardPresenterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h_.Start();
    object_ = engine::GameObject::Create("BattleGround");
  }
  // Each call adds another presenter to the current object_. The view is null, so these tests
  // cover decisions and not drawing. Init gives the presenter its manager and model first, then
  // the hand is attached.
  template <class P>
  P* Make() {
    auto* p = object_->AddComponent<P>();
    p->Init(nullptr, &manager_, &h_.Main());
    p->InitHandPresenter(&hand_);
    return p;
  }
  // Counts over all packets recorded so far, so a caller that wants the effect of one action must
  // take the count before it and subtract.
  int RunPackets(StateRun s) {
    int n = 0;
    for (const auto& p : h_.Env().runPackets) n += p.stateRun == s;
    return n;
  }
  MatchHarness h_;
  FakeManager manager_{h_};
  FakeRunnerHand hand_;
  engine::GameObject* object_ = nullptr;
};

// Every row runs against the same match, presenter and hand, which is why packets and unselects
// are compared with counts taken at the start of the row. In the first row, 5 action points and a
// Pushed button give one more SelectLine packet and leave the button at Playing; with 0 points the
// same touch sends nothing and falls back to None.
TEST_F(BoardPresenterTest, RunButtonOnALaneTouch) {
  struct Case {
    const char* name;
    StateRunButton start;
    int64_t card;
    StateSelectDevice pending;
    int sp;
    StateRunButton end;
    bool runSent;
    bool unselected;
  };
  const Case cases[] = {
      {"pushed starts a run", StateRunButton::Pushed, -1, StateSelectDevice::None, 5, StateRunButton::Playing, true, false},
      {"pushed with a card still runs", StateRunButton::Pushed, kFire, StateSelectDevice::None, 5, StateRunButton::Playing,
       true, false},
      {"pushed without SP goes back", StateRunButton::Pushed, -1, StateSelectDevice::None, 0, StateRunButton::None, false,
       false},
      // A non-run card never starts a run: the button must not stay Playing.
      {"card pushed with another card", StateRunButton::CardPushed, kTool, StateSelectDevice::None, 5,
       StateRunButton::None, false, true},
      {"slot choice pending", StateRunButton::CardPushed, kFire, StateSelectDevice::Element, 5,
       StateRunButton::CardPushed, false, false},
      {"run card refused", StateRunButton::CardPushed, kRunCard, StateSelectDevice::None, 0, StateRunButton::None, false,
       true},
  };
  auto* p = Make<RunnerFieldPresenter>();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int before = RunPackets(StateRun::SelectLine);
    const int unselects = hand_.unselects;
    // The points are written straight into the model, so each row fixes what the Runner can afford
    // whatever the rows before it spent.
    h_.Main().Runner().Data().actionPoint = c.sp;
    hand_.IsReadyPlayRun().SetValue(c.start);
    hand_.SelectDevice().SetValue(c.pending);
    p->SelectCard(c.card);
    p->ActionSelectLine(2);
    EXPECT_EQ(hand_.IsReadyPlayRun().Value(), c.end);
    EXPECT_EQ(RunPackets(StateRun::SelectLine) - before, c.runSent ? 1 : 0);
    EXPECT_EQ(hand_.unselects > unselects, c.unselected);
    // Back to an idle board for the next row.
    h_.Main().SetStateRun(StateRun::None);
    // The state and the board's run are reset separately. A run left open by a row that reached
    // Playing would otherwise still be there when the next row touches the lane.
    h_.Board().EndRun();
  }
}

// The two steps bracket the wait: nothing is requested after 0.5 s, and the end has come by 1.1 s.
// The local pointer shares ownership of the record, so its InstantId can still be read for the
// repeated call after the board has dropped the server.
TEST_F(BoardPresenterTest, ServerOpeningEndsOnceAndRemovesTheServer) {
  auto* p = Make<RunnerFieldPresenter>();
  h_.Main().Demon().Data().credit = 20;
  h_.Main().Demon().Data().actionPoint = 10;
  ASSERT_TRUE(h_.Main().Demon().ActionUseCard(kCore, 0, -1));
  auto server = h_.Board().GetLine(0)->Treasure;
  ASSERT_TRUE(server);
  p->OpenServer(server->InstantId);
  h_.StepSeconds(0.5);
  EXPECT_TRUE(manager_.requested.empty()) << "the opening waits WAIT_OPEN_SERVER_TIME";
  h_.StepSeconds(0.6);
  EXPECT_EQ(manager_.requested, std::vector<StateRun>{StateRun::End});
  EXPECT_FALSE(h_.Board().GetLine(0)->Treasure);
  // A repeated packet for the server that is gone opens nothing.
  p->OpenServer(server->InstantId);
  // Two seconds is well beyond the 1.1 s in which the first opening finished, so a second opening
  // would have shown up as another request.
  h_.StepSeconds(2);
  EXPECT_EQ(manager_.requested.size(), 1u);
  EXPECT_EQ(p->PendingOpenings(), 0u);
}

// Here the record disappears while its opening is still waiting. The test keeps only a weak
// pointer, because a shared one would hold the record alive and hide the case.
TEST_F(BoardPresenterTest, AnOpeningWhoseServerRecordWentStillEndsTheRun) {
  auto* p = Make<RunnerFieldPresenter>();
  h_.Main().Demon().Data().credit = 20;
  h_.Main().Demon().Data().actionPoint = 10;
  ASSERT_TRUE(h_.Main().Demon().ActionUseCard(kCore, 0, -1));
  std::weak_ptr<CreatureSlotData> server = h_.Board().GetLine(0)->Treasure;
  ASSERT_FALSE(server.expired());
  p->OpenServer(server.lock()->InstantId);
  // The temporary from lock() lives until the end of this statement, so the reference stays valid
  // while the board lets go of the record; right after it nothing owns the record.
  h_.Board().RemoveObject(*server.lock());
  ASSERT_TRUE(server.expired()) << "the board held the last reference to the record";
  h_.StepSeconds(1.5);
  EXPECT_EQ(manager_.requested, std::vector<StateRun>{StateRun::End});
  EXPECT_EQ(p->PendingOpenings(), 0u);
}

// The object is the core on lane 1, the same lane the Runner is running on. A refusal must leave
// the credit untouched and put up no floating text.
TEST_F(BoardPresenterTest, DemonActivationRefusedOnTheRunLaneForNonCreatures) {
  auto* p = Make<EnterpriseFieldPresenter>();
  auto& demon = h_.Main().Demon();
  demon.Data().credit = 30;
  demon.Data().actionPoint = 10;
  ASSERT_TRUE(demon.ActionUseCard(kCore, 1, -1));
  auto server = h_.Board().GetLine(1)->Treasure;
  ASSERT_TRUE(server);
  ASSERT_TRUE(h_.Main().Runner().ActionStartRun(1));
  ASSERT_EQ(h_.Board().LockLineIndex(), 1);
  // Read after the core was played and the run begun, so only a charge made by the activation
  // itself could change it.
  const int credit = demon.Data().credit;
  EXPECT_FALSE(p->ActionActiveObject(*server));
  EXPECT_EQ(demon.Data().credit, credit);
  EXPECT_TRUE(h_.Main().Message().InGameFloatingText.empty()) << "refused without a message";
}

// The same play is tried twice: with no credit or action points it is refused, and with 20 and 10
// it goes through. The presenter's answer has to follow the model both times.
TEST_F(BoardPresenterTest, DemonCardPlayAnswersWhatTheModelAnswers) {
  auto* p = Make<EnterpriseFieldPresenter>();
  auto& demon = h_.Main().Demon();
  demon.Data().credit = 0;
  demon.Data().actionPoint = 0;
  const size_t sounds = h_.Env().sounds.size();
  EXPECT_FALSE(p->ActionUseCard(kCore, 0, -1));
  EXPECT_EQ(h_.Env().sounds.size(), sounds) << "a refused play plays no sound";
  demon.Data().credit = 20;
  demon.Data().actionPoint = 10;
  EXPECT_TRUE(p->ActionUseCard(kCore, 0, -1));
  ASSERT_GT(h_.Env().sounds.size(), sounds);
  // The search starts at the earlier count, so a card sound played before this test's own plays
  // cannot satisfy it.
  EXPECT_NE(std::find(h_.Env().sounds.begin() + static_cast<long>(sounds), h_.Env().sounds.end(), "ingame_card_use"),
            h_.Env().sounds.end());
}

// Takes the match to the point where a run on lane 0 has met an activated firewall, and holds it
// there so that each test can deliver the break itself. The assertions in SetUp are fatal, so a
// match that fails to get there stops the test before its body runs.
class BattleTest : public BoardPresenterTest {
 protected:
  // The think time is set before the base SetUp, because that is what starts the match.
  void SetUp() override {
    h_.script.battleThinkSeconds = 1e6;  // the scripted dialog never answers; the test does
    BoardPresenterTest::SetUp();
    auto& demon = h_.Main().Demon();
    demon.Data().credit = 30;
    demon.Data().actionPoint = 10;
    ASSERT_TRUE(h_.Main().Runner().ActionUseCard(kFire, -1, -1));
    h_.StepSeconds(0.1);
    ASSERT_TRUE(demon.ActionUseCard(kCore, 0, -1));
    ASSERT_TRUE(demon.ActionUseCard(kFireWall, 0, -1));
    // Lane 0, stage 0 is the firewall played on the line above. It is activated before the run
    // begins.
    ASSERT_TRUE(demon.ActiveObject(h_.Board().GetCreature(0, 0).get()));
    ASSERT_TRUE(h_.Main().Runner().ActionStartRun(0));
    ASSERT_TRUE(h_.RunUntil([&] { return h_.Main().GetStateRun() == StateRun::BattleFirewall; }, 30));
  }
};

// Giving up turns the report from SuccessFirewall into FailFirewall. Comparing with a one-element
// list checks the value and also that it was sent a single time. Both cases use the same battle,
// so the recorded requests are cleared between them.
TEST_F(BattleTest, BreakReportsTheResultOnce) {
  struct Case {
    bool gaveUp;
    StateRun report;
  };
  for (const Case c : {Case{false, StateRun::SuccessFirewall}, Case{true, StateRun::FailFirewall}}) {
    auto* p = Make<RunnerFieldPresenter>();
    manager_.requested.clear();
    FakeDialog dialog;
    auto creature = h_.Board().GetAccessSlotData();
    ASSERT_TRUE(creature);
    // The break is a task that nobody waits for; the step after it gives it the chance to finish
    // before the checks.
    p->BreakFirewall(&dialog, creature->LineIndex, creature->StageIndex, {}, c.gaveUp).Forget();
    h_.Step();
    EXPECT_EQ(manager_.requested, std::vector<StateRun>{c.report});
    EXPECT_TRUE(dialog.crashed.empty());
    // The presenter goes with its object, so the next case gets a new one that has not yet
    // reported a break.
    engine::GameObject::Destroy(object_);
    object_ = engine::GameObject::Create("BattleGround");
  }
}

// The three places are the next stage on the right lane, a lane past the board's end, and negative
// indexes. The run must go on waiting for its own firewall, so none of them may request a state.
TEST_F(BattleTest, BreakOfAnotherPlaceIsDropped) {
  auto* p = Make<RunnerFieldPresenter>();
  auto creature = h_.Board().GetAccessSlotData();
  ASSERT_TRUE(creature);
  for (auto [lane, stage] : {std::pair{creature->LineIndex, creature->StageIndex + 1}, std::pair{7, 0}, std::pair{-1, -1}})
    p->BreakFirewall(nullptr, lane, stage, {}, false).Forget();
  h_.Step();
  EXPECT_TRUE(manager_.requested.empty());
}

// The place is the right one and the Runner did not give up, yet nothing is requested, in contrast
// to the Runner presenter in BreakReportsTheResultOnce. The environment is switched only after
// SetUp has brought the match to the battle, and before the presenter is made.
TEST_F(BattleTest, DemonClientOfAMatchBetweenPlayersReportsNothing) {
  h_.Env().solo = false;
  h_.Env().matching = true;
  h_.Env().localRaces = RacesType::Demon;
  auto* p = Make<EnterpriseFieldPresenter>();
  auto creature = h_.Board().GetAccessSlotData();
  ASSERT_TRUE(creature);
  p->BreakFirewall(nullptr, creature->LineIndex, creature->StageIndex, {}, false).Forget();
  h_.Step();
  EXPECT_TRUE(manager_.requested.empty());
}

}  // namespace

namespace {

// Skill instances by id with their chart numbers; records what the break does with them.
class FakeSkills : public SkillRegistry {
 public:
  // Only the chart number and the instance id carry meaning here; the rest of Init gets empty
  // values. Several instances may share one number, which is what the pairing tests depend on.
  void Add(int64_t instanceId, int64_t number) {
    auto skill = std::make_unique<SkillBaseModel>();
    SkillData data;
    data.num = number;
    skill->Init(nullptr, nullptr, RacesType::Demon, data, 0, instanceId, CardData());
    skills_[instanceId] = std::move(skill);
  }
  SkillBaseModel* GetSkillBaseModel(int64_t id) override {
    auto it = skills_.find(id);
    return it == skills_.end() ? nullptr : it->second.get();
  }
  // Records the call before answering, so the skill that ends the battle is itself in the list.
  // True means the battle is over.
  bool UseSkill(SlotData&, int64_t id, RacesType) override {
    used.push_back(id);
    return id == endsBattle;
  }
  using SkillRegistry::UseSkill;
  // Keeps the ids of the latest call only; it does not add them up.
  void RunnerDestroySkill(const std::vector<int64_t>& ids, SlotData&) override { destroyed = ids; }

  // The default matches none of the instance ids added below, so no skill ends the battle unless a
  // test sets it.
  int64_t endsBattle = -1;
  std::vector<int64_t> used, destroyed;

 private:
  std::map<int64_t, std::unique_ptr<SkillBaseModel>> skills_;
};

// Reaches the same battle as BattleTest but cannot build on it, since the fake registry has to be
// in place before the match starts. The registry is owned by the match; skills_ only borrows it.
class CrashSkillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h_.script.battleThinkSeconds = 1e6;
    auto owned = std::make_unique<FakeSkills>();
    skills_ = owned.get();
    h_.Main().SetSkillRegistry(std::move(owned));
    h_.Start();
    auto& demon = h_.Main().Demon();
    demon.Data().credit = 30;
    demon.Data().actionPoint = 10;
    ASSERT_TRUE(h_.Main().Runner().ActionUseCard(kFire, -1, -1));
    h_.StepSeconds(0.1);
    ASSERT_TRUE(demon.ActionUseCard(kCore, 0, -1));
    ASSERT_TRUE(demon.ActionUseCard(kFireWall, 0, -1));
    ASSERT_TRUE(demon.ActiveObject(h_.Board().GetCreature(0, 0).get()));
    ASSERT_TRUE(h_.Main().Runner().ActionStartRun(0));
    ASSERT_TRUE(h_.RunUntil([&] { return h_.Main().GetStateRun() == StateRun::BattleFirewall; }, 30));
    creature_ = h_.Board().GetAccessSlotData();
    ASSERT_TRUE(creature_);
    // Two instances of skill 7001 and one of 7002 on the firewall, all active.
    skills_->Add(101, 7001);
    skills_->Add(102, 7002);
    skills_->Add(103, 7001);
    // Set once the battle is on, replacing whatever the played card brought, so the ids are
    // exactly those the fake registry knows.
    creature_->SkillIds = {101, 102, 103};
    creature_->activeSkillIds = {101, 102, 103};
    object_ = engine::GameObject::Create("BattleGround");
    presenter_ = object_->AddComponent<RunnerFieldPresenter>();
    presenter_->Init(nullptr, &manager_, &h_.Main());
    presenter_->InitHandPresenter(&hand_);
  }
  MatchHarness h_;
  FakeManager manager_{h_};
  FakeRunnerHand hand_;
  FakeSkills* skills_ = nullptr;
  std::shared_ptr<CreatureSlotData> creature_;
  engine::GameObject* object_ = nullptr;
  RunnerFieldPresenter* presenter_ = nullptr;
};

// The first 7001 takes instance 101, the second takes 103 because 101 is already taken, and 9999
// finds none. Instance 102 is named by no number, so it is the one handed to RunnerDestroySkill
// and dropped from the active list.
TEST_F(CrashSkillTest, EachNumberTakesTheNextInstanceOfThatSkill) {
  FakeDialog dialog;
  presenter_->BreakFirewall(&dialog, 0, 0, {7001, 7001, 9999}, false).Forget();
  h_.Step();
  EXPECT_EQ(skills_->used, (std::vector<int64_t>{101, 103}));
  EXPECT_EQ(dialog.crashed, (std::vector<int64_t>{7001, 7001})) << "a number without an instance is skipped";
  EXPECT_EQ(manager_.requested, std::vector<StateRun>{StateRun::SuccessFirewall});
  EXPECT_EQ(creature_->activeSkillIds, (std::vector<int64_t>{101, 103}));
  EXPECT_EQ(skills_->destroyed, std::vector<int64_t>{102});
}

// A trap check that keeps the end action it is given, as the card-use queue does until the
// trap's animation has played; `fires` says whether the trap is raised enough to go off.
class TrapSkills : public SkillRegistry {
 public:
  // The end action is kept only when the trap fires; otherwise it is dropped and the false answer
  // leaves the ending to the presenter's timer.
  bool SkillEffect(CreatureSlotData&, std::function<void()> endAction) override {
    ++checks;
    if (fires) pending = std::move(endAction);
    return fires;
  }
  // This is the overload for a whole slot, so what gets recorded is the slot's InstantId and not a
  // skill id.
  bool UseSkill(SlotData& slot, RacesType) override {
    used.push_back(slot.InstantId);
    return false;
  }
  using SkillRegistry::UseSkill;

  bool fires = true;
  int checks = 0;
  std::function<void()> pending;
  std::vector<int64_t> used;
};

// Every row has its own harness, because the registry must go in before the start and a fired trap
// uses up its server. A fired trap has two possible endings, the animation's callback and the
// timer, and only the first may count; an unfired one has just the timer.
TEST(TrapOpeningTest, AFiredTrapEndsTheOpeningWhenItsAnimationHasPlayed) {
  struct Case {
    const char* name;
    FieldType type;
    bool fires;
    bool dialogue;
  } cases[] = {
      {"trap", FieldType::Trap, true, true},
      {"active trap", FieldType::ActiveTrap, true, false},
      {"trap not raised enough", FieldType::Trap, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MatchHarness h;
    auto owned = std::make_unique<TrapSkills>();
    TrapSkills* skills = owned.get();
    skills->fires = c.fires;
    h.Main().SetSkillRegistry(std::move(owned));
    h.Start();
    FakeManager manager{h};
    FakeRunnerHand hand;
    engine::GameObject* object = engine::GameObject::Create("BattleGround");
    auto* p = object->AddComponent<RunnerFieldPresenter>();
    p->Init(nullptr, &manager, &h.Main());
    p->InitHandPresenter(&hand);
    h.Main().Demon().Data().credit = 20;
    h.Main().Demon().Data().actionPoint = 10;
    ASSERT_TRUE(h.Main().Demon().ActionUseCard(kTrap, 1, -1));
    auto server = h.Board().GetLine(1)->Treasure;
    ASSERT_TRUE(server);
    // The type is changed on the placed record, so one card serves for all three rows.
    server->Card.fieldType = c.type;
    const size_t dialogues = h.Main().Message().InGameDialogueMsg.size();

    p->OpenServer(server->InstantId);
    EXPECT_EQ(skills->checks, 1);
    // Kept short of the opening's wait, so a request seen here could not be put down to the timer.
    h.StepSeconds(0.2);
    EXPECT_TRUE(manager.requested.empty()) << "nothing ends while the trap plays";
    if (c.fires) {
      ASSERT_TRUE(skills->pending) << "the trap check got no end action";
      skills->pending();  // the trap's animation is done
      EXPECT_EQ(manager.requested, std::vector<StateRun>{StateRun::End}) << "the opening ends after the trap";
      EXPECT_EQ(skills->used, std::vector<int64_t>{server->InstantId});
      EXPECT_FALSE(h.Board().GetLine(1)->Treasure);
    }
    // Only a fired FieldType::Trap adds a line of dialogue; the active trap goes off without one.
    EXPECT_EQ(h.Main().Message().InGameDialogueMsg.size() - dialogues, c.dialogue ? 1u : 0u);
    // The timer's end of the same opening (or, unfired, the only end) comes once.
    h.StepSeconds(1.5);
    EXPECT_EQ(manager.requested, std::vector<StateRun>{StateRun::End});
    EXPECT_EQ(skills->used.size(), 1u);
    EXPECT_EQ(p->PendingOpenings(), 0u);
    // The presenter was given pointers to this row's manager, hand and match, so its object is
    // destroyed before they go out of scope.
    engine::GameObject::Destroy(object);
    h.Step();
  }
}

// 7001 pairs with 101 and 7002 with 102 before any skill is used. Using 101 ends the battle, so
// 102 is never used but stays active as a paired instance, while the unpaired 103 is removed. The
// null dialog shows that the break works without one.
TEST_F(CrashSkillTest, ASkillThatEndsTheBattleStopsTheRestAndTheLossIsReportedOnce) {
  skills_->endsBattle = 101;
  presenter_->BreakFirewall(nullptr, 0, 0, {7001, 7002}, true).Forget();
  h_.Step();
  EXPECT_EQ(skills_->used, std::vector<int64_t>{101});
  EXPECT_EQ(manager_.requested, std::vector<StateRun>{StateRun::FailFirewall});
  EXPECT_EQ(creature_->activeSkillIds, (std::vector<int64_t>{101, 102})) << "the paired ones stay";
}

}  // namespace
