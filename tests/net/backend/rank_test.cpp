// Ranking against a real skylatch-backend: the rank tables that apply to a character, the own
// "UserRank" row made on the first scored match, and positions as the service returns them.
#include "tests/net/backend/backend_client_fixture.h"

namespace {

using be_test::BackendClientTest;

class RankTest : public BackendClientTest {
 protected:
  const CharacterData* First(RacesType race) {
    for (const auto& c : FacadeManager::Meta->Character->Characters())
      if (c.races == race && c.used == UsedState::DEFAULT) return &c;
    for (const auto& c : FacadeManager::Meta->Character->Characters())
      if (c.races == race) return &c;
    return nullptr;
  }
  void SetScore(int64_t id, int32_t score) {
    DataFacade::Account().GetMyCharacterDB(id)->Score = score;
    std::optional<bool> ok;
    BE().UpdateCharacterDB(Page(), id, [&](bool b, const std::string&) { ok = b; });
    ASSERT_TRUE(Until([&] { return ok.has_value(); }) && *ok);
  }
};

TEST_F(RankTest, ARunnersMatchScoresTheTablesThatApply) {
  auto& be = Start();
  const LoginPacket record = SignIn("rank-runner");
  ASSERT_TRUE(CreateUserDB(record));
  std::optional<bool> init;
  be.InitRank(Page(), [&](bool b) { init = b; });
  ASSERT_TRUE(Until([&] { return init.has_value(); }) && *init);
  ASSERT_EQ(be.RankTables().size(), 3u);

  const CharacterData* runner = First(RacesType::Runner);
  const CharacterData* demon = First(RacesType::Demon);
  ASSERT_TRUE(runner && demon);
  SetScore(runner->num, 120);
  SetScore(demon->num, 300);
  ASSERT_TRUE(be.UpdateMyRank(runner->num));

  // One own row per applicable table, with the sums; none for the Demon table.
  std::map<std::string, int> rows;
  for (const auto& r : Rows("UserRank")) {
    EXPECT_EQ(r["ClassType"], "bronze");
    rows[r["RankType"].get<std::string>()] = r["Score"].get<int>();
  }
  EXPECT_EQ(rows, (std::map<std::string, int>{{"Total_All", 420}, {"Total_Runner", 120}}));

  const auto& all = be.GetRankDLocal("Total_All");
  ASSERT_FALSE(all.empty());
  for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i].rank, static_cast<int>(i + 1));
  EXPECT_EQ(be.GetMyRankLocal("Total_All").score, 420);
  EXPECT_TRUE(be.GetRankDLocal("Total_Demon").empty()) << "nobody scored there";

  // A second scored match updates the same row: no duplicate.
  SetScore(runner->num, 150);
  ASSERT_TRUE(be.UpdateMyRank(runner->num));
  EXPECT_EQ(Rows("UserRank").size(), 2u);
  be.ResetRank();
  EXPECT_EQ(be.GetRankDLocal("Total_All")[0].score, 450);
}

TEST_F(RankTest, UnreadableCharacterRowsLeaveScoresAlone) {
  auto s = *NetworkBEManager::clientSettings;
  s.port = 0;
  NetworkBEManager::clientSettings = s;
  auto& be = Start();
  EXPECT_FALSE(be.UpdateMyRank(10200101));
  EXPECT_FALSE(be.GetCharacterDB().has_value());
  EXPECT_TRUE(be.GetRankDLocal("Total_All").empty());
}

}  // namespace
