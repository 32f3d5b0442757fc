// The match presenter inside a running training match: the card-use queue's order, its
// resilience, a card whose animation is cut short, and the trap animation's length; who decides
// the match and that a decided match stays decided; the close and victory calls; the focus
// watchdog's thresholds; calls without a receiver.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "client/data/const.h"
#include "client/framework/intro_error_word.h"
#include "client/match/flow/action_card_use_view.h"
#include "client/match/flow/action_use_card_presenter.h"
#include "client/match/flow/draw_game_presenter.h"
#include "client/match/flow/match_tables.h"
#include "client/match/hud/castle_card_view.h"
#include "client/match/hud/in_game_ui_presenter.h"
#include "client/match/hud/in_game_ui_top_view.h"
#include "client/rules/board/battle_field_model.h"
#include "client/rules/const_match.h"
#include "client/rules/in_game_msg_model.h"
#include "client/match/flow/local_rpc_view.h"
#include "client/net/relay/network_relay_manager.h"
#include "client/net/relay/network_relay_util.h"
#include "client/rules/cooltime_model.h"
#include "client/rules/skills/skill_base_model.h"
#include "client/rules/skills/skill_model.h"
#include "client/matching/lobby_matching_presenter.h"
#include "client/rules/board/slot_data.h"
#include "client/rules/runner_model.h"
#include "tests/match/flow/training_fixture.h"

namespace match_test {
namespace {

// Runs the match presenter inside a real training match and brings about events that a normal run
// meets rarely or late: failing cards, late network calls, lost focus, time over. The tests set
// player data, run states or public fields directly, call the presenter's or the HUD's entry
// points, and step frames until the outcome shows. The relay manager is one shared instance, so
// the tests that pose as a two-player match put its flags back. Timing is counted in frames of
// 1/60 s; where a callback records its moment, time must pass through Tick, because that is what
// advances the count Now reads.
class MatchPresenterTest : public TrainingMatchTest {
 protected:
  // A card of the local deck whose play animates (neither a board unit nor a run card).
  int64_t AnimatedCard() {
    // The first fitting card in deck order is taken, and an id without chart data is passed over.
    // A result of 0 means that the deck has no such card, which the callers assert against before
    // they queue anything.
    for (int64_t id : DataFacade::Account().character.cardIds)
      if (const CardData* c = Main()->Charts().GetCardData(id))
        switch (c->cardCategory) {
          case CardCategory::Element:
          case CardCategory::Tool:
          case CardCategory::Potion:
          case CardCategory::Spell:
          case CardCategory::Food: return id;
          default: break;
        }
    return 0;
  }
  // Frames stepped by Seconds, RunUntil or a plain Step are not counted, so two readings can be
  // compared only if all the time between them went through Tick.
  double Now() const { return frames_ / 60.0; }
  void Tick(double s) {
    // Adding 0.5 before the cast rounds to the nearest frame: 1.2 s gives 72 frames, and 1.56 s,
    // which is 93.6 frames, gives 94.
    const int n = static_cast<int>(s * 60 + 0.5);
    for (int i = 0; i < n; ++i) {
      Step();
      ++frames_;
    }
  }
  int64_t frames_ = 0;
};

TEST_P(MatchPresenterTest, QueuedCardsPlayOneAfterAnotherAndAFailingOneDoesNotStopTheQueue) {
  EnterTraining();
  const int64_t card = AnimatedCard();
  ASSERT_NE(card, 0);
  ActionCardModel& queue = Main()->ActionCard();
  std::vector<std::pair<int, double>> ends;
  const RacesType local = Main()->GetHomeInfluence();
  queue.AddActionCard(local, card, CardActionType::UseCardAction, -1, -1, 0, [&] { ends.push_back({1, Now()}); }, nullptr);
  queue.AddActionCard(local, card, CardActionType::UseCardAction, -1, -1, 0,
                      [&] {
                        // The entry is recorded before the throw, so the failing card counts as
                        // reached. Its follow-up would add a fourth entry, 20, so the size check
                        // of 3 also requires that a failed card's follow-up is skipped.
                        ends.push_back({2, Now()});
                        throw std::runtime_error("a card that fails to apply");
                      },
                      [&] { ends.push_back({20, Now()}); });
  queue.AddActionCard(local, card, CardActionType::UseCardAction, -1, -1, 0, [&] { ends.push_back({3, Now()}); }, nullptr);
  // No frame has been stepped yet: the first card must start playing within the call that queues
  // it.
  ASSERT_TRUE(Match()->CardUse()->isPlaying);
  Tick(1.2);
  EXPECT_TRUE(ends.empty()) << "a card applies only after its animation";
  Tick(5);
  ASSERT_EQ(ends.size(), 3u);
  EXPECT_EQ(ends[0].first, 1);
  EXPECT_EQ(ends[1].first, 2);
  EXPECT_EQ(ends[2].first, 3) << "the queue goes on after a failing entry";
  // The appearance runs alongside the growth.
  const double animation = ActionCardUseView::kGrow +
                           ActionCardUseView::kSettle + ActionCardUseView::kDissolve + ActionCardUseView::kTail;
  // From the first end to the third lie two whole animations; cards playing side by side would end
  // almost together. The slack of 0.02 s is a little over one frame (0.0167 s), since ends are
  // seen on frame boundaries.
  EXPECT_GE(ends[2].second - ends[0].second, 2 * animation - 0.02) << "never two animations at once";
  EXPECT_FALSE(Match()->CardUse()->isPlaying);
  EXPECT_EQ(queue.Count(), 0u);
}

// The card-use view goes while a card is animating: the match goes on, so that card and the
// ones queued behind it still take effect (the opponent's client applies them too).
TEST_P(MatchPresenterTest, ACardWhoseAnimationIsCutShortStillTakesEffect) {
  EnterTraining();
  const int64_t card = AnimatedCard();
  ASSERT_NE(card, 0);
  ActionCardModel& queue = Main()->ActionCard();
  std::vector<int> ends;
  const RacesType local = Main()->GetHomeInfluence();
  queue.AddActionCard(local, card, CardActionType::UseCardAction, -1, -1, 0, [&] { ends.push_back(1); },
                      [&] { ends.push_back(10); });
  queue.AddActionCard(local, card, CardActionType::UseCardAction, -1, -1, 0, [&] { ends.push_back(2); }, nullptr);
  // Half of the growth puts the first card in the middle of its first phase, with the second still
  // waiting behind it.
  Tick(ActionCardUseView::kGrow / 2);
  ActionCardUseView* view = Match()->CardUse()->ActionCardView.Get();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(ends.empty()) << "the first card is still animating";
  // Only the view component goes; the presenter and its queue stay and have to finish both cards
  // without it. The pointer is not used after this.
  engine::Component::Destroy(view);
  ASSERT_TRUE(RunUntil([&] { return ends.size() == 3; }, 5)) << ends.size() << " of 3 card actions ran";
  // The interrupted card must finish completely, follow-up included, before the next one applies:
  // 1, then 10, then 2.
  EXPECT_EQ(ends, (std::vector<int>{1, 10, 2}));
  EXPECT_FALSE(Match()->CardUse()->isPlaying);
  EXPECT_EQ(queue.Count(), 0u);
  EXPECT_EQ(Scene(), "SceneTraining");
}

TEST_P(MatchPresenterTest, ATrapWithoutADestinationSpinsAwayIn1Point61Seconds) {
  EnterTraining();
  const int64_t card = AnimatedCard();
  ASSERT_NE(card, 0);
  // A negative time means that the effect has not run; Now itself cannot be negative.
  double end = -1;
  Main()->ActionCard().AddActionCard(RacesType::Runner, card, CardActionType::TrapAction, -1, -1, 0,
                                     [&] { end = Now(); }, nullptr);
  const double length = ActionCardUseView::kTrapAppear + ActionCardUseView::kTrapHold + ActionCardUseView::kSpin +
                        ActionCardUseView::kTail;
  // With the 1.61 s of the test's name, this runs 94 frames (1.567 s) and the next Tick 6 more
  // (1.667 s), so the effect has to fall within frames 95 to 100.
  Tick(length - 0.05);
  EXPECT_LT(end, 0) << "still spinning";
  Tick(0.1);
  EXPECT_GT(end, 0) << "the trap's effect applies when its animation is done";
}

TEST_P(MatchPresenterTest, OnlyTheDecidingClientEndsTheMatchAndADecidedMatchStaysDecided) {
  EnterTraining();
  NetworkRelayManager* relay = NetworkRelayManager::Instance();
  const int max = static_cast<int>(Main()->Charts().ConfigNumber("MAX_WIN_POINT"));
  // The Demon's client of a two-player match never decides: the Runner's client does.
  relay->IsTraining = false;
  // The replaced identity makes this one client pass for the Demon's side of a two-player match,
  // whichever side the local player has.
  relay->identity = [] {
    RelayIdentity id;
    id.races = RacesType::Demon;
    return id;
  };
  // The points stay at the maximum for both checks below, so the difference between them comes
  // from who is asking and not from the score.
  Main()->GetPlayerData(RacesType::Demon).winPoint = max;
  Match()->CheckEnd();
  EXPECT_FALSE(relay->IsGameEnd) << "the Demon's client sent a game over";
  // Clearing the hook and returning to training lets this client decide for itself, and the same
  // points now close the match.
  relay->identity = nullptr;
  relay->IsTraining = true;
  Match()->CheckEnd();
  ASSERT_TRUE(relay->IsGameEnd);
  EXPECT_EQ(Main()->WinnerType(), RacesType::Demon);
  // A second game over (the other client's, late) changes nothing.
  PlayRunPacket late;
  // This late packet names the Runner, so a receiver that applied it would visibly replace the
  // Demon as winner.
  late.stateRun = StateRun::GameOver;
  late.result = static_cast<int32_t>(RacesType::Runner);
  Match()->PlayRunRelay(late);
  Match()->NetVictoryInGame();
  // The extra time would let a delayed effect of either late call show before the winner is read
  // again.
  Seconds(2);
  EXPECT_EQ(Main()->WinnerType(), RacesType::Demon);
  EXPECT_TRUE(Main()->IsGameOver());
}

TEST_P(MatchPresenterTest, ACallWithoutAReceiverIsDropped) {
  EnterTraining();
  LocalRpcView view(Match());
  // Neither name has a receiver in the match. One call comes without a packet and one with an
  // empty object, and each adds one to the dropped count.
  view.RPC("ResultExit", relay::RpcTarget::All, std::nullopt);
  view.RPC("NoSuchCall", relay::RpcTarget::All, std::string("{}"));
  EXPECT_EQ(view.DroppedCount(), 2);
  view.RPC("PassCreatureResponse", relay::RpcTarget::All, std::string("not json"));
  EXPECT_EQ(view.DroppedCount(), 2) << "a known call with a bad packet is dropped by its receiver";
  EXPECT_EQ(Scene(), "SceneTraining");
}

TEST_P(MatchPresenterTest, EachPingCountsOnceWhicheverWayItCame) {
  EnterTraining();
  NetworkRelayManager* relay = NetworkRelayManager::Instance();
  const RacesType local = Main()->GetHomeInfluence();
  // The count stands for own pings since the opponent was last heard: two own pings make 2, and a
  // single one from the other side brings it back to 0.
  PingPacket own, theirs;
  own.racesType = local;
  theirs.racesType = local == RacesType::Runner ? RacesType::Demon : RacesType::Runner;
  relay->pingCount.SetValue(0);
  // Through the local view the receiver counts: own pings one each, the opponent's resets.
  LocalRpcView view(Match());
  view.RPC("SendPing", relay::RpcTarget::All, NetworkRelayUtil::ToJSon(own));
  view.RPC("SendPing", relay::RpcTarget::All, NetworkRelayUtil::ToJSon(own));
  EXPECT_EQ(relay->pingCount.Value(), 2);
  view.RPC("SendPing", relay::RpcTarget::All, NetworkRelayUtil::ToJSon(theirs));
  EXPECT_EQ(relay->pingCount.Value(), 0);
  // The relay link counts what it delivers before handing it on: the hand-over adds nothing,
  // or two own pings would already end the match by the watchdog.
  relay->pingCount.SetValue(1);
  // Starting from 1 shows both possible mistakes: counting the ping again would give 2, and
  // treating it as the opponent's would give 0.
  Match()->OnPing(own);
  EXPECT_EQ(relay->pingCount.Value(), 1);
}

TEST_P(MatchPresenterTest, FocusWatchdogThresholds) {
  // Two limits apply during a two-player match: a single loss of 2 s, or a third loss however
  // short. Each has a row on either side of it, and the training row goes well past the first
  // limit without leaving.
  struct Row {
    const char* name;
    bool matching;
    int earlierLosses;
    double seconds;
    bool exits;
  } rows[] = {
      {"1.9 s away", true, 0, 1.9, false},
      {"2.0 s away", true, 0, 2.0, true},
      {"third short loss", true, 2, 0.1, true},
      {"second short loss", true, 1, 0.1, false},
      {"training", false, 0, 5.0, false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    // A row that exits ends in the lobby and one that does not stays in the match. Reloading the
    // lobby gives each row a new match, so focus losses from the row before do not add up.
    if (Scene() != "SceneMain") {
      engine::SceneManager::Get().LoadSceneNow("SceneMain");
      Step(30);
    }
    // The word outlives the scene, so the "Background" left by an exiting row would make the next
    // row's check fail.
    IntroErrorMsg().clear();
    EnterTraining();
    NetworkRelayManager::Instance()->IsMatching = r.matching;
    // No frame passes between losing and regaining focus, so these losses add to the number of
    // losses but not to the time away. Two of them make the measured loss the third.
    for (int i = 0; i < r.earlierLosses; ++i) {
      Match()->OnApplicationFocus(false);
      Match()->OnApplicationFocus(true);
    }
    // The earlier losses must not have led out by themselves, or the exit below would prove
    // nothing about the measured one.
    ASSERT_EQ(Scene(), "SceneTraining");
    Match()->OnApplicationFocus(false);
    Seconds(r.seconds);
    Match()->OnApplicationFocus(true);
    Step(3);
    EXPECT_EQ(Scene() == "SceneMain", r.exits);
    EXPECT_EQ(IntroErrorMsg() == "Background", r.exits);
    // The flag is cleared before the next row enters training, which would otherwise start while
    // marked as a two-player match.
    NetworkRelayManager::Instance()->IsMatching = false;
  }
}

// The close call (the relay's game out in training) and the victory call (the opponent left a
// two-player match), by where the match stands when they come.
TEST_P(MatchPresenterTest, TheCloseAndVictoryCallsByWhereTheMatchStands) {
  enum class Before { Nothing, Decided, GaveUp };
  enum class Call { Close, Victory };
  struct Row {
    const char* name;
    Before before;
    Call call;
    bool localWins;   // else the match stays without a winner, or with the one it had
    bool networkWin;  // the win came by the victory call, with its critical message
    bool toLobby;     // the call itself leads out (else the result screen or the quit does)
  } rows[] = {
      {"close mid-match: back to the lobby, no winner", Before::Nothing, Call::Close, false, false, true},
      {"close after the decision: the result screen stays", Before::Decided, Call::Close, true, false, false},
      {"victory mid-match: the local player wins", Before::Nothing, Call::Victory, true, true, false},
      {"victory after the decision: nothing changes", Before::Decided, Call::Victory, true, false, false},
      {"victory after this player gave up: no win", Before::GaveUp, Call::Victory, false, false, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    if (Scene() != "SceneMain") {
      engine::SceneManager::Get().LoadSceneNow("SceneMain");
    }
    // A scene loaded just above needs frames before its lobby exists, and training is entered from
    // that lobby.
    ASSERT_TRUE(RunUntil([this] { return Lobby() != nullptr; }, 10));
    EnterTraining();
    // These are fetched again for each row, since entering training builds a new match and the
    // previous row's objects may be gone with their scene.
    SkylatchMain* main = Main();
    InGameUIPresenter* hud = Match()->IngameUI();
    const RacesType local = main->GetHomeInfluence();
    if (r.before == Before::Decided) {
      main->GetPlayerData(local).winPoint = static_cast<int>(main->Charts().ConfigNumber("MAX_WIN_POINT"));
      Match()->CheckEnd();
      // The row is about a result screen that is already up, so the decision alone is not enough
      // to go on.
      ASSERT_TRUE(RunUntil([&] { return main->IsGameOver() && hud->resultShown; }, 5));
    } else if (r.before == Before::GaveUp) {
      // Giving up starts the way out, but no frame is stepped before the call below, so the
      // victory call arrives while the match screen still stands.
      hud->LogOut();
    }
    if (r.call == Call::Close)
      Match()->CloseInGame();
    else
      Match()->NetVictoryInGame();
    // The outcome is read before any frame is stepped, because leaving for the lobby can take the
    // match and its HUD away.
    EXPECT_EQ(main->WinnerType(), r.localWins ? local : RacesType::None);
    // Both victory rows that end in a local win have the same winner; this flag tells the win by
    // the opponent's leaving from the one already earned by points.
    EXPECT_EQ(main->IsNetworkWin, r.networkWin);
    // Comparing the equality itself with the expected flag also requires that the message is
    // absent in the rows without a network win.
    EXPECT_EQ(main->Message().InGameCriticalMsg == main->Charts().Text("MSG_NETWORK_GAME_OUT"), r.networkWin);
    // The row that gave up is marked as not led out by the call, yet it ends in the lobby too,
    // because its own quit takes it there.
    if (r.toLobby || r.before == Before::GaveUp) {
      EXPECT_TRUE(RunUntil([this] { return Scene() == "SceneMain"; }, 10));
    } else {
      // Well past the lobby's 1 s of overlay and wait: the match screen is still up.
      Seconds(3);
      EXPECT_EQ(Scene(), "SceneTraining");
    }
  }
}

TEST_P(MatchPresenterTest, TheClientThatDoesNotDecideEndsWithTheWinnerItIsSent) {
  EnterTraining();
  DrawGamePresenter* draw = Match()->IngameUI()->DrawGame.Get();
  ASSERT_NE(draw, nullptr);
  const RacesType local = Main()->GetHomeInfluence();
  const RacesType other = local == RacesType::Runner ? RacesType::Demon : RacesType::Runner;
  // Without the opponent's pick a client that does not decide waits.
  draw->isAuthority = false;
  // The pick is set by hand without starting the mini-game, so isStarted stays false until the
  // result arrives and can be checked there.
  draw->myPickPath = "draw_sun";
  draw->NetPickCard(local, "draw_sun");
  // One second past the forced-result wait, a deciding client would already have settled alone, as
  // the next test shows.
  Seconds(DrawGamePresenter::kForceResultSeconds + 1);
  EXPECT_FALSE(draw->isEnd);
  // With both picks in hand it still waits: the same pictures would give the Demon the match,
  // but the decider may have settled without this client's pick.
  draw->NetPickCard(other, "draw_sun");
  EXPECT_FALSE(draw->isEnd);
  // The decider's result comes before this client's time over: the match stops here, the
  // mini-game shows the result and the match ends with the winner that was sent.
  MiniGamePacket result;
  result.racesType = other;
  // A result of 1 marks the packet as the decision; a pick carries 0.
  result.result = 1;
  // The Runner is sent although the two equal pictures held here would give the Demon the match,
  // so settling by the pictures would end with the wrong winner.
  result.winner = RacesType::Runner;
  result.path = "draw_moon";
  // The packet goes through the match presenter, not straight to the mini-game, because stopping
  // the match is part of what has to happen.
  Match()->OnMiniGame(result);
  EXPECT_TRUE(draw->isStarted);
  EXPECT_TRUE(Main()->IsMinigame);
  ASSERT_TRUE(RunUntil([this] { return Main()->IsGameOver(); }, 10)) << "the result call ends the match";
  EXPECT_EQ(Main()->WinnerType(), RacesType::Runner);
}

TEST_P(MatchPresenterTest, TheDecidingClientWinsWhenTheOpponentsPickNeverComes) {
  EnterTraining();
  DrawGamePresenter* draw = Match()->IngameUI()->DrawGame.Get();
  ASSERT_NE(draw, nullptr);
  const RacesType local = Main()->GetHomeInfluence();
  draw->isAuthority = true;
  draw->myPickPath = "draw_moon";
  draw->NetPickCard(local, "draw_moon");
  // The wait counts from the own pick. With a wait of 5 s the checks fall at 4.9 s and 5.1 s, so
  // the decision must come in that gap.
  Seconds(DrawGamePresenter::kForceResultSeconds - 0.1);
  EXPECT_FALSE(draw->isEnd);
  Seconds(0.2);
  EXPECT_TRUE(draw->isEnd);
  // The winner is fixed as soon as the wait ends; the game over that follows the reveal is not
  // needed for this check.
  EXPECT_EQ(draw->winnerType, local);
}

TEST_P(MatchPresenterTest, TheCastleCardIsPickedForTheRunnerWhenTheWaitRunsOut) {
  EnterTraining();
  Seconds(4);  // the start messages have gone
  CastleCardView* castle = Match()->IngameUI()->CastleView.Get();
  ASSERT_NE(castle, nullptr);
  // The charts give both waits in milliseconds, while Seconds takes seconds.
  const double show = static_cast<double>(Main()->Charts().ConfigNumber("WAIT_SHOW_ACCESSHAND_TIME")) / 1000.0;
  const double open = static_cast<double>(Main()->Charts().ConfigNumber("WAIT_OPEN_ACCESSHAND_TIME")) / 1000.0;
  ASSERT_GT(show, 1);
  // The avatar has reached the castle (the board answers that with the access request).
  Main()->BattleField().avatar.SetState(StateAvatar::AccessHand);
  Step(2);
  // An empty message first, so that the arrival text checked below can only come from this run.
  Main()->Message().InGameRunMsg = RunMsgData();
  ASSERT_TRUE(Main()->SetStateRun(StateRun::AccessHand));
  // The panel opens once the arrival message has had its time. It must then be open with index -1,
  // meaning that nothing is picked yet.
  Seconds(0.1 + Const::RUN_MSG_TIMER + 0.1);
  EXPECT_EQ(Main()->Message().InGameRunMsg.throwMsg, Main()->Charts().Text("MSG_CASTLE_ARRIVAL"));
  ASSERT_TRUE(castle->IsOpen());
  EXPECT_EQ(castle->SelectIndex.Value(), -1);
  // Both totals are taken before the pick, so the later checks measure what this one card gave.
  const int points = Main()->GetPlayerData(RacesType::Runner).winPoint;
  const int credit = Main()->GetPlayerData(RacesType::Runner).credit;
  // The two waits add up to show + 0.1 s, so the automatic pick has to fall in the last 0.3 s of
  // them.
  Seconds(show - 0.2);
  EXPECT_EQ(Main()->GetStateRun(), StateRun::AccessHand) << "no pick before the wait runs out";
  Seconds(0.3);
  EXPECT_EQ(Main()->GetStateRun(), StateRun::SelectAccessIndex) << "the automatic pick was sent";
  // The automatic pick may choose any position, so the expected gain is worked out from the card
  // found there.
  const int index = castle->SelectIndex.Value();
  ASSERT_GE(index, 0);
  const int card = castle->CardNumbers[static_cast<size_t>(index)];
  const auto gain = MatchTables::CastleCardGain(card);
  EXPECT_EQ(Main()->GetPlayerData(RacesType::Runner).winPoint - points, gain.coreFlight ? 1 : 0) << "card " << card;
  // Cards 2, 3 and 4 bring 1, 2 and 3 credits; every other card leaves the credit as it was.
  EXPECT_EQ(Main()->GetPlayerData(RacesType::Runner).credit - credit, card >= 2 && card <= 4 ? card - 1 : 0) << card;
  Seconds(open + 0.1);
  EXPECT_FALSE(castle->IsOpen());
  EXPECT_EQ(Main()->GetStateRun(), StateRun::None) << "the run ends after the reveal";
}

TEST_P(MatchPresenterTest, AWonExtraPickReopensThePanelOnceAndTheSecondPickEndsTheRun) {
  EnterTraining();
  Seconds(4);
  InGameUIPresenter* hud = Match()->IngameUI();
  CastleCardView* castle = hud->CastleView.Get();
  const double open = static_cast<double>(Main()->Charts().ConfigNumber("WAIT_OPEN_ACCESSHAND_TIME")) / 1000.0;
  // The run is put straight into the state that follows a pick, which skips the arrival message
  // and the wait for a touch.
  ASSERT_TRUE(Main()->SetStateRun(StateRun::SelectAccessIndex));
  hud->OpenAccessHand(0, {3, 0, 1, 2, 4, 5}, false, /*isExtraChance=*/true);
  // The flag remembers that the extra pick has been granted, and the second call reads it to end
  // the run.
  EXPECT_TRUE(hud->onceExtraPick);
  Seconds(open + 0.05);
  EXPECT_FALSE(castle->IsOpen());
  EXPECT_EQ(Main()->Message().InGameRunMsg.throwMsg, Main()->Charts().Text("MSG_TWICE_CARD_PICK"));
  // The message about the second pick has its full time before the run returns to the access state
  // and the panel can open again.
  Seconds(Const::RUN_MSG_TIMER);
  EXPECT_EQ(Main()->GetStateRun(), StateRun::AccessHand) << "a second pick";
  Seconds(0.1 + Const::RUN_MSG_TIMER + 0.1);
  EXPECT_TRUE(castle->IsOpen()) << "the panel reopens";
  ASSERT_TRUE(Main()->SetStateRun(StateRun::SelectAccessIndex));
  // The second reveal asks for an extra chance as well. Without the flag the run would go back to
  // the access state again instead of ending.
  hud->OpenAccessHand(1, {3, 0, 1, 2, 4, 5}, false, /*isExtraChance=*/true);
  EXPECT_FALSE(hud->onceExtraPick) << "the second pick ends the run whatever its own roll";
  Seconds(open + 0.1);
  EXPECT_EQ(Main()->GetStateRun(), StateRun::None);
}

TEST_P(MatchPresenterTest, TheStartSequenceTakesEachStepAtItsTime) {
  PopupLobby* lobby = Lobby();
  ASSERT_NE(lobby, nullptr);
  // The match is started by hand here, because the test has to catch the very frame in which the
  // start sequence begins.
  lobby->GamePlay(true);
  // The frame the start runs in (training has no start call: its presenter starts at once).
  ASSERT_TRUE(RunUntil([] { return InGameLoadingState::LoadingState().Value() == InGameLoading::StartGame; }, 25));
  InGameUIPresenter* hud = Match()->IngameUI();
  ASSERT_NE(hud, nullptr);
  LobbyMatchingPresenter* overlay = LobbyMatchingPresenter::instance.Get();
  ASSERT_NE(overlay, nullptr);
  InGameMsgModel& msg = Main()->Message();
  // Both clocks must run: the HUD's tick and the Runner's timer that gives back action points.
  auto started = [&] { return hud->prevTick != 0 && Main()->Runner().ActionTimer().IsRunning(); };
  const auto& start = Main()->Charts().Text("MSG_GAME_START");
  bool startShown = false;
  struct Milestone {
    const char* what;
    double at;  // seconds after the start
    std::function<bool()> done;
  } steps[] = {
      {"HUD, clock and SP clocks", SkylatchPresenter::kStartWaitSeconds, started},
      {"the loading overlay goes", SkylatchPresenter::kStartWaitSeconds, [&] { return !overlay->isLoading; }},
      {"start message", SkylatchPresenter::kStartWaitSeconds,
       [&] { return startShown = startShown || msg.InGameSystemMsg == start; }},
      {"objective message", SkylatchPresenter::kStartWaitSeconds + 3.0,
       [&] { return msg.InGameSystemMsg == Main()->Charts().Text("MSG_GAME_OBJECTIVE"); }},
  };
  // All of this is checked before the first step, so a time recorded below marks a real change and
  // not a state that held from the beginning.
  EXPECT_FALSE(started());
  EXPECT_TRUE(overlay->isLoading);
  EXPECT_TRUE(msg.InGameSystemMsg.empty());
  // Frame by frame: each step is not there one frame before its time and is there one after.
  const double frame = 1.0 / 60;
  // A step that does not come within the loop keeps -1 and fails the lower bound below.
  std::vector<double> seenAt(std::size(steps), -1);
  for (int f = 1; f <= 5 * 60; ++f) {
    Step();
    for (size_t i = 0; i < std::size(steps); ++i)
      if (seenAt[i] < 0 && steps[i].done()) seenAt[i] = f * frame;
  }
  for (size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(steps[i].what);
    // The bounds allow the due frame and the one after it. A step due at 1.0 s may be seen from
    // 0.992 to 1.025 s, which means on frame 60 or 61.
    EXPECT_GE(seenAt[i], steps[i].at - frame / 2) << seenAt[i];
    EXPECT_LE(seenAt[i], steps[i].at + 1.5 * frame);
  }
}

TEST_P(MatchPresenterTest, ABadPickSwapPutsTheBadCardUnderTheChosenPosition) {
  EnterTraining();
  Seconds(4);
  InGameUIPresenter* hud = Match()->IngameUI();
  CastleCardView* castle = hud->CastleView.Get();
  ASSERT_NE(castle, nullptr);
  // The match exposes its skills through a base type, while the chance and the lookup used below
  // belong to the concrete model.
  auto* skills = dynamic_cast<SkillModel*>(&Main()->Skill());
  ASSERT_NE(skills, nullptr);
  constexpr int64_t kBadPickSkill = 32120101;  // the Demon's "a dud in the access hand"
  ASSERT_NE(Main()->Charts().GetSkillData(kBadPickSkill), nullptr);
  struct Row {
    const char* name;
    bool skill;
    int dice;
    bool swapped;
  } rows[] = {
      {"dice above every roll", true, 101, true},
      {"dice 0", true, 0, false},
      {"chance without a playing skill", false, 101, false},
  };
  // The chance is set to 1 for all rows, so the last row shows that a chance without a playing
  // skill swaps nothing.
  skills->SetBadPickChance(1);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // Declared outside the branch so that the slot handed to AddSkill outlives the whole run,
    // until the skill is removed at the end of the row.
    std::unique_ptr<CreatureSlotData> trap;
    int64_t skillId = 0;
    if (r.skill) {
      CardData card;
      card.num = 22009901;
      card.skillIds = {kBadPickSkill};
      // The last number becomes 990101 in the first row and 990000 in the second, so the two traps
      // do not share one.
      trap = std::make_unique<CreatureSlotData>(card, 0, -1, 990000 + r.dice);
      std::vector<SkillBaseModel*> made = skills->AddSkill(RacesType::Demon, *trap);
      ASSERT_EQ(made.size(), 1u);
      // The dice value is set on the skill just made, so each row fixes the outcome of the roll
      // without depending on chance.
      made[0]->data.defaultDice = r.dice;
      skillId = made[0]->InstantId;
    }
    ASSERT_EQ(skills->GetBadCardChanceSkill() != nullptr, r.skill);
    Main()->BattleField().avatar.SetState(StateAvatar::AccessHand);  // the avatar at the castle
    Step(2);
    Main()->Message().InGameRunMsg = RunMsgData();
    ASSERT_TRUE(Main()->SetStateRun(StateRun::AccessHand));
    Seconds(0.1 + Const::RUN_MSG_TIMER + 0.1);
    ASSERT_TRUE(castle->IsOpen());
    // A copy is needed, because a swap rewrites the castle's own list once the pick is made.
    const std::vector<int32_t> dealt = castle->CardNumbers;
    // Card 5 is the bad one. If it were not dealt, the search would give the list's size, which
    // the next assertion catches.
    const size_t bad = static_cast<size_t>(std::find(dealt.begin(), dealt.end(), 5) - dealt.begin());
    ASSERT_LT(bad, dealt.size());
    // The next position, wrapping round at the end, differs from the bad card's: with six cards, a
    // bad card at 5 gives index 0.
    const int index = static_cast<int>((bad + 1) % dealt.size());  // a good card
    castle->SelectIndex.SetValue(index);  // the Runner's touch
    Step(2);
    ASSERT_EQ(Main()->GetStateRun(), StateRun::SelectAccessIndex);
    std::vector<int32_t> expected = dealt;
    // Dealt 3 0 5 1 2 4, the bad card is at 2 and the pick at 3, so a swap gives 3 0 1 5 2 4 and
    // the Runner turns up the 5.
    if (r.swapped) std::swap(expected[static_cast<size_t>(index)], expected[bad]);
    EXPECT_EQ(castle->CardNumbers, expected) << "both screens reveal the sent order";
    EXPECT_EQ(castle->CardNumbers[static_cast<size_t>(index)] == 5, r.swapped);
    // The next row sets the avatar and the run state anew, so this run must be over first.
    ASSERT_TRUE(RunUntil([this] { return Main()->GetStateRun() == StateRun::None; }, 10)) << "the run ends";
    // The skill is taken out again, or the last row, which needs a match without one, would fail
    // its check before the run.
    if (skillId != 0) skills->RemoveSkills({skillId});
  }
}

TEST_P(MatchPresenterTest, TimeOverStopsTheMatchAndItsClockAndStartsTheMiniGame) {
  EnterTraining();
  Seconds(2.5);
  InGameUIPresenter* hud = Match()->IngameUI();
  InGameUITopView* top = hud->TopView.Get();
  ASSERT_NE(top, nullptr);
  ASSERT_NE(top->TimerText.Get(), nullptr);
  DrawGamePresenter* draw = hud->DrawGame.Get();
  ASSERT_NE(draw, nullptr);
  ASSERT_FALSE(draw->isStarted);
  // Nothing in this test gives either side points, so the scores are level and time over cannot
  // name a winner by itself.
  hud->TimeOver();  // level points: the draw mini-game decides
  EXPECT_TRUE(draw->isStarted);
  EXPECT_TRUE(Main()->IsMinigame);
  // The text is read after time over. In the 3 s that follow, a clock still running would change
  // both it and the time value.
  const std::string shown = top->TimerText->GetText();
  const float time = Main()->time;
  Seconds(3);
  EXPECT_EQ(top->TimerText->GetText(), shown) << "the clock keeps its last value";
  // Exact equality of two floats is meant here: not even one frame's worth of time may be added
  // after the stop.
  EXPECT_EQ(Main()->time, time);
  EXPECT_FALSE(Main()->Runner().ActionTimer().IsRunning()) << "the match stopped";
}

INSTANTIATE_TEST_SUITE_P(Languages, MatchPresenterTest, ::testing::Values(Const::LANG_ENGLISH), lobby_test::LanguageName);

}  // namespace
}  // namespace match_test
