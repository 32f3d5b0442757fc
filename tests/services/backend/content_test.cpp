// Charts, server values, notices, chat, posts, ranking and analytics against a real
// skylatch-backend, with the admin commands that feed them.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/backend/analytics_client.h"
#include "platform/backend/client.h"
#include "platform/backend/time_format.h"
#include "services/backend/sqlite_store.h"
#include "tests/services/backend/backend_process.h"

namespace {

using backend::Client;
using backend::Json;
using backend::Result;
using backend_test::Await;

// Drives the client's content calls against one skylatch-backend that ServerSuite starts for the
// whole suite, using admin commands to create what the client should then see. Calls go through
// Await, which polls until the completion has run, or use the client's synchronous forms.
// Accounts, charts, notices and posts stay on that server from one test to the next, so each test
// signs up under its own ids, and a test that counts rows depends on no other test adding rows of
// that sort.
class ContentTest : public backend_test::ServerSuite {
 protected:
  // Keys each listed row by its chart name, so a test can look a chart up without relying on list
  // order. The rows are copied out because the Result they come from ends with this function.
  static std::map<std::string, Json> ChartList(Client& c) {
    std::map<std::string, Json> out;
    const Result r = Await(c, [&](auto d) { c.GetChartList(d); });
    for (const auto& row : r.FlatRows())
      out[row["chartName"].get<std::string>()] = row;
    return out;
  }
};

// The file name becomes the chart name. An existing file is overwritten, which is how a test
// changes a chart, and the temporary stream closes at the end of its statement, so the text is on
// disk before an admin command reads it.
void WriteChart(const std::filesystem::path& dir, const std::string& name, const Json& rows) {
  std::filesystem::create_directories(dir);
  std::ofstream(dir / (name + ".json")) << Json{{"rows", rows}}.dump();
}

TEST_F(ContentTest, PublishedChartsListAndDownload) {
  const auto dir = server_->Dir() / "charts";
  // The Korean name checks that text outside ASCII survives publishing, download and the local
  // copy unchanged.
  const Json cards = Json::array({Json{{"id", "10100101"}, {"name", "Fire Imp"}, {"grade", "Rare"}},
                                  Json{{"id", "10100102"}, {"name", "불꽃"}, {"grade", "Epic"}}});
  WriteChart(dir, "CardMeta", cards);
  WriteChart(dir, "Config", Json::array({Json{{"key", "CHARACTER_DECK_MAX"}, {"value", "3"}}}));
  std::string out;
  ASSERT_EQ(server_->Admin({"publish-charts", dir.string()}, &out), 0) << out;

  auto c = SignedIn("charts");
  auto list = ChartList(*c);
  // PatchData was never written to the folder; the server adds it to the list itself.
  ASSERT_TRUE(list.count("CardMeta") && list.count("Config") && list.count("PatchData"));
  for (const auto& [name, row] : list) {
    const std::string id = row["selectedChartFileId"];
    EXPECT_NE(id, "0");
    EXPECT_NE(id, "True");
    EXPECT_FALSE(id.empty());
  }

  const std::string card_id = list["CardMeta"]["selectedChartFileId"];
  ASSERT_TRUE(Await(*c, [&](auto d) { c->DownloadChart(card_id, "CardMeta", d); }).IsSuccess());
  const Json kept = Json::parse(c->LoadLocalChartText("CardMeta"));
  EXPECT_EQ(kept["rows"], cards);
  EXPECT_EQ(c->LoadLocalChartText("Config"), "") << "nothing kept before a download";

  // The patch list names every other chart with its file id, version and size, all as text.
  const std::string patch_id = list["PatchData"]["selectedChartFileId"];
  const Result patch = Await(*c, [&](auto d) { c->GetChartContents(patch_id, d); });
  // Two rows: CardMeta and Config, without PatchData itself. Another chart published earlier on
  // this shared server would raise the count.
  ASSERT_EQ(patch.FlatRows().size(), 2u);
  for (const auto& row : patch.FlatRows()) {
    const std::string name = row["chartName"];
    EXPECT_EQ(row["fileId"], list[name]["selectedChartFileId"]);
    EXPECT_EQ(row["versionCode"], "1");
    EXPECT_TRUE(row["size"].is_string());
  }

  // Publishing the same content keeps the file id; changed content gets a new one.
  WriteChart(dir, "Config", Json::array({Json{{"key", "CHARACTER_DECK_MAX"}, {"value", "4"}}}));
  // The whole folder is published again, but only Config differs, so CardMeta must keep the id
  // seen in the first list.
  ASSERT_EQ(server_->Admin({"publish-charts", dir.string()}), 0);
  auto relisted = ChartList(*c);
  EXPECT_EQ(relisted["CardMeta"]["selectedChartFileId"], card_id);
  EXPECT_NE(relisted["Config"]["selectedChartFileId"], list["Config"]["selectedChartFileId"]);
  // The chart list gives the version as a number, while the patch list gives it as text. Config
  // was version 1 and its one content change makes it 2.
  EXPECT_EQ(relisted["Config"]["version"], 2);

  // A chart name that could leave the chart folder is refused before any request.
  const Result bad = Await(*c, [&](auto d) { c->DownloadChart(card_id, "../escape", d); });
  EXPECT_EQ(bad.ErrorCode(), "BadParameter");
  EXPECT_EQ(Await(*c, [&](auto d) { c->GetChartContents("0", d); }).StatusCode(), "404");
}

TEST_F(ContentTest, ChartWithNonTextCellIsRefused) {
  const auto dir = server_->Dir() / "bad-charts";
  // The id is the number 5, not the text "5"; that one cell must make the publish command fail and
  // keep the chart off the list.
  WriteChart(dir, "Broken", Json::array({Json{{"id", 5}}}));
  EXPECT_NE(server_->Admin({"publish-charts", dir.string()}), 0);
  auto c = SignedIn("bad-charts");
  EXPECT_EQ(ChartList(*c).count("Broken"), 0u);
}

TEST_F(ContentTest, ServerTimeStatusAndVersion) {
  auto c = SignedIn("server");
  const Result t = Await(*c, [&](auto d) { c->GetServerTime(d); });
  ASSERT_TRUE(t.IsSuccess());
  const auto parsed = backend::ParseUtc(t.ReturnValue()["utcTime"].get<std::string>());
  ASSERT_TRUE(parsed.has_value()) << t.ReturnValue().dump();
  // The absolute difference allows the server's clock to read up to a minute ahead or behind. The
  // optional is asserted first because reading an empty one is undefined.
  EXPECT_LT(std::chrono::abs(*parsed - std::chrono::system_clock::now()), std::chrono::seconds(60));

  ASSERT_EQ(server_->Admin({"set-status", "2"}), 0);
  ASSERT_EQ(server_->Admin({"set-version", "1.2.3", "2"}), 0);
  EXPECT_EQ(Await(*c, [&](auto d) { c->GetServerStatus(d); }).ReturnValue()["serverStatus"], "2");
  const Result v = Await(*c, [&](auto d) { c->GetLatestVersion(d); });
  EXPECT_EQ(v.ReturnValue()["version"], "1.2.3");
  EXPECT_EQ(v.ReturnValue()["type"], "2");
  // Puts the status back, since later tests talk to the same server.
  ASSERT_EQ(server_->Admin({"set-status", "0"}), 0);
}

TEST_F(ContentTest, NoticesAreTheLatestTenNewestFirst) {
  // Two more than the list returns: with ten kept, index 0 is notice 12 and index 9 is notice 3,
  // so 1 and 2 fall off.
  for (int i = 1; i <= 12; ++i)
    ASSERT_EQ(server_->Admin({"add-notice", "Notice " + std::to_string(i), "body", "ops"}), 0);
  auto c = SignedIn("notices");
  const Result r = Await(*c, [&](auto d) { c->GetNoticeList(10, d); });
  ASSERT_EQ(r.FlatRows().size(), 10u);
  EXPECT_EQ(r.FlatRows()[0]["title"], "Notice 12");
  EXPECT_EQ(r.FlatRows()[9]["title"], "Notice 3");
  for (const char* field : {"content", "postingDate", "imageKey", "inDate", "uuid", "linkUrl",
                            "isPublic", "linkButtonName", "author", "title"})
    EXPECT_TRUE(r.FlatRows()[0][field].is_string()) << field;
  // Asking for more than ten is refused, not cut down to ten.
  EXPECT_EQ(Await(*c, [&](auto d) { c->GetNoticeList(11, d); }).StatusCode(), "400");
}

TEST_F(ContentTest, ChatBroadcastsArriveThroughPoll) {
  auto c = SignedIn("chat");
  // Sent before the client joins, so it must not turn up among the notifications collected below.
  ASSERT_EQ(server_->Admin({"broadcast", "old", "before joining"}), 0);
  const Result channels = Await(*c, [&](auto d) { c->GetChatChannels("Public", d); });
  ASSERT_TRUE(channels.HasRows());
  const Json ch = channels.FlatRows()[0];
  ASSERT_TRUE(c->JoinChannel("Public", ch["inDate"], ch["serverAddress"], 50000).IsSuccess());
  const Result after = Await(*c, [&](auto d) { c->GetChatChannels("Public", d); });
  EXPECT_EQ(after.FlatRows()[0]["joinedUserCount"], "1");

  std::vector<std::pair<std::string, std::string>> got;
  c->SetChatNotificationHandler(
      [&](const std::string& s, const std::string& m) { got.emplace_back(s, m); });
  ASSERT_EQ(server_->Admin({"broadcast", "Server", "maintenance at 10"}), 0);
  // Asks for new chat messages; the handler then runs from the Poll calls that PollUntil makes.
  c->PollChat();
  ASSERT_TRUE(backend_test::PollUntil(*c, [&] { return !got.empty(); }));
  ASSERT_EQ(got.size(), 1u) << "only what was sent after joining";
  EXPECT_EQ(got[0].first, "Server");
  EXPECT_EQ(got[0].second, "maintenance at 10");

  got.clear();
  c->PollChat();
  // Gives the second chat request time to be answered, so that the Poll after it would deliver a
  // repeated message. Without the wait, an empty list would prove little.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  c->Poll();
  EXPECT_TRUE(got.empty()) << "a notification is delivered once";
}

TEST_F(ContentTest, AdminPostsAreReceivedOnce) {
  for (const char* t : {"first", "second", "third"}) ASSERT_EQ(server_->Admin({"add-post", t, "gift"}), 0);
  // The account is made after the posts were added and still gets all three. They are listed
  // oldest first, so the last entry is "third".
  auto c = SignedIn("posts");
  const Result list = Await(*c, [&](auto d) { c->GetPostList(d); });
  const Json& admin = list.ReturnValue()["fromAdmin"];
  ASSERT_EQ(admin.size(), 3u);
  const std::string last = admin.back()["inDate"]["S"];
  EXPECT_EQ(admin.back()["title"]["S"], "third");

  EXPECT_EQ(Await(*c, [&](auto d) { c->ReceiveAdminPost(last, d); }).StatusCode(), "200");
  // A post can be received once per account: the second try finds nothing, and two of the three
  // remain.
  EXPECT_EQ(Await(*c, [&](auto d) { c->ReceiveAdminPost(last, d); }).StatusCode(), "404");
  EXPECT_EQ(Await(*c, [&](auto d) { c->GetPostList(d); }).ReturnValue()["fromAdmin"].size(), 2u);
  // Another account still has all three.
  auto other = SignedIn("posts-other");
  EXPECT_EQ(Await(*other, [&](auto d) { other->GetPostList(d); }).ReturnValue()["fromAdmin"].size(),
            3u);
}

TEST_F(ContentTest, RankTablesOrderByScore) {
  auto probe = SignedIn("rank-probe");
  const Result tables = Await(*probe, [&](auto d) { probe->GetRankTableList(d); });
  ASSERT_EQ(tables.FlatRows().size(), 3u);
  std::string uuid;
  for (const auto& t : tables.FlatRows()) {
    EXPECT_EQ(t["table"], "UserRank");
    if (t["title"] == "Total_All") uuid = t["uuid"];
  }
  ASSERT_FALSE(uuid.empty());

  std::vector<std::unique_ptr<Client>> players;
  // The scores are neither rising nor falling in this order, so a list that merely followed
  // insertion order, forwards or backwards, would fail.
  for (auto [name, score] : {std::pair{"rank-a", 120}, std::pair{"rank-b", 500}, std::pair{"rank-c", 300}}) {
    auto c = SignedIn(name);
    ASSERT_EQ(Await(*c, [&](auto d) { c->CreateNickname(name, d); }).StatusCode(), "200");
    const Json row{{"ClassType", "bronze"}, {"Score", 0}, {"RankType", "Total_All"}};
    const Result ins = c->InsertSync("UserRank", row);
    ASSERT_EQ(ins.StatusCode(), "201");
    // The row starts with score 0 and gets its real score here, addressed by the inDate that the
    // insert returned.
    const Result up = c->UpdateUserScore(uuid, "UserRank", ins.InDate(),
                                         Json{{"Score", score}, {"ClassType", "bronze"}});
    ASSERT_TRUE(up.IsSuccess()) << up.ToString();
    players.push_back(std::move(c));
  }
  const Result list = probe->GetRankList(uuid, 10, 0);
  ASSERT_EQ(list.FlatRows().size(), 3u);
  const char* order[] = {"rank-b", "rank-c", "rank-a"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(list.FlatRows()[i]["nickname"], order[i]);
    EXPECT_EQ(list.FlatRows()[i]["rank"], i + 1);
  }
  EXPECT_EQ(list.FlatRows()[0]["score"], 500);
  const Result mine = players[2]->GetMyRank(uuid);
  ASSERT_TRUE(mine.HasRows());
  // players[2] is rank-c: its 300 stands behind only the 500 of rank-b, and ranks count from 1.
  EXPECT_EQ(mine.FlatRows()[0]["rank"], 2);
  // The probe account never inserted a score row, so it has no rank, and the request returns no
  // rows.
  EXPECT_FALSE(probe->GetMyRank(uuid).HasRows());
  // A score must be a whole number within 32 bits.
  EXPECT_EQ(players[0]->UpdateUserScore(uuid, "UserRank", "x", Json{{"Score", "many"}}).StatusCode(),
            "400");
}

TEST_F(ContentTest, AnalyticsEventsAreStoredOnceAvailable) {
  auto c = SignedIn("analytics");
  backend::AnalyticsClient analytics(*c);
  EXPECT_FALSE(analytics.LogEvent("before_init")) << "dropped until the check has answered";
  analytics.Init();
  // The availability check also completes through Poll, so the client has to be polled before
  // events are accepted.
  ASSERT_TRUE(backend_test::PollUntil(*c, [&] { return analytics.CheckDone(); }));
  ASSERT_TRUE(analytics.IsAvailable());
  EXPECT_TRUE(analytics.LogEvent("MatchingCharacter", "racesType", std::string("Runner")));
  EXPECT_TRUE(analytics.LogEvent("EndGameTimer", "elapseSecond", int32_t{95}));
  // Events are fire-and-forget; wait until the worker has sent them.
  c->GetServerTime(nullptr);
  Await(*c, [&](auto d) { c->GetServerTime(d); });

  // Reads the server's database file directly while the server is still running, so the counts
  // show what was stored and not merely what LogEvent accepted. The event refused before Init must
  // be absent, not sent late.
  backend_server::SqliteStore store(server_->Database().string());
  EXPECT_EQ(store.EventCount("MatchingCharacter"), 1);
  EXPECT_EQ(store.EventCount("EndGameTimer"), 1);
  EXPECT_EQ(store.EventCount("before_init"), 0);
}

}  // namespace
