// The draw mini-game between two clients over a link whose delivery the test holds: each send
// runs the sender's own receiver at once, as the relay does, and reaches the other client in
// order after a delay the case sets. Whatever the two clients' skew and the link's delay, both
// end with the one winner that the deciding client (the Runner's) sent.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "client/match/flow/draw_game_presenter.h"
#include "client/match/flow/draw_game_view.h"
#include "client/rules/skylatch_main.h"
#include "platform/engine/clock.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "tests/support/delayed_link.h"
#include "tests/support/harness_env.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
const char* const kSun = "draw_sun";
const char* const kMoon = "draw_moon";

const char* Name(RacesType r) { return r == RacesType::Runner ? "Runner" : r == RacesType::Demon ? "Demon" : "None"; }

// One game: its match core over the harness services, and the mini-game with a two-card view.
struct Client {
  explicit Client(RacesType side) {
    env.localRaces = side;
    env.solo = false;
    env.matching = true;
    main = std::make_unique<SkylatchMain>(env.Bindings());
    main->Init();
    root = engine::GameObject::Create(std::string(Name(side)) + "Draw");
    view = root->AddComponent<DrawGameView>();
    for (const char* picture : {kSun, kMoon}) {
      auto* card = engine::GameObject::Create(picture, root)->AddComponent<DrawGameCardView>();
      card->pickName = picture;
      view->DrawCards.emplace_back(card);
    }
    draw = root->AddComponent<DrawGamePresenter>();
    draw->View = engine::Weak<DrawGameView>(view);
    draw->isAuthority = side == RacesType::Runner;
    draw->Init(main.get());
  }
  ~Client() { engine::GameObject::Destroy(root); }
  // Time over here: the mini-game starts, `picture` is picked and the countdown ends.
  void PlayMiniGame(const std::string& picture) {
    draw->StartMiniGame();
    draw->Pick(picture == kSun ? 0 : 1);
    draw->TimeOver(true);
  }
  int SentOf(int result) const {
    return static_cast<int>(std::count_if(sent.begin(), sent.end(), [result](const MiniGamePacket& p) { return p.result == result; }));
  }

  HarnessEnv env;
  std::unique_ptr<SkylatchMain> main;
  engine::GameObject* root = nullptr;
  DrawGameView* view = nullptr;
  DrawGamePresenter* draw = nullptr;
  std::vector<MiniGamePacket> sent;
};

// Two clients and the link between them, on one stepped clock.
class Duel {
 public:
  Duel() {
    for (Client* c : {&runner, &demon})
      c->draw->sendPacket = [this, c](const MiniGamePacket& p) {
        c->sent.push_back(p);
        Receive(*c, p);  // the sender's own receiver runs inside the send
        Post(*c, [p](Client& to) { Receive(to, p); });
      };
  }
  // The deciding client's end check finding a winner on points, as the match presenter's does:
  // nothing once the match is closed there; else the game over applies there at once and on the
  // other client on arrival, where the run receiver refuses it once the match is closed.
  void GameOverByPoints(RacesType winner) {
    if (runner.env.gameEnd) return;
    runner.main->GameOver(winner);
    Post(runner, [winner](Client& to) {
      if (!to.env.gameEnd) to.main->GameOver(winner);
    });
  }
  void Step(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) {
      engine.Step(1, kFrame);
      now += kFrame;
      link.DeliverDue(now);
    }
  }
  void StepTo(double at) { Step(std::max(0.0, at - now)); }

  double runnerToDemon = 0.05, demonToRunner = 0.05;
  double now = 0;
  engine::Engine engine{std::make_shared<engine::SteppedClock>()};
  Client runner{RacesType::Runner}, demon{RacesType::Demon};

 private:
  static void Receive(Client& c, const MiniGamePacket& p) {
    if (p.result != 0) c.draw->NetShowResult(p);
    else c.draw->NetPickCard(p.racesType, p.path.value_or(""));
  }
  void Post(Client& from, std::function<void(Client&)> deliver) {
    link.Post(&from == &runner ? &demon : &runner, now + (&from == &runner ? runnerToDemon : demonToRunner),
              std::move(deliver));
  }
  DelayedLink<Client> link;
};

TEST(DrawGameLink, BothClientsEndWithTheDecidersWinnerWhateverTheSkewAndTheDelay) {
  struct Row {
    const char* name;
    double runnerStart, demonStart;  // each client's time over, seconds
    double demonToRunner;            // how long the Demon's packets take to reach the Runner
    const char* demonPick;           // the Runner picks the sun
    RacesType winner;
  } rows[] = {
      {"in step, same pictures", 1, 1, 0.05, kSun, RacesType::Demon},
      {"in step, different pictures", 1, 1, 0.05, kMoon, RacesType::Runner},
      {"the Demon ahead: its pick waits for the Runner's start", 4, 1, 0.05, kSun, RacesType::Demon},
      {"the Demon's pick in just within the 5 s wait", 1, 1, 4.9, kSun, RacesType::Demon},
      // The Runner settles without the Demon's pick, while the Demon holds both picks: it must
      // not settle by the pictures itself.
      {"the Demon's pick in just past the 5 s wait", 1, 1, 5.1, kSun, RacesType::Runner},
      {"the Demon behind by more than the wait and the reveal", 1, 12, 0.05, kSun, RacesType::Runner},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Duel duel;
    duel.demonToRunner = r.demonToRunner;
    Client* first = r.runnerStart <= r.demonStart ? &duel.runner : &duel.demon;
    Client* second = first == &duel.runner ? &duel.demon : &duel.runner;
    duel.StepTo(std::min(r.runnerStart, r.demonStart));
    first->PlayMiniGame(first == &duel.runner ? kSun : r.demonPick);
    duel.StepTo(std::max(r.runnerStart, r.demonStart));
    second->PlayMiniGame(second == &duel.runner ? kSun : r.demonPick);
    duel.Step(20);
    ASSERT_TRUE(duel.runner.main->IsDecided());
    ASSERT_TRUE(duel.demon.main->IsDecided());
    EXPECT_EQ(Name(duel.runner.main->WinnerType()), std::string(Name(r.winner)));
    EXPECT_EQ(Name(duel.demon.main->WinnerType()), std::string(Name(r.winner)));
    EXPECT_EQ(duel.demon.SentOf(1), 0) << "the client that does not decide sends no result";
    EXPECT_EQ(duel.runner.SentOf(1), 1);
    // Both record a mini-game end, never a core win, whichever got there first.
    for (Client* c : {&duel.runner, &duel.demon}) {
      ASSERT_EQ(c->env.account.statistics.size(), 1u);
      EXPECT_FALSE(c->env.account.statistics[0].coreWin) << Name(c->env.localRaces);
    }
  }
}

TEST(DrawGameLink, AResultBeforeTheLocalStartIsKeptShownAtOnceAndNoPickFollowsIt) {
  Duel duel;
  duel.StepTo(1);
  duel.runner.PlayMiniGame(kSun);
  duel.StepTo(6.5);  // the Runner has settled without the Demon, which has not reached time over
  EXPECT_TRUE(duel.demon.draw->isStarted) << "the result starts the mini-game's end here";
  EXPECT_TRUE(duel.demon.env.gameEnd) << "the match is closed here on the result's arrival";
  EXPECT_FALSE(duel.demon.main->IsDecided()) << "the reveal comes first";
  duel.Step(5);
  EXPECT_EQ(duel.demon.main->WinnerType(), RacesType::Runner);
  // The Demon's own time over comes later: it neither reopens the mini-game nor sends a pick.
  duel.demon.PlayMiniGame(kSun);
  duel.Step(10);
  EXPECT_EQ(duel.demon.SentOf(0), 0);
  EXPECT_EQ(duel.runner.main->WinnerType(), RacesType::Runner);
  EXPECT_EQ(duel.demon.env.account.statistics.size(), 1u);
}

TEST(DrawGameLink, TheDecisionClosesTheMatchOnBothClientsBeforeTheReveal) {
  Duel duel;
  duel.StepTo(1);
  duel.runner.PlayMiniGame(kSun);
  duel.demon.PlayMiniGame(kMoon);
  duel.Step(0.1);
  // Decided on the Runner and told to the Demon, the match is closed on both at once, though
  // the game over comes only after the 4 s reveal: a game over by points in between must not
  // take the mini-game's place on one client and not on the other.
  EXPECT_TRUE(duel.runner.env.gameEnd);
  EXPECT_TRUE(duel.demon.env.gameEnd);
  EXPECT_FALSE(duel.runner.main->IsDecided());
  // A late point for the Demon during the reveal.
  duel.GameOverByPoints(RacesType::Demon);
  duel.Step(10);
  EXPECT_EQ(duel.runner.main->WinnerType(), RacesType::Runner);
  EXPECT_EQ(duel.demon.main->WinnerType(), RacesType::Runner);
}

TEST(DrawGameLink, AMatchDecidedByPointsFirstGetsNoMiniGameResult) {
  Duel duel;
  // The Demon's time over comes first; before the Runner's, the Runner wins on points.
  duel.StepTo(1);
  duel.demon.PlayMiniGame(kSun);
  duel.StepTo(1.5);
  duel.GameOverByPoints(RacesType::Runner);
  duel.StepTo(2);
  duel.runner.PlayMiniGame(kSun);
  duel.Step(20);
  EXPECT_EQ(duel.runner.main->WinnerType(), RacesType::Runner);
  EXPECT_EQ(duel.demon.main->WinnerType(), RacesType::Runner);
  EXPECT_EQ(duel.runner.SentOf(1), 0) << "no mini-game winner is announced over the decided match";
  EXPECT_FALSE(duel.runner.draw->isStarted);
}

TEST(DrawGameLink, OnlyTheDecidersResultCounts) {
  Duel duel;
  duel.StepTo(1);
  duel.runner.PlayMiniGame(kSun);
  duel.demon.PlayMiniGame(kSun);
  // A result from the Demon's client (which does not decide), or one with no winner, is dropped.
  MiniGamePacket forged;
  forged.racesType = RacesType::Demon;
  forged.result = 1;
  forged.winner = RacesType::Demon;
  duel.runner.draw->NetShowResult(forged);
  MiniGamePacket noWinner;
  noWinner.racesType = RacesType::Runner;
  noWinner.result = 1;
  duel.demon.draw->NetShowResult(noWinner);
  EXPECT_FALSE(duel.runner.draw->isShowResult);
  EXPECT_FALSE(duel.demon.draw->isShowResult);
  duel.Step(10);
  EXPECT_EQ(duel.runner.main->WinnerType(), RacesType::Demon);
  EXPECT_EQ(duel.demon.main->WinnerType(), RacesType::Demon);
}

}  // namespace
