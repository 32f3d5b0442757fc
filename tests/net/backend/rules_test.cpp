// The backend client's pure rules: version comparison, chat channel choice, which posts may be
// taken, analytics parameters, rank sums, chart names and the masked text form of records.
#include <gtest/gtest.h>

#include "client/data/file_manager.h"
#include "client/net/backend/chart_names.h"
#include "client/net/backend/network_analytics.h"
#include "client/net/backend/network_be_manager.h"
#include "tests/net/backend/backend_client_fixture.h"

namespace {

using backend::Json;

// The optional result keeps "cannot be compared" (nullopt) apart from "equal" (0). Absent trailing
// parts count as zero, so "1.2" equals "1.2.0". Parts compare as numbers, so 1.10 is above 1.9,
// and the first differing part decides, so "2" beats "1.99.99".
TEST(BackendRules, CompareVersion) {
  struct Case {
    const char* a;
    const char* b;
    std::optional<int> expected;
  } cases[] = {
      {"1.2.3", "1.2.3", 0},   {"1.2", "1.2.0", 0},   {"1.2.0", "1.2", 0},     {"1.2", "1.2.1", -1},
      {"1.10", "1.9", 1},      {"2", "1.99.99", 1},   {"1.2.3", "1.2.4", -1},  {"", "1.0", std::nullopt},
      {"1..2", "1.2", std::nullopt}, {"1.2a", "1.2", std::nullopt}, {"1.2.", "1.2", std::nullopt},
      {"-1", "1", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(NetworkBEManager::CompareVersion(c.a, c.b), c.expected) << c.a << " vs " << c.b;
}

// The answer is an index into the rows, not a channel id, and -1 means that no row has room.
TEST(BackendRules, ChatChannelIsTheFirstBelow190Users) {
  auto rows = [](std::vector<Json> counts) {
    Json r = Json::array();
    for (auto& c : counts) r.push_back(Json{{"joinedUserCount", c}});
    return r;
  };
  // 200 is full and 189 is the first count below the limit, so row 1 wins although row 2 is
  // emptier: the order of the rows decides, not the load.
  EXPECT_EQ(NetworkBEManager::PickChatChannel(rows({"200", "189", "50"})), 1);
  EXPECT_EQ(NetworkBEManager::PickChatChannel(rows({"190", "191"})), -1) << "exactly 190 is full";
  // Counts that do not read as numbers are passed over rather than taken as zero, which would have
  // chosen row 0. A plain JSON number is accepted as well as text, so row 2 is the answer.
  EXPECT_EQ(NetworkBEManager::PickChatChannel(rows({"x", "-", 5})), 2);
  EXPECT_EQ(NetworkBEManager::PickChatChannel(Json::array()), -1);
}

TEST(BackendRules, OnlyPostsWithNothingToGrantAreTaken) {
  // Values here carry their type as the key, "S" around a text and "L" around a list, and the rule
  // has to look inside that wrapper.
  const Json tag{{"S", "2024-01-01T00:00:00.000Z"}};
  EXPECT_TRUE(NetworkBEManager::CanGrantPost(Json{{"inDate", tag}, {"title", {{"S", "hi"}}}}));
  // An items list that is present but empty still counts as nothing to grant; one entry in it, as
  // in the next case, is enough to refuse the post.
  EXPECT_TRUE(NetworkBEManager::CanGrantPost(Json{{"inDate", tag}, {"items", {{"L", Json::array()}}}}));
  EXPECT_FALSE(NetworkBEManager::CanGrantPost(Json{{"inDate", tag}, {"items", {{"L", Json::array({{{"S", "dia"}}})}}}}));
  // A post without an inDate is refused even though it holds no items, and so is a value that is
  // not an object at all.
  EXPECT_FALSE(NetworkBEManager::CanGrantPost(Json{{"title", {{"S", "no key"}}}}));
  EXPECT_FALSE(NetworkBEManager::CanGrantPost(Json::array()));
}

TEST(BackendRules, AnalyticsParameters) {
  // The parameter set has a fixed width of 12 keys, counted from card1. Ten ids fill card1 to
  // card10 and the last two are padded with 0.
  const Json p = NetworkAnalytics::EquipCardParameters({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  ASSERT_EQ(p.size(), 12u);
  EXPECT_EQ(p["card1"], 1);
  EXPECT_EQ(p["card10"], 10);
  EXPECT_EQ(p["card11"], 0);
  EXPECT_EQ(p["card12"], 0);
  // Thirteen ids are cut to the same 12 keys instead of adding a card13.
  EXPECT_EQ(NetworkAnalytics::EquipCardParameters(std::vector<int64_t>(13, 7)).size(), 12u);
  EXPECT_EQ(NetworkAnalytics::ElapseSecond(95.7), 95);
  EXPECT_EQ(NetworkAnalytics::ElapseSecond(0.99), 0);
  // The fraction is cut off toward zero, so -1.5 gives -1; rounding down would give -2.
  EXPECT_EQ(NetworkAnalytics::ElapseSecond(-1.5), -1);
}

TEST(BackendRules, RecordTextMasksThePassword) {
  LoginPacket p = be_test::Rec("player", "secret-pass");
  const std::string text = ToString(p);
  EXPECT_EQ(text.find("secret-pass"), std::string::npos);
  // Checking for the mask as well as for the missing password means that a text which simply left
  // the field out would fail too.
  EXPECT_NE(text.find("Password : ****"), std::string::npos);
  EXPECT_NE(text.find("Id : player"), std::string::npos);
}

TEST(BackendRules, OnlyKnownChartNames) {
  EXPECT_TRUE(KnownChartName("CardMetaKor"));
  EXPECT_TRUE(KnownChartName("PatchData"));
  // The match is exact: wrong case, a trailing space and the empty name all fail, as do names
  // holding a path or the comma that separates fields in the stored patch list.
  for (const char* bad : {"../etc/passwd", "CardMeta,Kor", "cardmetakor", "", "CardMetaKor "})
    EXPECT_FALSE(KnownChartName(bad)) << bad;
}

class RankSumTest : public fw_test::FrameworkTest {};

TEST_F(RankSumTest, SumsByTitle) {
  InstallBackendManagers();
  FacadeManager::GlobalObjects();
  // The sums by race need the character chart, so it is loaded before any rows are built.
  LoadChartFolder(*FacadeManager::Meta, fw_test::ContentDir() / "charts", StrMeta::GetLang());
  std::vector<NetworkBE::CharacterDB> rows;
  std::vector<int64_t> runners, demons;
  // Ids are picked from the chart by race instead of being written out, so the case does not
  // depend on particular character numbers.
  for (const auto& c : FacadeManager::Meta->Character->Characters()) {
    if (c.races == RacesType::Runner) runners.push_back(c.num);
    if (c.races == RacesType::Demon) demons.push_back(c.num);
  }
  ASSERT_GE(runners.size(), 2u);
  ASSERT_GE(demons.size(), 1u);
  // Two Runners score 120 + 80 = 200 and one Demon 300, so the three totals differ (500, 200, 300)
  // and a mixed-up filter cannot pass.
  for (auto [id, score] : {std::pair{runners[0], 120}, {runners[1], 80}, {demons[0], 300}}) {
    NetworkBE::CharacterDB r;
    r.CharacterId = id;
    r.Score = score;
    rows.push_back(r);
  }
  auto& be = *FacadeManager::NetBE.Get();
  EXPECT_EQ(be.SumCharacterScore("Total_All", rows), 500);
  EXPECT_EQ(be.SumCharacterScore("Total_Runner", rows), 200);
  EXPECT_EQ(be.SumCharacterScore("Total_Demon", rows), 300);
  // A title outside the known ones sums to 0, and so does the bare prefix "Total" with no group
  // after it.
  EXPECT_EQ(be.SumCharacterScore("Season_All", rows), 0);
  EXPECT_EQ(be.SumCharacterScore("Total", rows), 0);
}

TEST_F(RankSumTest, PatchListRefusesSeparatorsAndDropsUnknownCharts) {
  std::vector<PatchData> list(1);
  list[0].chartName = "Card,Meta";
  // The list is stored as comma-separated text, so a comma inside a name would shift every later
  // field of its row; the save is refused as a whole.
  EXPECT_FALSE(NetworkBEManager::SavePatchData(list));
  list[0].chartName = "ConfigMeta";
  list[0].fileId = "abc";
  ASSERT_TRUE(NetworkBEManager::SavePatchData(list));
  auto back = NetworkBEManager::LoadPatchData();
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].fileId, "abc");
  // The file is overwritten by hand to get past the check made on saving. Loading must judge each
  // row by itself: the unknown chart is dropped and the ShopMeta row after it is kept.
  FileManager::WriteToFile(FileManager::GetSavePath("patchdata.csv"),
                           "num,chartName,fileId,versionCode,size\n0,../../x,1,0,0\n1,ShopMeta,2,0,0");
  back = NetworkBEManager::LoadPatchData();
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].chartName, "ShopMeta");
}

}  // namespace
