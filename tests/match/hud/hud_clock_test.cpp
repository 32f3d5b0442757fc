// The HUD's match clock and time phases in a match between two players, on the stepped clock:
// two clients whose start calls arrive at different times enter each phase on the same match
// second; each phase's reactions come at its boundary and not one clock tick before; an
// overtime that falls on a run's end is applied once the run is over.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/match/flow/draw_game_presenter.h"
#include "client/match/hud/in_game_ui_presenter.h"
#include "client/match/hud/in_game_ui_top_view.h"
#include "client/rules/const_match.h"
#include "client/rules/in_game_msg_model.h"
#include "client/rules/runner_model.h"
#include "client/rules/enterprise_model.h"
#include "client/rules/skylatch_main.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/text.h"
#include "tests/support/match_harness.h"

namespace {

// A frame a little longer than the clock's period, so the clock looks once every frame, and a
// binary fraction, so the stepped clock's sum of frames lands exactly on each whole second.
constexpr double kFrame = 0.25;
static_assert(kFrame > InGameUIPresenter::kClockTick && kFrame < 2 * InGameUIPresenter::kClockTick);
constexpr int kOvertime = 30, kTimeOver = 60;               // the phase times, seconds

// One client: its own match core and HUD (with a top bar clock and the draw mini-game) on the
// harness's engine, whose clock both clients share.
struct Client {
  HarnessEnv env;
  std::unique_ptr<SkylatchMain> main;
  engine::GameObject* root = nullptr;
  InGameUIPresenter* hud = nullptr;
  engine::ui::Text* clock = nullptr;
  DrawGamePresenter* draw = nullptr;
  // The match clock when the phase first read 1 and 2.
  std::optional<int64_t> overtimeAt, timeOverAt;

  Client() {
    env.config["TIME_PHASE_1"] = kOvertime;
    env.config["TIME_PHASE_2"] = kTimeOver;
    env.config["TIME_LIMIT_ALLOW"] = 1;
    env.config["TIME_PHASE_ACCEL_SP"] = 50;
    main = std::make_unique<SkylatchMain>(env.Bindings());
    main->Init();
    main->LoadPlayer(harness_cards::DemonDeck(env), harness_cards::RunnerDeck(env), 10100101, 10200101, AvatarData(),
                     true);
    main->Play();
    engine::GameObject* o = root = engine::GameObject::Create("HUD");
    engine::GameObject* top = engine::GameObject::Create("TopBar", o);
    auto* bar = top->AddComponent<InGameUITopView>();
    clock = engine::GameObject::Create("Clock", top)->AddComponent<engine::ui::Text>();
    bar->TimerText = clock;
    draw = engine::GameObject::Create("DrawGame", o)->AddComponent<DrawGamePresenter>();
    hud = o->AddComponent<InGameUIPresenter>();
    hud->TopView = bar;
    hud->DrawGame = draw;
    hud->Init(main.get(), nullptr);
  }
  void Record() {
    if (main->TimePhase >= 1 && !overtimeAt) overtimeAt = main->GetTick();
    if (main->TimePhase >= 2 && !timeOverAt) timeOverAt = main->GetTick();
  }
  int Sounds(const std::string& name) const { return static_cast<int>(std::count(env.sounds.begin(), env.sounds.end(), name)); }
  float RunnerAccel() { return main->Runner().ActionTimer().multiPly; }
  float DemonAccel() { return main->Demon().ActionTimer().multiPly; }
};

class HudClockTest : public ::testing::Test {
 protected:
  // The HUDs go before their match cores, the cores before the engine.
  void TearDown() override {
    for (auto& c : clients_) engine::GameObject::Destroy(c->root);
    h.Step();
    clients_.clear();
  }
  Client& NewClient() { return *clients_.emplace_back(std::make_unique<Client>()); }
  // Steps one frame (one clock update) at a time, each client noting its phase changes.
  void Frames(int n, std::initializer_list<Client*> clients) {
    for (int i = 0; i < n; ++i) {
      h.Step();
      for (Client* c : clients) c->Record();
    }
  }
  int64_t Seconds(int64_t ticks) const { return ticks / Const::TICK_SEC; }

  MatchHarness h{kFrame};
  std::vector<std::unique_ptr<Client>> clients_;
};

TEST_F(HudClockTest, TwoClientsWhoseStartCallsArriveAtDifferentTimesEnterEachPhaseOnTheSameSecond) {
  Client& master = NewClient();
  Client& late = NewClient();
  Client& unshared = NewClient();
  const int64_t start = master.main->GetTick();  // the tick the master stamps on its start call
  master.hud->StartGame(start);
  // The other client's call arrives 2 s later; a client told no start counts from its own.
  Frames(8, {&master});
  late.hud->StartGame(start);
  unshared.hud->StartGame();
  Frames(static_cast<int>(kTimeOver / kFrame) + 4, {&master, &late, &unshared});

  for (Client* c : {&master, &late, &unshared}) {
    ASSERT_TRUE(c->overtimeAt && c->timeOverAt);
    EXPECT_EQ(c->Sounds("ingame_time_limit"), 1);
    EXPECT_EQ(c->Sounds("ingame_time_over"), 1);
    EXPECT_TRUE(c->draw->isStarted) << "time over with level points starts the mini-game";
  }
  EXPECT_EQ(Seconds(*master.overtimeAt - start), kOvertime);
  EXPECT_EQ(Seconds(*master.timeOverAt - start), kTimeOver);
  EXPECT_EQ(*late.overtimeAt, *master.overtimeAt) << "overtime on the master's tick";
  EXPECT_EQ(*late.timeOverAt, *master.timeOverAt) << "time over on the master's tick";
  EXPECT_EQ(late.main->time, master.main->time);
  EXPECT_EQ(late.clock->GetText(), master.clock->GetText());
  // Without the shared start the late client is late by the call's whole delay.
  EXPECT_EQ(*unshared.overtimeAt - *master.overtimeAt, 8 * static_cast<int64_t>(kFrame * Const::TICK_SEC));
}

TEST_F(HudClockTest, EachPhaseReactsAtItsBoundaryAndNotOneTickBefore) {
  struct Row {
    const char* name;
    int runnerPoints, demonPoints;
    bool miniGame;
  } rows[] = {
      {"level at 3 and 2", 3, 2, true},
      {"both at 4", 4, 4, true},
      {"Runner at 5", 5, 2, false},
      {"Demon at 5", 4, 5, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Client& c = NewClient();
    c.hud->StartGame();
    const int overtime = static_cast<int>(kOvertime / kFrame), timeOver = static_cast<int>(kTimeOver / kFrame);
    Frames(overtime - 1, {&c});
    EXPECT_EQ(c.main->TimePhase, 0);
    EXPECT_EQ(c.clock->GetText(), "0:29");
    EXPECT_EQ(c.Sounds("ingame_time_limit"), 0);
    EXPECT_EQ(c.RunnerAccel(), 0.f);
    Frames(1, {&c});
    EXPECT_EQ(c.main->TimePhase, 1);
    EXPECT_EQ(c.clock->GetText(), "0:30");
    Frames(1, {&c});  // the phase watch looks once a frame
    EXPECT_EQ(c.Sounds("ingame_time_limit"), 1);
    EXPECT_EQ(c.main->Message().InGameSystemMsg, "MSG_OVERTIME_GIVE");
    EXPECT_FLOAT_EQ(c.RunnerAccel(), 0.5f) << "both SP clocks 50 % faster";
    EXPECT_FLOAT_EQ(c.DemonAccel(), 0.5f);

    c.main->GetPlayerData(RacesType::Runner).winPoint = r.runnerPoints;
    c.main->GetPlayerData(RacesType::Demon).winPoint = r.demonPoints;
    Frames(timeOver - overtime - 2, {&c});
    EXPECT_EQ(c.main->TimePhase, 1);
    EXPECT_EQ(c.clock->GetText(), "0:59");
    Frames(2, {&c});
    EXPECT_EQ(c.main->TimePhase, 2) << "the phase steps whatever the points";
    EXPECT_EQ(c.Sounds("ingame_time_over"), r.miniGame ? 1 : 0);
    EXPECT_EQ(c.draw->isStarted, r.miniGame);
    EXPECT_EQ(c.Sounds("ingame_time_limit"), 1) << "overtime comes once";
  }
}

TEST_F(HudClockTest, AnOvertimeThatFallsOnARunsEndIsAppliedWhenTheRunIsOver) {
  Client& c = NewClient();
  c.hud->StartGame();
  Frames(static_cast<int>(kOvertime / kFrame) - 2, {&c});
  // The run ends just as overtime comes: the match presenter forwards End, then None.
  ASSERT_TRUE(c.main->SetStateRun(StateRun::End));
  c.hud->SetStateRun(StateRun::End);
  Frames(4, {&c});
  ASSERT_EQ(c.main->TimePhase, 1);
  EXPECT_EQ(c.Sounds("ingame_time_limit"), 0) << "nothing while the run is in End";
  EXPECT_EQ(c.RunnerAccel(), 0.f);
  ASSERT_TRUE(c.main->SetStateRun(StateRun::None));
  c.hud->SetStateRun(StateRun::None);
  EXPECT_EQ(c.Sounds("ingame_time_limit"), 1) << "the overtime was lost";
  EXPECT_EQ(c.main->Message().InGameSystemMsg, "MSG_OVERTIME_GIVE");
  EXPECT_FLOAT_EQ(c.RunnerAccel(), 0.5f);
  EXPECT_FLOAT_EQ(c.DemonAccel(), 0.5f);
  c.hud->SetStateRun(StateRun::Ready);
  EXPECT_FLOAT_EQ(c.RunnerAccel(), 0.5f) << "applied once";
}

}  // namespace
