/*
 * Plays one whole match between two computer players inside a single call and reports how it went.
 * PlayAIMatch seeds the randomness, fills the harness with content, hooks the two board presenters
 * to it before the start, and then gives each side its player. After that it steps frames until
 * the game is over or the match clock reaches the limit, and it tells the battle HUD double when
 * the run enters or leaves a firewall battle. The random player acts from its own timer, through
 * the same action interface as the training AI.
 */
#include "tests/support/ai_match.h"

#include <algorithm>
#include <memory>
#include <random>

#include "client/ai/presenter_ai_actions.h"
#include "client/ai/training_ai.h"
#include "client/board/presenter/enterprise_field_presenter.h"
#include "client/board/presenter/runner_field_presenter.h"
#include "client/data/const.h"
#include "client/rules/board/battle_field_model.h"
#include "client/rules/board/runner_slot_model.h"
#include "client/rules/skylatch_main.h"
#include "platform/engine/game_object.h"
#include "platform/rx/timers.h"
#include "tests/board/board_doubles.h"
#include "tests/board/walking_avatar.h"
#include "tests/support/battle_hud_double.h"
#include "tests/support/match_harness.h"

namespace {

// The local side's match flow: run requests go out, the avatar walks.
class LocalManager : public FakeManager {
 public:
  explicit LocalManager(MatchHarness& h) : FakeManager(h), avatar(h) { forward = true; }
  AvatarLink* Avatar() override { return &avatar; }
  WalkingAvatar avatar;
};

// Random legal-looking actions on the AI's own tick, through the same presenter actions.
class RandomPlayer {
 public:
  // Keeps references to the match and the actions and a bare pointer to the dialog, so all of them
  // must outlive the player. The dialog may be null, as it is for the Demon.
  RandomPlayer(SkylatchMain& main, AIPlayerActions& actions, AIBattleDialog* dialog, RacesType side, uint32_t seed)
      : main_(main), actions_(actions), dialog_(dialog), side_(side), rng_(seed) {}

  // The timer callback captures `this`, so a started player must stay at its address.
  void Start() { timers_.Interval(TrainingAI::kInterval, [this] { Tick(); }); }

  // During a firewall battle the Runner answers the dialog instead of playing. A tick that finds
  // the dialog inactive only activates it, and the decision is left to a later tick that finds it
  // active. The Demon has no such branch and goes on to the card check.
  void Tick() {
    if (main_.IsGameOver()) return;
    if (side_ == RacesType::Runner && main_.GetStateRun() == StateRun::BattleFirewall) {
      if (dialog_ && dialog_->IsActive()) {
        const bool run = Pick(2) == 0;
        // The selection is set before the decision because a run is charged and sent from what is
        // selected at that moment.
        dialog_->SetAllCheck(run);
        dialog_->OnResult(run);
      } else if (dialog_) {
        dialog_->ActivateHidden();
      }
      return;
    }
    if (!main_.CanUseCard()) return;
    if (side_ == RacesType::Demon) DemonMove(); else RunnerMove();
  }

 private:
  // Takes the raw generator output modulo `n`, so an output of 17 with `n` 5 gives 2. A count of
  // zero or less gives 0 and avoids a division by zero, but 0 is no valid index into an empty
  // list, so callers test for empty first.
  int Pick(int n) { return n <= 0 ? 0 : static_cast<int>(rng_() % static_cast<uint32_t>(n)); }

  // One pick in four plays a card, one activates an idle creature and the remaining two work on a
  // server. A pick that finds nothing to act on uses up the tick.
  void DemonMove() {
    auto& field = main_.BattleField();
    std::vector<std::shared_ptr<CreatureSlotData>> servers, idle;
    for (auto& line : field.BattleFieldLines)
      if (line.Treasure) servers.push_back(line.Treasure);
    for (auto& c : field.GetAllCreature())
      if (c->Card.fieldType == FieldType::Creature && !c->IsActive) idle.push_back(c);
    switch (Pick(4)) {
      case 0: {
        const auto& deck = main_.Demon().Data().battleDeck.deckCards;
        // The card is drawn from the whole deck with no look at its cost here.
        if (!deck.empty()) actions_.ActionUseCard(deck[Pick(static_cast<int>(deck.size()))]->num, Pick(5), -1);
        break;
      }
      case 1:
        if (!idle.empty()) actions_.ActiveObject(*idle[Pick(static_cast<int>(idle.size()))]);
        break;
      default:
        if (!servers.empty()) {
          auto& s = *servers[Pick(static_cast<int>(servers.size()))];
          // A server that can be completed is completed at once; raising is for those that cannot
          // yet.
          if (s.CanComplete()) actions_.CompleteObject(s); else actions_.RaiseUpObject(s);
        }
        break;
    }
  }

  // One tick in three goes to a run, even when no lane holds a server and nothing is sent. The
  // other ticks play a random card from the hand.
  void RunnerMove() {
    if (Pick(3) == 0) {
      std::vector<int> lanes;
      for (auto& line : main_.BattleField().BattleFieldLines)
        if (line.Treasure) lanes.push_back(line.LineIndex);
      if (!lanes.empty()) actions_.ActionStartRun(lanes[Pick(static_cast<int>(lanes.size()))]);
      return;
    }
    auto hand = main_.Runner().GetHandDeckCards();
    if (!hand.empty()) actions_.ActionUseCard(hand[Pick(static_cast<int>(hand.size()))]->num, Pick(5), -1);
  }

  SkylatchMain& main_;
  AIPlayerActions& actions_;
  AIBattleDialog* dialog_;
  RacesType side_;
  std::mt19937 rng_;
  // Declared last, so it is destroyed before the members that Tick reads.
  ModelTimers timers_;
};

// One side's player: the training AI or the random player, over its board presenter.
struct Side {
  // Declared first because both kinds of player point to it: members are destroyed in reverse
  // order, so the actions outlast the player.
  std::unique_ptr<PresenterAIActions> actions;
  std::unique_ptr<TrainingAI> ai;
  std::unique_ptr<RandomPlayer> random;
};

}  // namespace

AIMatchResult PlayAIMatch(const ContentCharts& charts, const AIMatchSetup& setup) {
  // Comes before the harness is built, so that draws made while setting up also follow the seed.
  Const::SeedRandom(setup.seed);
  MatchHarness h(setup.frameSeconds, /*realSkills=*/true);
  // Replaces the small card set that the harness env fills in when it is constructed.
  charts.Fill(h.Env());
  h.Env().localRaces = setup.local;
  h.Env().training = true;  // one client speaks for both sides
  h.runnerCharacterId = setup.runnerCharacter;
  h.demonCharacterId = setup.demonCharacter;
  // The Runner's deck shuffled by the match's seed (the model's own shuffle is not seeded),
  // so a match replays from its seed.
  h.runnerDeckIds = charts.StarterDeck(setup.runnerCharacter);
  std::shuffle(h.runnerDeckIds.begin(), h.runnerDeckIds.end(), std::mt19937(setup.seed));
  // Handed over in the order StarterDeck returns it, unlike the Runner's deck.
  h.demonDeckIds = charts.StarterDeck(setup.demonCharacter);
  h.script.battleThinkSeconds = 1e9;  // the battle dialog belongs to the Runner's player
  h.externalBoard = true;

  LocalManager localManager(h);
  FakeManager silentManager(h);  // the other side's board sends nothing of the run
  FakeRunnerHand runnerHand, demonHand;
  auto* runnerObject = engine::GameObject::Create("RunnerBattleGround");
  auto* demonObject = engine::GameObject::Create("DemonBattleGround");
  auto* runnerBoard = runnerObject->AddComponent<RunnerFieldPresenter>();
  auto* demonBoard = demonObject->AddComponent<EnterpriseFieldPresenter>();
  // The cast gives the conditional a common type, since pointers to two different presenter
  // classes do not convert to each other.
  FieldPresenter* local = setup.local == RacesType::Runner ? static_cast<FieldPresenter*>(runnerBoard) : demonBoard;
  BattleHudDouble battle(h.Main());

  Side runner, demon;
  // The local board follows the model once its hand is there, as on a client; the other
  // side's board, drawn nowhere, only takes its player's actions.
  h.onStarted = [&] {
    const bool runnerLocal = setup.local == RacesType::Runner;
    runnerBoard->Init(nullptr, runnerLocal ? &localManager : &silentManager, &h.Main());
    demonBoard->Init(nullptr, runnerLocal ? &silentManager : &localManager, &h.Main());
    if (runnerLocal)
      runnerBoard->InitHandPresenter(static_cast<HandLink*>(&runnerHand));
    else
      demonBoard->InitHandPresenter(static_cast<HandLink*>(&demonHand));
  };
  // The board callbacks are set before Start, so that whatever the start raises already reaches
  // the local board. They hold the presenter pointer by value.
  h.board.stateRun = [local](StateRun s) { local->SetStateRun(s); };
  h.board.openServer = [local](int64_t id) { local->OpenServer(id); };
  h.board.breakFirewall = [local](int lane, int stage, const std::vector<int64_t>& crash, bool runAway) {
    local->BreakFirewall(nullptr, lane, stage, crash, runAway).Forget();
  };
  h.Start();

  // Gives one side its player. The race chooses the model, and only the Runner gets a hand and the
  // battle dialog; `player` chooses between the training AI and the random player, so exactly one
  // of the two pointers is filled.
  auto bind = [&](Side& side, FieldPresenter& board, RacesType race, AIMatchSetup::Player player) {
    side.actions = std::make_unique<PresenterAIActions>(board, race == RacesType::Runner ? &runnerHand : nullptr);
    PlayerModel& model = race == RacesType::Runner ? static_cast<PlayerModel&>(h.Main().Runner())
                                                   : static_cast<PlayerModel&>(h.Main().Demon());
    AIBattleDialog* d = race == RacesType::Runner ? &battle.Dialog() : nullptr;
    if (player == AIMatchSetup::Player::AI) {
      side.ai = std::make_unique<TrainingAI>();
      TrainingAI::Bindings b;
      b.actions = side.actions.get();
      b.battleDialog = d;
      b.side = race;
      side.ai->Init(h.Main(), model, b);
    } else {
      // Unsigned arithmetic wraps at 32 bits, and the added 1 or 2 keeps the two sides on
      // different sequences. Seed 1 gives 2654435762 for the Runner and 2654435763 for the Demon.
      side.random = std::make_unique<RandomPlayer>(h.Main(), *side.actions, d, race,
                                                   setup.seed * 2654435761u + (race == RacesType::Runner ? 1u : 2u));
    }
  };
  bind(runner, *runnerBoard, RacesType::Runner, setup.runner);
  bind(demon, *demonBoard, RacesType::Demon, setup.demon);

  // The training presenter's start: the players begin two seconds into the match.
  h.StepSeconds(2.0);
  for (Side* s : {&runner, &demon}) {
    if (s->ai) s->ai->ExecuteAI();
    if (s->random) s->random->Start();
  }

  AIMatchResult out;
  // The last state the loop has dealt with; the HUD double is told only of changes against it.
  StateRun seen = h.Main().GetStateRun();
  while (!h.Main().IsGameOver() && h.MatchSeconds() < setup.maxSeconds) {
    h.Step();
    const StateRun now = h.Main().GetStateRun();
    if (now == seen) continue;
    // The HUD opens the battle dialog when the battle begins and closes it when the run moves on.
    if (now == StateRun::BattleFirewall) battle.OnBattleStart();
    // Since `now` differs from `seen`, at most one of the two calls is made for a change.
    if (seen == StateRun::BattleFirewall) battle.OnBattleEnd();
    seen = now;
  }
  // The AIs are stopped while the model and the boards they act on still exist.
  for (Side* s : {&runner, &demon})
    if (s->ai) s->ai->Dispose();
  out.ended = h.Main().IsGameOver();
  if (!out.ended) {
    auto& m = h.Main();
    std::string lanes;
    // A server named card9, raised 1 of 2 behind three creatures, reads "[card9 1/2 +3]"; a lane
    // with neither reads "[- +0]".
    for (auto& line : m.BattleField().BattleFieldLines)
      lanes += " [" + (line.Treasure ? line.Treasure->Card.name + " " + std::to_string(line.Treasure->RaiseAmount) + "/" +
                                           std::to_string(line.Treasure->RaiseAmountMax)
                                     : std::string("-")) +
               " +" + std::to_string(line.Creatures.size()) + "]";
    out.unfinished = "run state " + std::to_string(static_cast<int>(m.GetStateRun())) + (m.isPause ? " paused" : "") +
                     ", avatar " + std::to_string(static_cast<int>(m.BattleField().avatar.state())) + ", Runner SP " +
                     std::to_string(m.Runner().Data().actionPoint) + " MP " + std::to_string(m.Runner().Data().credit) +
                     " hand " + std::to_string(m.Runner().GetHandDeckCards().size()) + ", Demon SP " +
                     std::to_string(m.Demon().Data().actionPoint) + " MP " + std::to_string(m.Demon().Data().credit) +
                     ", lanes" + lanes;
  }
  // From here on the figures are read whether or not the match ended, so a match cut off by the
  // clock still reports its points and battles.
  out.winner = h.Main().WinnerType();
  out.seconds = h.MatchSeconds();
  out.runnerPoints = h.Main().Runner().Data().winPoint;
  out.demonPoints = h.Main().Demon().Data().winPoint;
  out.battlesRun = battle.runs;
  out.battlesGivenUp = battle.giveUps;
  // Runs are counted from the recorded packets. Only the two line selections open a run; others,
  // such as BreakReadyFirewall, belong to a run already under way.
  for (const PlayRunPacket& p : h.Env().runPackets)
    if (p.stateRun == StateRun::SelectLine || p.stateRun == StateRun::EventSelectLine) ++out.runs;
  return out;
}
