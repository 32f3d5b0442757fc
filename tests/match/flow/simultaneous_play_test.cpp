// Both players act in the same frame. Each client runs its own play through its receivers at
// once and the other's when the link delivers it, a card's effect waits for that client's
// card-use animation, and the two clients share one stepped clock. Whatever the order each
// client applied the plays in, once both have applied the same packets they must hold the same
// match: the shared digest and the board.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "client/match/flow/action_card_use_view.h"
#include "client/match/flow/match_state_digest.h"
#include "client/match/hud/castle_card_view.h"
#include "client/match/hud/in_game_ui_presenter.h"
#include "client/rules/board/battle_field_model.h"
#include "client/rules/board/field_line_data.h"
#include "client/rules/board/slot_data.h"
#include "client/rules/skylatch_main.h"
#include "platform/engine/clock.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "tests/support/delayed_link.h"
#include "tests/support/match_digest.h"
#include "tests/support/match_harness.h"

namespace {

using namespace harness_cards;

constexpr double kFrame = 1.0 / 60.0;
// A queued card's animation on the match screen: it grows, settles and dissolves.
constexpr double kCardAnimation =
    ActionCardUseView::kGrow + ActionCardUseView::kSettle + ActionCardUseView::kDissolve + ActionCardUseView::kTail;

const char* Name(RacesType r) { return r == RacesType::Runner ? "Runner" : r == RacesType::Demon ? "Demon" : "None"; }

class Duel;

// One client: a headless match with the match's receivers whose sends go through the link, and
// the HUD's castle panel.
class Client final : public MatchRelay {
 public:
  Client(Duel& duel, RacesType side, engine::Engine& engine);

  // MatchRelay: every send goes through Send.
  void UseCard(const UseCardPacket& p, std::function<void()> action) override;
  void UseSlot(RacesType side, ActionSlotType type, const CreatureSlotData& object,
               std::function<void()> action) override;
  void PlayRun(const PlayRunPacket& p, std::function<void()> action) override;
  void PassCreatureNotActive() override;
  void BattlePass(int passResult, int isCreature, int isSkill, int runnerMp, int runnerSp) override;
  void RemoveRunnerSlot(const std::vector<int64_t>& ids) override;
  void UseSkill(const UseSkillPacket& p, std::function<void()> action) override;
  void EndSkill(const EndSkillPacket& p) override;

  // After a packet was applied here: the state under the set of packets applied so far.
  void Applied(int packet, const std::string& call);
  std::string State() { return MatchStateDigest::Hex(MatchStateDigest::Of(h.Main())) + " " + MatchDigest(h.Main()); }

  Duel& duel;
  RacesType side;
  MatchHarness h;
  engine::GameObject* hudObject = nullptr;
  InGameUIPresenter* hud = nullptr;
  std::set<int> applied;
  // Keyed by the packets applied and whether the match had stopped here (a time over) by then.
  std::map<std::pair<std::set<int>, bool>, std::string> stateAfter;
  bool stopped = false;
  // The time over here: the match stops, and the state is taken again.
  void Stop() {
    h.Receivers().EndMatch();
    stopped = true;
    if (h.CardUseIdle()) stateAfter[{applied, stopped}] = State();
  }
  std::vector<std::string> calls;                    // in the order applied here

 private:
  // The link to the other client, then the own receiver inside the send (the harness's
  // loopback).
  template <class Apply, class Deliver>
  void Send(const std::string& call, Apply apply, Deliver deliver);
  int depth_ = 0;  // packets being applied here, the outermost first
};

class Duel {
 public:
  Duel() {
    for (Client* c : {&runner, &demon}) c->h.Start();
  }
  // The HUDs go before the matches they show.
  ~Duel() {
    for (Client* c : {&runner, &demon}) engine::GameObject::Destroy(c->hudObject);
    engine_.Step(1, kFrame);
  }
  Client& Other(const Client& c) { return &c == &runner ? demon : runner; }
  int NextPacket() { return ++packets_; }
  // Delivers to the other client after the way's delay, never overtaking an earlier message.
  void Post(Client& from, std::function<void(Client&)> deliver) {
    link_.Post(&Other(from), now_ + (&from == &runner ? runnerToDemon : demonToRunner), std::move(deliver));
  }
  void Step(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) {
      engine_.Step(1, kFrame);
      now_ += kFrame;
      link_.DeliverDue(now_);
    }
  }
  double Now() const { return now_; }
  // Every set of packets both clients applied: the same state on both. Returns the differences.
  std::string Disagreements() {
    std::string out;
    for (const auto& [key, state] : runner.stateAfter) {
      auto it = demon.stateAfter.find(key);
      if (it == demon.stateAfter.end() || it->second == state) continue;
      out += "\n  after " + std::to_string(key.first.size()) + " packets" + (key.second ? ", stopped" : "") +
             ":\n    Runner " + state + "\n    Demon  " + it->second;
    }
    const std::string r = runner.State(), d = demon.State();
    if (r != d) out += "\n  settled:\n    Runner " + r + "\n    Demon  " + d;
    return out;
  }
  std::string Calls(const Client& c) const {
    std::string s;
    for (const auto& call : c.calls) s += call + " ";
    return s;
  }

  double runnerToDemon = 0.05, demonToRunner = 0.05;

 private:
  engine::Engine engine_{std::make_shared<engine::SteppedClock>()};
  double now_ = 0;
  int packets_ = 0;
  DelayedLink<Client> link_;

 public:
  Client runner{*this, RacesType::Runner, engine_}, demon{*this, RacesType::Demon, engine_};
};

Client::Client(Duel& d, RacesType s, engine::Engine& engine) : duel(d), side(s), h(kFrame, false, this, &engine) {
  HarnessEnv& env = h.Env();
  env.localRaces = side;
  env.solo = false;
  env.matching = true;
  env.config["WAIT_SHOW_ACCESSHAND_TIME"] = 5000;
  // SP stays below its maximum, so no credit comes with time: credit moves by packets only.
  for (const char* key : {"AP_RUNNER_MAX", "AP_DEMON_MAX"}) env.config[key] = 100;
  for (const char* key : {"AP_RUNNER_START", "AP_DEMON_START"}) env.config[key] = 5;
  h.script.cardAnimationSeconds = kCardAnimation;
  h.script.unanimatedAtOnce = true;
  // The HUD's castle panel: the real pick and reveal.
  hudObject = engine::GameObject::Create(std::string(Name(side)) + "HUD");
  auto* castle = engine::GameObject::Create("Castle", hudObject)->AddComponent<CastleCardView>();
  hud = hudObject->AddComponent<InGameUIPresenter>();
  hud->CastleView = castle;
  h.externalCastle = true;
  h.hud.stateRun = [this](StateRun st) { hud->SetStateRun(st); };
  h.hud.openAccessHand = [this](int index, const std::vector<int>& cards, bool bad, bool extra) {
    hud->OpenAccessHand(index, cards, bad, extra);
  };
  h.onStarted = [this] { hud->Init(&h.Main(), nullptr); };
}

void Client::Applied(int packet, const std::string& call) {
  applied.insert(packet);
  calls.push_back(call);
  // A packet sent while another is applied lands in the middle of it: the state is taken
  // once the outermost one is done, and only with no card waiting for its animation (its
  // effect comes with the animation's end, a moment apart on the two clients).
  if (depth_ == 0 && h.CardUseIdle()) stateAfter[{applied, stopped}] = State();
}

template <class Apply, class Deliver>
void Client::Send(const std::string& call, Apply apply, Deliver deliver) {
  const int id = duel.NextPacket();
  // Out to the other first, as the relay does, so sends made inside this receiver follow it.
  duel.Post(*this, [id, call, deliver](Client& to) {
    ++to.depth_;
    deliver(to.h.Env().receivers);
    --to.depth_;
    to.Applied(id, call);
  });
  ++depth_;
  apply(h.Env());
  --depth_;
  Applied(id, call);
}

void Client::UseCard(const UseCardPacket& p, std::function<void()> action) {
  Send(
      "UseCard", [&](HarnessEnv& env) { env.UseCard(p, std::move(action)); },
      [p](HarnessEnv::Receivers& r) { r.useCard(p); });
}

void Client::UseSlot(RacesType s, ActionSlotType type, const CreatureSlotData& object, std::function<void()> action) {
  UseSlotPacket p;
  p.racesType = s;
  p.actionSlotType = type;
  p.instantId = object.InstantId;
  p.stageIndex = object.StageIndex;
  p.lineIndex = object.LineIndex;
  Send(
      "UseSlot", [&](HarnessEnv& env) { env.UseSlot(s, type, object, std::move(action)); },
      [p](HarnessEnv::Receivers& r) { r.useSlot(p); });
}

void Client::PlayRun(const PlayRunPacket& p, std::function<void()> action) {
  Send(
      "PlayRun" + std::to_string(static_cast<int>(p.stateRun)),
      [&](HarnessEnv& env) { env.PlayRun(p, std::move(action)); }, [p](HarnessEnv::Receivers& r) { r.playRun(p); });
}

void Client::PassCreatureNotActive() {
  Send(
      "PassCreature", [](HarnessEnv& env) { env.PassCreatureNotActive(); },
      [](HarnessEnv::Receivers& r) {
        PassCreaturePacket p;
        p.isPass = 1;
        r.passCreature(p);
      });
}

void Client::BattlePass(int passResult, int isCreature, int isSkill, int runnerMp, int runnerSp) {
  const BattlePassPacket p = HarnessEnv::BattlePassOf(passResult, isCreature, isSkill, runnerMp, runnerSp);
  Send(
      "BattlePass",
      [&](HarnessEnv& env) { env.BattlePass(passResult, isCreature, isSkill, runnerMp, runnerSp); },
      [p](HarnessEnv::Receivers& r) { r.battlePass(p); });
}

void Client::RemoveRunnerSlot(const std::vector<int64_t>& ids) {
  RemoveRunnerSlotPacket p;
  p.racesType = RacesType::Runner;
  p.crashSkills = ids;
  Send(
      "RemoveRunnerSlot", [&](HarnessEnv& env) { env.RemoveRunnerSlot(ids); },
      [p](HarnessEnv::Receivers& r) { r.removeRunnerSlot(p); });
}

void Client::UseSkill(const UseSkillPacket& p, std::function<void()> action) {
  Send(
      "UseSkill", [&](HarnessEnv& env) { env.UseSkill(p, std::move(action)); },
      [p](HarnessEnv::Receivers& r) { r.useSkill(p); });
}

void Client::EndSkill(const EndSkillPacket& p) {
  Send(
      "EndSkill", [&](HarnessEnv& env) { env.EndSkill(p); }, [p](HarnessEnv::Receivers& r) { r.endSkill(p); });
}

#define EXPECT_AGREE(duel)                                                                            \
  EXPECT_EQ((duel).Disagreements(), "") << "Runner applied: " << (duel).Calls((duel).runner) << "\n" \
                                        << "Demon applied:  " << (duel).Calls((duel).demon)

// The Runner starts a run on a lane as the Demon places a unit there. The Runner's client has
// the run first and the unit after; the Demon's client the other way round. Both clients' runs
// must meet the same units (the Runner's view: the new unit stays behind the run).
TEST(SimultaneousPlay, ARunStartAndADemonPlacementOnThatLaneInTheSameFrame) {
  struct Row {
    const char* name;
    bool runCard;         // the run comes from a run card, else from the lane's touch
    int64_t firstUnit;    // already on the lane before (0: none)
    int64_t placed;
    double demonToRunner;
  } rows[] = {
      {"a firewall on an empty lane", false, 0, kFireWall, 0.05},
      {"a second firewall", false, kFireWall, kWaterWall, 0.05},
      {"a firewall, the Demon's way slow", false, 0, kFireWall, 0.4},
      {"a server on an empty lane", false, 0, kCore, 0.05},
      {"a firewall in front of a server", false, kTreasure, kEarthWall, 0.05},
      {"a run card's run against a firewall", true, 0, kFireWall, 0.05},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Duel duel;
    duel.demonToRunner = r.demonToRunner;
    duel.Step(1);
    if (r.firstUnit) {
      ASSERT_TRUE(duel.demon.h.Main().Demon().ActionUseCard(r.firstUnit, 2, -1));
      duel.Step(1);
    }
    if (r.runCard)
      ASSERT_TRUE(duel.runner.h.Main().Runner().ActionUseCard(kRunCard, 2, -1));
    else
      ASSERT_TRUE(duel.runner.h.Main().Runner().ActionStartRun(2));
    ASSERT_TRUE(duel.demon.h.Main().Demon().ActionUseCard(r.placed, 2, -1));
    duel.Step(30);
    EXPECT_AGREE(duel);
    EXPECT_EQ(duel.demon.h.Main().BattleField().GetRunLineIndex(), 2) << "the run did happen";
  }
}

TEST(SimultaneousPlay, BothPlayersTouchTheCastleInTheSameFrame) {
  Duel duel;
  duel.Step(1);
  ASSERT_TRUE(duel.runner.h.Main().Runner().ActionStartRun(4));
  for (int i = 0; i < 20 * 60 && duel.demon.h.Main().GetStateRun() != StateRun::AccessHand; ++i) duel.Step(kFrame);
  ASSERT_EQ(duel.runner.h.Main().GetStateRun(), StateRun::AccessHand);
  duel.Step(1.2);  // the panels are up on both screens
  duel.runner.hud->SelectAccessHand(3);
  duel.demon.hud->SelectAccessHand(1);
  duel.runner.hud->SelectAccessHand(2);  // a second touch of the same player
  duel.Step(10);
  EXPECT_AGREE(duel);
  const int picks = static_cast<int>(std::count_if(duel.runner.calls.begin(), duel.runner.calls.end(),
                                                   [](const std::string& c) { return c == "PlayRun9"; }));
  EXPECT_EQ(picks, 1) << "one pick, the Runner's first";
}

TEST(SimultaneousPlay, ACardPlayAgainstTheTimeOver) {
  struct Row {
    const char* name;
    int64_t card;
    double before;  // seconds between the play and the time over
  } rows[] = {
      {"an element well before", kFire, 3.0},
      {"an element that lands on the Runner before and on the Demon after", kFire, kCardAnimation + 0.02},
      {"an element in the same frame", kFire, 0.0},
      {"a run card just before: it reaches the Demon after", kRunCard, 0.02},
      {"a run card in the same frame", kRunCard, 0.0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Duel duel;
    duel.Step(1);
    const double timeOver = duel.Now() + 4;
    duel.Step(timeOver - r.before - duel.Now());
    ASSERT_TRUE(duel.runner.h.Main().Runner().ActionUseCard(r.card, r.card == kRunCard ? 1 : -1, -1));
    duel.Step(timeOver - duel.Now());
    // The time over comes on the same match second on both clients: each stops its match there.
    for (Client* c : {&duel.runner, &duel.demon}) c->Stop();
    duel.Step(10);
    EXPECT_AGREE(duel);
  }
}

}  // namespace
