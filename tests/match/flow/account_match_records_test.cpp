// The end of a rated match on the real account model and the real charts: reward cores and
// statistics, the character's rating score (written to the backend, never below 0), and the
// victory package with its experience and coins; a refused write takes back its own change.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>

#include "client/data/account_data.h"
#include "client/data/chart_folder.h"
#include "client/data/config_meta_data.h"
#include "client/data/const.h"
#include "client/data/meta_data_manager.h"
#include "client/match/flow/account_match_records.h"
#include "client/rules/const_match.h"
#include "client/rules/skylatch_main.h"
#include "platform/engine/engine.h"
#include "tests/support/harness_env.h"
#include "tests/support/temp_data_root.h"
#include "tests/support/process_state.h"

namespace {

namespace fs = std::filesystem;

// An unset or empty SKYLATCH_CONTENT_DIR falls back to the relative path "content", which then
// depends on the directory the test is started from.
fs::path ContentDir() {
  const char* dir = std::getenv("SKYLATCH_CONTENT_DIR");
  return (dir && *dir) ? fs::path(dir) : fs::path("content");
}

// Takes the place of the backend and completes each write inside the call itself, so the account
// code gets its answer before Update returns. User writes can be refused through the flag;
// character writes are accepted in every test and kept in order.
class Writer : public IAccountWriter {
 public:
  void UpdateUserDB(const UserDB& record, Completion done) override {
    ++userWrites;
    // A refused record leaves the stored one untouched, so an empty optional means that no user
    // write was ever accepted.
    if (!refuse) stored = record;
    done(!refuse, "");
  }
  void UpdateCharacterDB(const NetworkBE::CharacterDB& record, Completion done) override {
    characters.push_back(record);
    // A character write may come without a completion, whereas the user write above calls its
    // completion unchecked and needs one.
    if (done) done(true, "");
  }
  bool refuse = false;
  int userWrites = 0;
  std::optional<UserDB> stored;
  std::vector<NetworkBE::CharacterDB> characters;
};

constexpr int64_t kCharacter = 10100101;

class MatchAccountTest : public TempDataRootTest {
 protected:
  void SetUp() override {
    TempDataRootTest::SetUp();
    // A skip in SetUp keeps the test body from running, so the account and the records that are
    // still null here are not used.
    if (!fs::exists(ContentDir() / "charts")) GTEST_SKIP() << "no charts";
    LoadChartFolder(meta_, ContentDir() / "charts", Const::LANG_ENGLISH);
    account_ = std::make_unique<AccountData>(&meta_, &writer_);
    UserDB user;
    // Level 3 is the account level from which the tests compute the expected experience and coins.
    user.Level.Level = 3;
    user.MyClass = ClassType::Bronze;
    account_->SetUser(user);
    NetworkBE::CharacterDB record;
    record.CharacterId = kCharacter;
    record.Level.Level = 2;
    record.Score = 10;
    account_->AddNewCharacter(record);
    const CharacterData* character = meta_.Character->GetCharacter(kCharacter);
    ASSERT_NE(character, nullptr);
    account_->character = *character;
    // The deck is cut down to one card so that a match has a single use count to raise. A
    // character without cards gets the id 0 in its place.
    account_->character.cardIds = {account_->character.cardIds.empty() ? 0 : account_->character.cardIds.front()};
    deckCard_ = account_->character.cardIds.front();
    const CardData* base = meta_.Card->GetDefaultCard(deckCard_);
    // Ownership is recorded under the default version of a card, so the deck card is translated to
    // that number first. If the charts have no default for it, its own id is used.
    baseCard_ = base ? base->num : deckCard_;
    CardDB owned;
    owned.CardId = baseCard_;
    owned.UseCount = 4;
    account_->user().Cards.push_back(owned);
    records_ = std::make_unique<AccountMatchRecords>(*account_, meta_, &writer_, /*opponentLevel=*/[] { return 2; });
    env_.matching = true;
    env_.solo = false;
    // The local side follows the character's race, so the tests name the winner relative to it and
    // hold for a Runner as well as a Demon.
    env_.localRaces = character->races;
  }
  // A rated match ended with `winner` and the local side holding `cores` win points.
  void Finish(RacesType winner, int cores, bool miniGame = false) {
    MatchEnv b = env_.Bindings();
    // The account steps must be in the bindings before the match is built from them.
    b.account = records_.get();
    main_ = std::make_unique<SkylatchMain>(b);
    main_->Init();
    // Win points and the mini game flag have to be set between Init and GameOver, because the
    // result is worked out from them.
    main_->GetPlayerData(env_.localRaces).winPoint = cores;
    main_->IsMinigame = miniGame;
    main_->GameOver(winner);
    // 80 steps of 1/60 s give about 1.3 simulated seconds, in which the account steps and the
    // result after them can finish.
    engine_.Step(80, 1.0 / 60.0);
  }
  RacesType Other() const { return env_.localRaces == RacesType::Runner ? RacesType::Demon : RacesType::Runner; }
  const UserDB& User() { return account_->user(); }
  int64_t UseCount() {
    for (const auto& c : User().Cards)
      if (c.CardId == baseCard_) return c.UseCount;
    // -1 tells a missing card record from one with no uses, so the expected 4 or 5 cannot match by
    // accident.
    return -1;
  }

  test_support::ProcessStateScope fresh_;  // before the engine: made first, gone last
  engine::Engine engine_{std::make_shared<engine::SteppedClock>()};
  // Members are destroyed in reverse order: the match goes first, then the records and the
  // account, and only afterwards the writer and the charts they point to. Keep this order when
  // adding members.
  MetaDataManager meta_;
  Writer writer_;
  std::unique_ptr<AccountData> account_;
  std::unique_ptr<AccountMatchRecords> records_;
  HarnessEnv env_;
  std::unique_ptr<SkylatchMain> main_;
  int64_t deckCard_ = 0, baseCard_ = 0;
};

TEST_F(MatchAccountTest, ACoreWinRecordsStatisticsScoreAndTheVictoryPackage) {
  const int coreMax = meta_.Config->GetInt("CORE_REWARD_MAX");
  ASSERT_GT(coreMax, 3);
  // Leaves room for two cores while the match brings three: coreMax - 2 + 3 would be coreMax + 1,
  // so the daily count must stop at coreMax. The statistic below still counts all three.
  account_->user().Inventory.MyDailyReward.MyGetCoreCount = coreMax - 2;
  const int coinsBefore = account_->Coin();
  Finish(env_.localRaces, 3);
  ASSERT_TRUE(main_->IsGameOver()) << "the result follows the account steps";
  const StatisticDB& s = User().Statistic;
  EXPECT_EQ(s.GamePlayCount, 1);
  EXPECT_EQ(s.CoreCount, 3);
  EXPECT_EQ(s.CoreWin, 1);
  // A core win and a plain win have separate counters, and one match raises just one of them.
  EXPECT_EQ(s.Win, 0);
  EXPECT_EQ(s.RunnerCoreWin, env_.localRaces == RacesType::Runner ? 1 : 0);
  EXPECT_EQ(User().Inventory.MyDailyReward.MyGetCoreCount, coreMax) << "reward cores are capped";
  EXPECT_EQ(UseCount(), 5) << "the deck card's base record counts the use";
  const int score = Const::CalculateScore(true, 1, 1);
  EXPECT_EQ(main_->rankingResultScore, score);
  ASSERT_FALSE(writer_.characters.empty());
  // The character started with a score of 10, and the last record sent to the backend must already
  // hold the sum.
  EXPECT_EQ(writer_.characters.back().Score, 10 + score);
  ASSERT_EQ(User().Inventory.Rewards.size(), 1u);
  const RewardPackageDB& box = User().Inventory.Rewards.front();
  EXPECT_EQ(box.Type, RewardType::RewardBox);
  EXPECT_EQ(box.RewardId, meta_.RewardCheck->GetMyVictoryReward(2)->num);
  EXPECT_EQ(box.ReceiveThemaType, account_->character.thema);
  EXPECT_TRUE(box.IsNew);
  // The last argument chooses between coins (false) and experience (true); the middle one is true
  // for a core win and false for the mini game win.
  EXPECT_EQ(account_->Coin() - coinsBefore, Const::GetExpRewardFromAccountLevel(3, true, false));
  EXPECT_EQ(User().Level.Exp, Const::GetExpRewardFromAccountLevel(3, true, true));
  ASSERT_TRUE(writer_.stored.has_value()) << "the user record was written";
  EXPECT_EQ(writer_.stored->Statistic.GamePlayCount, 1);
}

TEST_F(MatchAccountTest, ALossKeepsTheScoreAtZeroAndGivesNoPackage) {
  // Starting at 3 puts the score close to the floor: a loss worth -5, for example, would give -2
  // and has to end at 0.
  account_->GetMyCharacterDB(kCharacter)->Score = 3;
  Finish(Other(), 1);
  EXPECT_EQ(User().Statistic.GamePlayCount, 1);
  EXPECT_EQ(User().Statistic.CoreWin + User().Statistic.Win, 0);
  EXPECT_EQ(account_->GetMyCharacterDB(kCharacter)->Score, std::max(0, 3 + Const::CalculateScore(false, 1, 1)));
  EXPECT_GE(account_->GetMyCharacterDB(kCharacter)->Score, 0);
  EXPECT_TRUE(User().Inventory.Rewards.empty());
  EXPECT_EQ(User().Level.Exp, 0);
}

TEST_F(MatchAccountTest, AMiniGameWinCountsAsAPlainWinWithTheSmallerReward) {
  Finish(env_.localRaces, 2, /*miniGame=*/true);
  EXPECT_EQ(User().Statistic.Win, 1);
  EXPECT_EQ(User().Statistic.CoreWin, 0);
  EXPECT_EQ(User().Level.Exp, Const::GetExpRewardFromAccountLevel(3, false, true));
}

TEST_F(MatchAccountTest, AFullPackageShelfStillGivesExperienceAndCoins) {
  for (int i = 0; i < Const::MAX_RESULT_REWARD_COUNT; ++i) {
    RewardPackageDB p;
    // Distinct ids keep the filler packages apart, so the shelf really reaches its maximum.
    p.InstantId = 1000 + i;
    account_->user().Inventory.AddPackage(p);
  }
  Finish(env_.localRaces, 5);
  // The size stays at the maximum, so the shelf does not grow past it even though the win earned a
  // package.
  EXPECT_EQ(User().Inventory.Rewards.size(), static_cast<size_t>(Const::MAX_RESULT_REWARD_COUNT));
  EXPECT_EQ(User().Level.Exp, Const::GetExpRewardFromAccountLevel(3, true, true));
}

TEST_F(MatchAccountTest, ARefusedWriteTakesBackTheStatisticsAndThePackage) {
  // Must be set before the match ends, since the writer answers at once with the flag's value at
  // that moment.
  writer_.refuse = true;
  Finish(env_.localRaces, 2);
  EXPECT_EQ(User().Statistic.GamePlayCount, 0);
  EXPECT_EQ(User().Statistic.CoreCount, 0);
  EXPECT_EQ(User().Inventory.MyDailyReward.MyGetCoreCount, 0);
  // Back at the 4 uses from SetUp: the card's count is undone together with the statistics and the
  // daily cores.
  EXPECT_EQ(UseCount(), 4);
  EXPECT_TRUE(User().Inventory.Rewards.empty());
  EXPECT_TRUE(main_->IsGameOver()) << "a refused write does not hold up the result";
}

}  // namespace
