// The match's receivers, the ones the match presenter runs: a card play applies at once as a
// board unit or waits in the card-use queue, with the screen's steps and the sender's completion
// in their order; a pass hands the Runner's SP and credit to the Demon's client; a run start
// pays its SP; the winner by points.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/rules/board/battle_field_model.h"
#include "client/rules/board/field_line_data.h"
#include "client/rules/board/runner_slot_model.h"
#include "client/rules/match_receivers.h"
#include "client/rules/skylatch_main.h"
#include "platform/engine/clock.h"
#include "platform/engine/engine.h"
#include "tests/support/harness_env.h"
#include "tests/support/match_harness.h"

namespace {

using namespace harness_cards;

const char* Name(RacesType r) { return r == RacesType::Runner ? "Runner" : r == RacesType::Demon ? "Demon" : "None"; }

// An empty list gives an empty string, which the rows use for a stage that logs no step.
std::string Joined(const std::vector<std::string>& v) {
  std::string s;
  for (const auto& e : v) s += (s.empty() ? "" : ", ") + e;
  return s;
}

// The screen's part of the receivers, written down in the order it is asked for.
struct ScreenLog : MatchReceiverViews {
  std::vector<std::string> steps;
  void OwnCardPlayed(int64_t) override { steps.push_back("hand animation"); }
  // Runs the effect at once, inside the call. The "hand" step is therefore logged ahead of
  // whatever the effect itself asks of the screen, and the card is already applied when this
  // returns.
  void HandUseCard(const UseCardPacket&, int64_t, std::function<void()> apply) override {
    steps.push_back("hand");
    apply();
  }
  void OwnCardApplied() override { steps.push_back("own applied"); }
  void RunnerHandNextCard(int64_t) override { steps.push_back("next card"); }
  void GuideCardUsed(RacesType, const CardData*) override { steps.push_back("guide"); }
};

// One client: its match over the harness services, the receivers with a logged screen, and the
// relay's side of a call (the receiver, then the completion kept for its kind).
struct Client {
  // The settings on env are made before SkylatchMain is built from its bindings, and the receivers
  // come last because they are built on the loaded match and the screen.
  explicit Client(RacesType local) {
    env.localRaces = local;
    env.solo = false;
    env.matching = true;
    main = std::make_unique<SkylatchMain>(env.Bindings());
    main->Init();
    main->LoadPlayer(DemonDeck(env), RunnerDeck(env), 10100101, 10200101, AvatarData(), true);
    receivers = std::make_unique<MatchReceivers>(*main, screen);
    // The receiver runs to its end before the completion kept for the packet is called. That order
    // is what lets a unit be on the board when its sender's completion runs. The lambda keeps
    // this, so a Client has to stay at the address where it was built.
    env.receivers.useCard = [this](const UseCardPacket& p) {
      receivers->OnUseCard(p);
      env.Complete("UseCardPacket");
    };
  }
  // The card-use presenter after an entry's animation: its end action, then its follow-up.
  bool PlayQueued() {
    ActionUseCardData* head = main->ActionCard().GetFirstAction();
    if (!head) return false;
    // The entry is moved out first because head points into the queue and must not be used after
    // the removal. Its two actions then run with the entry already gone from the queue.
    ActionUseCardData entry = std::move(*head);
    main->ActionCard().RemoveFirstAction();
    if (entry.endAction) entry.endAction();
    if (entry.cardNextAction) entry.cardNextAction();
    return true;
  }
  bool ElementSet() { return !main->RunnerSlot().GetAllElementSlot().empty(); }

  // Members are destroyed in reverse order: the receivers go before the screen and the match they
  // were built on, the match before env, and the engine last.
  engine::Engine engine{std::make_shared<engine::SteppedClock>()};
  HarnessEnv env;
  std::unique_ptr<SkylatchMain> main;
  ScreenLog screen;
  std::unique_ptr<MatchReceivers> receivers;
};

// The tests choose the instantId themselves, so they can look the unit up on the board by it
// afterwards.
UseCardPacket Play(RacesType sender, int64_t card, int lane, int64_t instantId) {
  UseCardPacket p;
  p.racesType = sender;
  p.cardId = card;
  p.lineIndex = lane;
  p.lineSlotIndex = -1;
  p.instantId = instantId;
  return p;
}

// The steps are compared in two stages, before and after PlayQueued, so the log shows which of
// them wait for the animation. Firewalls finish in the first stage; elements and spells leave one
// entry for the second.
TEST(MatchReceiversTest, ACardPlayAppliesAtOnceOrWaitsForItsAnimationWithItsStepsInOrder) {
  struct Row {
    const char* name;
    RacesType local, sender;
    int64_t card;
    int lane;
    bool sent;  // this client sent it (its completion is kept); else it arrived from the opponent
    const char* beforeQueue;
    const char* afterQueue;  // "-" when nothing was queued
  } rows[] = {
      {"own firewall: applied inside the send, the completion last", RacesType::Demon, RacesType::Demon, kFireWall, 1,
       true, "hand animation, hand, guide, own applied, completion", "-"},
      {"the opponent's firewall: applied on arrival, no animation, no completion", RacesType::Runner,
       RacesType::Demon, kFireWall, 1, false, "hand, guide", "-"},
      {"own element: queued, the completion before it applies, then the next card", RacesType::Runner,
       RacesType::Runner, kFire, -1, true, "hand animation, completion", "hand, guide, own applied, next card"},
      {"the Runner's element on the Demon's client: queued, no next card there", RacesType::Demon,
       RacesType::Runner, kFire, -1, false, "", "hand, guide"},
      {"own spell: queued, no next card for a Demon card", RacesType::Demon, RacesType::Demon, kEvent, 0, true,
       "hand animation, completion", "hand, guide, own applied"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // A new client per row, so no queued entry or board unit carries over from the row before.
    Client c(r.local);
    const UseCardPacket p = Play(r.sender, r.card, r.lane, 900001);
    bool effectAtCompletion = false;
    if (r.sent) {
      c.env.UseCard(p, [&] {
        c.screen.steps.push_back("completion");
        // Sampled inside the completion, because once PlayQueued has run the element would be set
        // as well. A spell leaves neither of the two traces, so its row also gives false here.
        effectAtCompletion = c.main->BattleField().GetFieldObjectData(p.instantId) != nullptr || c.ElementSet();
      });
    } else {
      c.env.receivers.useCard(p);
    }
    EXPECT_EQ(Joined(c.screen.steps), r.beforeQueue);
    const bool unit = r.card == kFireWall;
    if (r.sent) {
      EXPECT_EQ(effectAtCompletion, unit) << "a unit is on the board when its completion runs; a queued card is not yet";
    }
    EXPECT_EQ(c.main->ActionCard().Count(), unit ? 0u : 1u);
    // Cleared so that the second comparison sees the steps of the queued entry alone.
    c.screen.steps.clear();
    const bool queued = c.PlayQueued();
    // An entry that ran without logging would give an empty string, so "-" can come from an empty
    // queue alone.
    EXPECT_EQ(queued ? Joined(c.screen.steps) : std::string("-"), r.afterQueue);
    if (unit) {
      EXPECT_NE(c.main->BattleField().GetFieldObjectData(p.instantId), nullptr);
    }
    if (r.card == kFire) {
      EXPECT_TRUE(c.ElementSet()) << "the element takes effect once its animation is done";
    }
  }
}

// The element is sent first and the wall arrives second, yet the wall takes effect first because
// units bypass the queue. Playing the one waiting entry then sets the element.
TEST(MatchReceiversTest, AUnitArrivingWhileACardWaitsForItsAnimationIsOnTheBoardFirst) {
  Client c(RacesType::Runner);
  c.env.UseCard(Play(RacesType::Runner, kFire, -1, 900001), nullptr);
  c.env.receivers.useCard(Play(RacesType::Demon, kWaterWall, 3, 900002));
  EXPECT_NE(c.main->BattleField().GetFieldObjectData(900002), nullptr);
  EXPECT_FALSE(c.ElementSet()) << "the element still waits for its animation";
  ASSERT_TRUE(c.PlayQueued());
  EXPECT_TRUE(c.ElementSet());
  EXPECT_FALSE(c.PlayQueued()) << "the unit was never queued";
}

// On the Demon's client the packet's values replace the Runner's, held between 0 and the maximum:
// 31 and 11 become 30 and 10, while -4 and -1 become 0. On the Runner's own client both values
// stay as they were.
TEST(MatchReceiversTest, ThePassHandsTheRunnersSpAndCreditToTheDemonsClientOnly) {
  struct Row {
    RacesType local;
    int runnerMp, runnerSp;
    int credit, sp;  // the Runner's credit and SP on this client after the pass
  } rows[] = {
      // MAX_CREDIT 30, AP_RUNNER_MAX 10 in the harness charts.
      {RacesType::Demon, 12, 3, 12, 3},   {RacesType::Demon, 30, 10, 30, 10}, {RacesType::Demon, 31, 11, 30, 10},
      {RacesType::Demon, 0, 0, 0, 0},     {RacesType::Demon, -4, -1, 0, 0},   {RacesType::Runner, 12, 3, 7, 6},
      {RacesType::Runner, 31, 11, 7, 6},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(Name(r.local)) + " client, packet " + std::to_string(r.runnerMp) + "/" +
                 std::to_string(r.runnerSp));
    MatchHarness h;
    h.Env().localRaces = r.local;
    h.Start();
    PlayerData& runner = h.Main().Runner().Data();
    // 7 and 6 occur in no packet of the table, so finding them afterwards means that the pass left
    // them alone.
    runner.credit = 7;
    runner.actionPoint = 6;
    h.Env().BattlePass(1, 1, 0, r.runnerMp, r.runnerSp);
    EXPECT_EQ(runner.credit, r.credit);
    EXPECT_EQ(runner.actionPoint, r.sp);
  }
}

// The creature flag selects the firewall outcome over the server one, and skill swaps the message
// for the skill's own. A message needs a pass: the server row that fails has skill 1 and still
// shows none.
TEST(MatchReceiversTest, ThePassSetsTheRunStateAndItsMessage) {
  struct Row {
    const char* name;
    int passed, creature, skill;
    StateRun state;
    const char* runnerText;  // "" when no message shows
    const char* demonText;
    bool serverClosed;
  } rows[] = {
      {"server passed", 1, 0, 0, StateRun::PassServer, "", "", true},
      {"server passed by a skill", 1, 0, 1, StateRun::PassServer, "MSG_SKILL_PASSBY2", "MSG_SKILL_PASSBY2", true},
      {"server not passed", 0, 0, 1, StateRun::AccessServer, "", "", false},
      {"firewall passed", 1, 1, 0, StateRun::PassFirewall, "MSG_PASSBY_RUNNER", "MSG_PASSBY_DEMON", false},
      {"firewall passed by a skill", 1, 1, 1, StateRun::PassFirewall, "MSG_SKILL_PASSBY", "MSG_SKILL_PASSBY", false},
      // The battle starts, and with no device for the firewall the Runner loses it at once.
      {"firewall not passed", 0, 1, 0, StateRun::FailFirewall, "", "", false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    MatchHarness h;
    h.externalBoard = true;  // no battle dialog or walk: only the pass's own effect
    h.Start();
    ASSERT_TRUE(h.Main().BattleField().ReadyRun(2));
    // Starting from 1 matters for the last check: an AccessIndex of -1 afterwards must then come
    // from the pass, which closes the server in the two rows where the server was passed.
    h.Main().BattleField().GetLine(2)->AccessIndex = 1;  // at the server
    h.Env().BattlePass(r.passed, r.creature, r.skill, 5, 5);
    EXPECT_EQ(h.Main().GetStateRun(), r.state);
    const RunMsgData& msg = h.Main().Message().InGameRunMsg;
    EXPECT_EQ(msg.throwMsg, r.runnerText);
    EXPECT_EQ(msg.receiveMsg, r.demonText);
    EXPECT_EQ(h.Main().BattleField().GetLine(2)->AccessIndex == -1, r.serverClosed);
  }
}

// With a price of 3, 5 SP leaves 2 and 3 SP leaves 0, while 2 SP is too little and stays 2. The
// repeated start leaves 9 - 3 = 6, where a second payment would leave 3.
TEST(MatchReceiversTest, ARunStartPaysItsSpOnceOnBothClients) {
  struct Row {
    const char* name;
    RacesType local;
    std::vector<StateRun> states;  // the run packets, in order
    int sp, spAfter;
  } rows[] = {
      {"more than needed", RacesType::Runner, {StateRun::SelectLine}, 5, 2},
      {"exactly what is needed", RacesType::Runner, {StateRun::SelectLine}, 3, 0},
      {"one short: nothing is spent", RacesType::Runner, {StateRun::SelectLine}, 2, 2},
      {"the Demon's copy pays too", RacesType::Demon, {StateRun::SelectLine}, 5, 2},
      {"an event run pays nothing", RacesType::Runner, {StateRun::EventSelectLine}, 5, 5},
      {"a repeated start is refused and pays once", RacesType::Runner, {StateRun::SelectLine, StateRun::SelectLine}, 9,
       6},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    MatchHarness h;
    h.externalBoard = true;
    h.Env().config["RUNNER_NEED_RUN_AP"] = 3;
    h.Env().localRaces = r.local;
    h.Start();
    h.Main().Runner().Data().actionPoint = r.sp;
    // The packets go out one after another with no Step between them, so a repeated start has to
    // be refused without waiting for a frame.
    for (StateRun s : r.states) {
      PlayRunPacket p;
      p.racesType = RacesType::Runner;
      p.stateRun = s;
      p.lineIndex = 4;
      h.Env().PlayRun(p, nullptr);
    }
    EXPECT_EQ(h.Main().Runner().Data().actionPoint, r.spAfter);
    // Checked for the unpaid rows as well: a run that is one SP short still takes lane 4.
    EXPECT_EQ(h.Main().BattleField().LockLineIndex(), 4) << "the run is on its lane";
  }
}

// The limit is 5. With both sides below it there is no winner, and being past it counts like being
// at it, so 6:0 goes to the Runner. At 5:5 both have reached it and the Demon wins.
TEST(MatchReceiversTest, WinnerByPointsAtTheLimitAndOneBelow) {
  struct Row {
    int runner, demon;
    RacesType winner;
  } rows[] = {
      {4, 4, RacesType::None},   {5, 4, RacesType::Runner}, {4, 5, RacesType::Demon},
      {5, 5, RacesType::Demon},  {6, 0, RacesType::Runner}, {0, 0, RacesType::None},
  };
  for (const auto& r : rows)
    EXPECT_EQ(MatchReceivers::WinnerByPoints(r.runner, r.demon, 5), r.winner) << r.runner << ":" << r.demon;
}

}  // namespace
