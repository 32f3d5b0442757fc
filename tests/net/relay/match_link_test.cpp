// The in-match link on the in-process relay: the completion registry, the announcement and
// its own echo, the start call, the ping watchdog on the stepped clock, the victory call, the
// error exit on a lost connection, and a table of forged packets that both clients drop.
#include <gtest/gtest.h>

#include <map>

#include "client/net/relay/match_link.h"
#include "client/net/relay/network_relay_util.h"
#include "platform/log/log.h"
#include "tests/net/relay/relay_net_fixture.h"

namespace {

using net_test::RelayNetTest;
using NetworkRelayUtil::ToJSon;

// One client's match as the link feeds it: every packet applied, in order.
struct Side {
  std::vector<std::string> applied;
  std::vector<RacesType> winners;
  std::vector<std::string> errors;
  int announced = 0, started = 0, closed = 0;
  // Each start's shared tick, and this client's match clock when the call arrived.
  std::vector<int64_t> startTicks, startArrivals;
  std::unique_ptr<MatchLink> link;
};

class MatchLinkTest : public RelayNetTest {
 protected:
  void SetUp() override {
    RelayNetTest::SetUp();
    cards_[21000101].num = 21000101;
    cards_[22000101].num = 22000101;
    characters_[10100101].num = 10100101;
    characters_[10100101].races = RacesType::Runner;
    characters_[10100101].spriteName = "kay";
    characters_[10200101].num = 10200101;
    characters_[10200101].races = RacesType::Demon;
    characters_[10200101].spriteName = "vex";
  }
  void TearDown() override {
    demonSide_.link.reset();
    runnerSide_.link.reset();
    RelayNetTest::TearDown();
  }

  MatchLink::Handlers HandlersFor(Side& s) {
    MatchLink::Handlers h;
    auto log = [&s](std::string what) { s.applied.push_back(std::move(what)); };
    h.initInGame = [&s](const InitInGamePacket& p) {
      ++s.announced;
      s.applied.push_back("init " + *p.nickName + " " + std::to_string(p.level) + " " + p.characterData->spriteName);
    };
    h.startInGame = [&s](int64_t tick) {
      ++s.started;
      s.startTicks.push_back(tick);
      s.startArrivals.push_back(NetworkRelayManager::MatchTick());
    };
    h.useCard = [log](const UseCardPacket& p) { log("card " + std::to_string(p.cardId)); };
    h.useSlot = [log](const UseSlotPacket& p) { log("slot " + std::to_string(p.instantId)); };
    h.useSkill = [log](const UseSkillPacket& p) { log("skill " + std::to_string(p.skillInstanceID)); };
    h.endSkill = [log](const EndSkillPacket&) { log("end skill"); };
    h.emoticon = [log](const EmoticonPacket& p) { log("emoticon " + *p.emoticonPath); };
    h.miniGame = [log](const MiniGamePacket& p) { log("mini " + p.path.value_or("-")); };
    h.playRun = [log](const PlayRunPacket& p) { log("run " + std::to_string(int(p.stateRun))); };
    h.removeRunnerSlot = [log](const RemoveRunnerSlotPacket&) { log("remove slots"); };
    h.reverseSpawn = [log](const ReverseSpawnPacket&) { log("reverse spawn"); };
    h.passCreature = [log](const PassCreaturePacket&) { log("pass creature"); };
    h.battlePass = [log](const BattlePassPacket&) { log("battle pass"); };
    h.closeInGame = [&s] { ++s.closed; };
    h.netVictory = [&s](RacesType w) { s.winners.push_back(w); };
    h.errorExit = [&s](const std::string& m) { s.errors.push_back(m); };
    h.findCard = [this](int64_t id) -> const CardData* {
      auto it = cards_.find(id);
      return it == cards_.end() ? nullptr : &it->second;
    };
    h.findCharacter = [this](int64_t id) -> const CharacterData* {
      auto it = characters_.find(id);
      return it == characters_.end() ? nullptr : &it->second;
    };
    h.skillSide = [](int64_t id) -> std::optional<RacesType> {
      if (id == 500) return RacesType::Demon;
      if (id == 501) return RacesType::Runner;
      return std::nullopt;
    };
    h.isOfferedPicture = [](const std::string& path) { return path == "Cards/22000101.png"; };
    return h;
  }

  // Matched, both in the match scene with their links, started and playing.
  void InMatch() {
    auto [d, r] = Matched();
    demon_ = d;
    runner_ = r;
    for (NetworkRelayManager* m : {demon_, runner_}) m->IsMatching = true;
    demonSide_.link = std::make_unique<MatchLink>(*demon_, HandlersFor(demonSide_));
    runnerSide_.link = std::make_unique<MatchLink>(*runner_, HandlersFor(runnerSide_));
    demon_->InitIngame(nullptr);
    runner_->InitIngame(nullptr);
    Frames(5);
    demon_->LoadedIngame();
    runner_->LoadedIngame();
    ASSERT_TRUE(RunUntil([&] { return demon_->State() == StateMatchType::PlayGame && runner_->State() == StateMatchType::PlayGame; }, 60));
  }

  std::map<int64_t, CardData> cards_;
  std::map<int64_t, CharacterData> characters_;
  NetworkRelayManager* demon_ = nullptr;
  NetworkRelayManager* runner_ = nullptr;
  Side demonSide_, runnerSide_;
};

TEST_F(MatchLinkTest, BothAnnounceOnceIgnoreTheirEchoAndTheMasterStarts) {
  // Equal nicknames must not make a client take its own announcement for the opponent's.
  InMatch();
  EXPECT_EQ(demonSide_.applied, (std::vector<std::string>{"init runner 2 kay"}));
  EXPECT_EQ(runnerSide_.applied, (std::vector<std::string>{"init demon 2 vex"}));
  EXPECT_EQ(demonSide_.started, 1);
  EXPECT_EQ(runnerSide_.started, 1);
  // A second announcement in the same match is refused.
  InitInGamePacket again;
  again.racesType = RacesType::Runner;
  again.nickName = "runner";
  again.characterData = characters_[10100101];
  runner_->Client()->Rpc("InitInGame", ToJSon(again));
  Frames(3);
  EXPECT_EQ(demonSide_.announced, 1);
  // StartInGame from the non-master is refused.
  runner_->Client()->Rpc("StartInGame", std::nullopt);
  Frames(3);
  EXPECT_EQ(demonSide_.started, 1);
}

TEST_F(MatchLinkTest, BothClientsStartTheClockFromTheMastersTick) {
  InMatch();
  ASSERT_EQ(demonSide_.startTicks.size(), 1u);
  ASSERT_EQ(runnerSide_.startTicks.size(), 1u);
  // The master (the Demon, who made the room) runs its own call inside the send; the Runner
  // gets it frames later and still counts from the master's tick.
  EXPECT_EQ(demonSide_.startTicks[0], demonSide_.startArrivals[0]);
  EXPECT_GT(runnerSide_.startArrivals[0], demonSide_.startArrivals[0]) << "the call reached the Runner later";
  EXPECT_EQ(runnerSide_.startTicks[0], demonSide_.startTicks[0]);

  // A start call with no tick, or one that does not read, still starts the match: at arrival.
  for (const std::optional<std::string>& argument :
       {std::optional<std::string>(), std::optional<std::string>("{\"racesType\":2}"),
        std::optional<std::string>("not a packet")}) {
    SCOPED_TRACE(argument.value_or("no packet"));
    runner_->SetState(StateMatchType::StartGame);
    demon_->Client()->Rpc("StartInGame", argument);
    Frames(3);
    EXPECT_EQ(runner_->State(), StateMatchType::PlayGame);
    EXPECT_EQ(runnerSide_.startTicks.back(), runnerSide_.startArrivals.back());
  }
  EXPECT_EQ(runnerSide_.started, 4);
  EXPECT_EQ(demonSide_.started, 1) << "the master was playing already";
}

TEST(MatchLinkStartTick, AForgedOrMissingStartFallsBackToArrival) {
  const int64_t now = 9'000'000'000'000'000;
  struct Row {
    const char* name;
    std::optional<int64_t> sent;
    int64_t expected;
  } rows[] = {
      {"none", std::nullopt, now},
      {"zero", 0, now},
      {"negative", -5, now},
      {"now", now, now},
      {"as far behind as allowed", now - MatchLink::kStartTickBehind, now - MatchLink::kStartTickBehind},
      {"one tick further behind", now - MatchLink::kStartTickBehind - 1, now},
      {"as far ahead as allowed", now + MatchLink::kStartTickAhead, now + MatchLink::kStartTickAhead},
      {"one tick further ahead", now + MatchLink::kStartTickAhead + 1, now},
  };
  for (const Row& r : rows) EXPECT_EQ(MatchLink::SharedStartTick(r.sent, now), r.expected) << r.name;
}

TEST_F(MatchLinkTest, SameNicknameStillLoadsTheOpponent) {
  NetworkRelayManager* demon = NewManager("twin", RacesType::Demon);
  NetworkRelayManager* runner = NewManager("twin", RacesType::Runner);
  Search(demon);
  Frames(10);
  Search(runner);
  ASSERT_TRUE(RunUntil([&] { return runner->State() == StateMatchType::SuccessMatching; }));
  demonSide_.link = std::make_unique<MatchLink>(*demon, HandlersFor(demonSide_));
  runnerSide_.link = std::make_unique<MatchLink>(*runner, HandlersFor(runnerSide_));
  demon->InitIngame(nullptr);
  runner->InitIngame(nullptr);
  Frames(5);
  EXPECT_EQ(demonSide_.announced, 1);
  EXPECT_EQ(runnerSide_.announced, 1);
}

// The relay manager torn down while its match's link lives on (the process closing during a
// match): the link neither declares a win through it nor unregisters itself from it.
TEST_F(MatchLinkTest, ALinkOutlivingItsManagerLeavesItAlone) {
  InMatch();
  engine::Weak<NetworkRelayManager> demon(demon_);
  engine::GameObject::Destroy(demon_->Owner());
  demon_ = nullptr;
  ASSERT_TRUE(RunUntil([&] { return !demon.Get(); }));
  demonSide_.link->DeclareLocalWin();
  EXPECT_TRUE(demonSide_.winners.empty());
  demonSide_.link.reset();
  EXPECT_EQ(runner_->Link(), runnerSide_.link.get()) << "the other client's link is untouched";
}

TEST_F(MatchLinkTest, CompletionRegistry) {
  InMatch();
  std::vector<std::string> ran;
  // No action: an earlier one stays; a second replaces the first; invoking nothing is nothing.
  demon_->ResponseAdd<UseCardPacket>([&] { ran.push_back("first"); });
  demon_->ResponseAdd<UseCardPacket>(nullptr);
  EXPECT_TRUE(demon_->dictResponse.Has<UseCardPacket>());
  demon_->ResponseAdd<UseCardPacket>([&] { ran.push_back("second"); });
  demon_->ResponseInvokeAndRemove<PlayRunPacket>();
  demon_->ResponseInvokeAndRemove<UseCardPacket>();
  EXPECT_EQ(ran, (std::vector<std::string>{"second"}));
  EXPECT_FALSE(demon_->dictResponse.Has<UseCardPacket>());

  // The sender's own receiver applies the packet and then runs the action, inside the send.
  UseCardPacket p;
  p.racesType = RacesType::Demon;
  p.cardId = 22000101;
  demon_->UseCard(p, [&] { ran.push_back("after " + demonSide_.applied.back()); });
  EXPECT_EQ(ran.back(), "after card 22000101");
  EXPECT_FALSE(demon_->dictResponse.Has<UseCardPacket>());
  // Without an action nothing is stored, for any kind.
  demon_->UseCard(p, nullptr);
  demon_->PlayRun(PlayRunPacket{}, nullptr);
  demon_->UseSkill(UseSkillPacket{}, nullptr);
  EXPECT_FALSE(demon_->dictResponse.Has<UseCardPacket>() || demon_->dictResponse.Has<PlayRunPacket>() ||
               demon_->dictResponse.Has<UseSkillPacket>());

  // A send dropped while out of the room keeps no action to fire on the opponent's next packet.
  demon_->Client()->LeaveRoom(false);
  bool late = false;
  demon_->UseCard(p, [&] { late = true; });
  EXPECT_FALSE(demon_->dictResponse.Has<UseCardPacket>());
  EXPECT_FALSE(late);
}

TEST_F(MatchLinkTest, WatchdogEndsTheMatchOnTheThirdOwnPingWithoutAnAnswer) {
  playerTimeoutMs = 60000;  // the relay keeps the silent peer; only the watchdog may notice
  RelayNetTest::TearDown();
  RelayNetTest::SetUp();
  InMatch();
  // Both ping: after a minute nobody is out.
  Frames(60 * 60);
  EXPECT_EQ(demon_->State(), StateMatchType::PlayGame);
  EXPECT_EQ(runner_->State(), StateMatchType::PlayGame);
  // The Runner falls silent: it stays in the room but sends no more pings.
  runner_->IsMatching = false;
  // The Demon's pings come every 5 s from its match start; count frames to the third.
  int frames = 0;
  while (demon_->State() != StateMatchType::GameOut && frames < 60 * 20) {
    Frames();
    ++frames;
  }
  EXPECT_EQ(demon_->State(), StateMatchType::GameOut);
  EXPECT_EQ(demon_->pingCount.Value(), 3);
  EXPECT_GT(frames, 60 * 5) << "more than one silent period";
  EXPECT_LE(frames, 60 * 15 + 2) << "no later than the third own ping";
  Frames(2);
  EXPECT_EQ(demonSide_.winners, (std::vector<RacesType>{RacesType::Demon})) << "the client that still pings wins";
  EXPECT_TRUE(runnerSide_.winners.empty()) << "told nothing";
  EXPECT_EQ(demon_->LastGameOutCause(), GameOutCause::Watchdog);
}

TEST_F(MatchLinkTest, GivingUpLosesForTheQuitterAndWinsForTheOther) {
  InMatch();
  runner_->GameOut();
  Frames(5);
  EXPECT_EQ(runnerSide_.winners, (std::vector<RacesType>{RacesType::Demon}));
  EXPECT_EQ(demonSide_.winners, (std::vector<RacesType>{RacesType::Demon}));
}

TEST_F(MatchLinkTest, LosingTheRelayDuringTheMatchTakesTheErrorExit) {
  InMatch();
  relay_->Shutdown();
  Frames(10);
  EXPECT_EQ(demonSide_.errors.size(), 1u);
  EXPECT_EQ(runnerSide_.errors.size(), 1u);
}

// A packet sent by the Runner's client as it stands; every one must be refused by both.
struct Forged {
  const char* name;
  const char* call;
  std::string json;  // empty: no argument
  bool fromDemon = false;  // forged by the Demon's client instead of the Runner's
};

std::vector<Forged> ForgedPackets() {
  return {
      {"NoSide", "UseCardResponse", R"({"cardId":21000101,"racesType":0})"},
      {"SideThree", "UseCardResponse", R"({"cardId":21000101,"racesType":3})"},
      {"OtherSide", "UseCardResponse", R"({"cardId":22000101,"racesType":2})"},
      {"LaneMinusTwo", "UseCardResponse", R"({"cardId":21000101,"lineIndex":-2,"racesType":1})"},
      {"LaneFive", "UseCardResponse", R"({"cardId":21000101,"lineIndex":5,"racesType":1})"},
      {"SlotThree", "UseCardResponse", R"({"cardId":21000101,"lineSlotIndex":3,"racesType":1})"},
      {"UnknownCard", "UseCardResponse", R"({"cardId":21999999,"racesType":1})"},
      {"Int32Overflow", "UseCardResponse", R"({"cardId":21000101,"lineIndex":2147483648,"racesType":1})"},
      {"NotJson", "UseCardResponse", "{cardId"},
      {"SlotFromRunner", "UseSlotRelay", R"({"instantId":1,"lineIndex":0,"actionSlotType":1,"racesType":1})"},
      {"ActionSeven", "UseSlotRelay", R"({"instantId":1,"actionSlotType":7,"racesType":2})", true},
      {"SlotLaneMinusOne", "UseSlotRelay", R"({"instantId":1,"lineIndex":-1,"actionSlotType":1,"racesType":2})", true},
      {"StateThirty", "PlayRunResponse", R"({"stateRun":30,"racesType":1})"},
      {"StateMinusOne", "PlayRunResponse", R"({"stateRun":-1,"racesType":1})"},
      {"StageThree", "PlayRunResponse", R"({"stateRun":17,"stageIndex":3,"racesType":1})"},
      {"HandIndexPastEnd", "PlayRunResponse", R"({"stateRun":9,"selectAccessHandIndex":2,"accessHands":[1,2],"racesType":1})"},
      {"HandIndexNoHand", "PlayRunResponse", R"({"stateRun":9,"selectAccessHandIndex":0,"racesType":1})"},
      {"GameOverNoWinner", "PlayRunResponse", R"({"stateRun":29,"result":3,"racesType":1})"},
      {"DemonSkill", "UseSkillResponse", R"({"skillInstanceID":500,"result":1,"racesType":1})"},
      {"SkillResultTwo", "UseSkillResponse", R"({"skillInstanceID":501,"result":2,"racesType":1})"},
      {"EndSkillFromRunner", "EndSkillResponse", R"({"temp":0,"racesType":1})"},
      {"EmoticonChoiceSix", "EmoticonResponse", R"({"emoticonPath":"../../x","choiceIndex":6,"racesType":1})"},
      {"UnofferedPicture", "MiniGameCard", R"({"path":"/etc/passwd","result":0,"racesType":1})"},
      {"ResultWithoutWinner", "MiniGameCard", R"({"result":1,"racesType":1})"},
      {"ResultUnofferedPicture", "MiniGameCard", R"({"path":"../x","result":1,"winner":1,"racesType":1})"},
      {"ReverseSpawnFromRunner", "ReverseSpawnResponse", R"({"lineIndex":0,"stageIndex":0,"racesType":1})"},
      {"BattlePassMinusMp", "BattlePassResponse", R"({"passResult":1,"runnerMp":-1,"racesType":1})"},
      {"NegativeSlotId", "RemoveRunnerSlotResponse", R"({"crashSkills":[-5],"racesType":1})"},
      {"PassTwice", "PassCreatureResponse", R"({"isPass":2,"racesType":1})"},
      {"InitWrongCharacter", "InitInGame", R"({"nickName":"x","characterData":{"num":10200101},"racesType":1})"},
      {"CloseFromOpponent", "CloseInGame", "", true},
      {"StartFromNonMaster", "StartInGame", ""},
      {"ResultExit", "ResultExit", R"({"racesType":1})"},
      {"VictoryWithArgument", "NetVictoryInGame", "{}"},
  };
}

class ForgedPacketTest : public MatchLinkTest, public ::testing::WithParamInterface<Forged> {};

TEST_P(ForgedPacketTest, DroppedByBothWithALogLine) {
  InMatch();
  const Forged& f = GetParam();
  NetworkRelayManager* forger = f.fromDemon ? demon_ : runner_;
  Side& victim = f.fromDemon ? runnerSide_ : demonSide_;
  const auto demonBefore = demonSide_.applied, runnerBefore = runnerSide_.applied;
  const int dropped = victim.link->DroppedCount();
  slog::Capture log;
  std::optional<std::string> argument;
  if (!f.json.empty()) argument = f.json;
  ASSERT_TRUE(forger->Client()->Rpc(f.call, argument));
  Frames(3);
  // Neither client applies it (the forger's own echo is checked the same way).
  EXPECT_EQ(demonSide_.applied, demonBefore);
  EXPECT_EQ(runnerSide_.applied, runnerBefore);
  EXPECT_TRUE(demonSide_.winners.empty() && runnerSide_.winners.empty());
  EXPECT_EQ(victim.closed, 0);
  EXPECT_EQ(victim.link->DroppedCount(), dropped + 1);
  EXPECT_TRUE(log.Contains("dropped")) << log.Text();
  EXPECT_EQ(demon_->State(), StateMatchType::PlayGame);
  EXPECT_EQ(runner_->State(), StateMatchType::PlayGame);
}

INSTANTIATE_TEST_SUITE_P(Table, ForgedPacketTest, ::testing::ValuesIn(ForgedPackets()),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(MatchLinkTest, GoodPacketsReachBothAndPeerPathsAreRebuilt) {
  InMatch();
  demonSide_.applied.clear();
  runnerSide_.applied.clear();
  UseCardPacket card;
  card.cardId = 21000101;
  card.lineIndex = -1;
  runner_->UseCard(card, nullptr);
  EmoticonPacket emo;
  emo.emoticonPath = "../../anything";
  emo.choiceIndex = 1;
  runner_->UseEmoticon(emo);
  MiniGamePacket pick;
  pick.path = "Cards/22000101.png";
  runner_->PickMiniGameCard(pick);
  Frames(3);
  const std::vector<std::string> want{"card 21000101", "emoticon InGame/Emoticon/emoticon_kay_1.png",
                                      "mini Cards/22000101.png"};
  EXPECT_EQ(runnerSide_.applied, want);
  EXPECT_EQ(demonSide_.applied, want);
}

}  // namespace
