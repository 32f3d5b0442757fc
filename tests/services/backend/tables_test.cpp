// Per-user tables against a real skylatch-backend: ownership, text that looks like SQL,
// transactions and record round trips.
#include <gtest/gtest.h>

#include "platform/backend/client.h"
#include "tests/services/backend/backend_process.h"

namespace {

using backend::Client;
using backend::Json;
using backend::Result;
using backend_test::Await;

// Every request here is asynchronous: the lambda passes the completion callback d to the client,
// and Await gives back the Result, so a test reads as plain sequential code.
class TablesTest : public backend_test::ServerSuite {
 protected:
  Result Select(Client& c, const std::string& table, const Json& where) {
    return Await(c, [&](auto d) { c.GetMyData(table, where, 100, d); });
  }
};

TEST_F(TablesTest, AnAccountNeverReachesAnotherAccountsRows) {
  auto a = SignedIn("owner-a");
  auto b = SignedIn("owner-b");
  // The account's own inDate is the key that its rows carry as owner_inDate; the check on B's
  // planted row below relies on the same link.
  const std::string a_key = a->UserInDate();
  const Result ins = Await(*a, [&](auto d) { a->Insert("UserInfo", Json{{"Gold", 100}}, d); });
  ASSERT_EQ(ins.StatusCode(), "201");
  const std::string a_row = ins.InDate();

  // Reading with A's owner key or A's row key gives B nothing.
  EXPECT_FALSE(Select(*b, "UserInfo", Json{{"owner_inDate", a_key}}).HasRows());
  EXPECT_FALSE(Select(*b, "UserInfo", Json{{"inDate", a_row}}).HasRows());
  // The synchronous read is a separate entry point of the client, so the owner check is repeated
  // through it.
  EXPECT_FALSE(b->GetMyDataSync("UserInfo", Json{{"owner_inDate", a_key}}, {}, 10).HasRows());

  // Changing with A's keys finds no row.
  EXPECT_EQ(Await(*b, [&](auto d) {
              b->Update("UserInfo", Json{{"owner_inDate", a_key}}, Json{{"Gold", 0}}, d);
            }).StatusCode(),
            "404");
  // Naming the row itself gives the same 404 as naming its owner, so the answer does not tell B
  // that the row exists.
  EXPECT_EQ(Await(*b, [&](auto d) {
              b->Update("UserInfo", Json{{"inDate", a_row}}, Json{{"Gold", 0}}, d);
            }).StatusCode(),
            "404");

  // An owner key sent inside a row is replaced by the writer's own.
  const Result planted = Await(*b, [&](auto d) {
    b->Insert("UserInfo", Json{{"owner_inDate", a_key}, {"inDate", a_row}, {"Gold", 1}}, d);
  });
  ASSERT_EQ(planted.StatusCode(), "201");
  // The sent inDate is not taken over either: a row stored under A's key would make the two rows
  // indistinguishable by key.
  EXPECT_NE(planted.InDate(), a_row);
  // An empty filter asks for everything B may see. Exactly one row, the planted one under B's own
  // key, shows that A's row does not come along.
  const Result mine = Select(*b, "UserInfo", Json::object());
  ASSERT_EQ(mine.FlatRows().size(), 1u);
  EXPECT_EQ(mine.FlatRows()[0]["owner_inDate"], b->UserInDate());

  // A rank score cannot be written through A's row either.
  const Result tables = Await(*b, [&](auto d) { b->GetRankTableList(d); });
  // The uuid is taken from the service's own list, so the refusal below is not about an unknown
  // uuid.
  const std::string uuid = tables.FlatRows()[0]["uuid"];
  EXPECT_EQ(b->UpdateUserScore(uuid, "UserRank", a_row, Json{{"Score", 999}}).StatusCode(), "404");

  const Result a_rows = Select(*a, "UserInfo", Json{{"owner_inDate", a_key}});
  ASSERT_EQ(a_rows.FlatRows().size(), 1u);
  // Gold is still 100: neither the updates to 0 nor the planted row with 1 touched A's data.
  EXPECT_EQ(a_rows.FlatRows()[0]["Gold"], 100);
}

TEST_F(TablesTest, TextThatLooksLikeSqlIsStoredAsText) {
  // Pasted into a statement, the quote and bracket would close a string literal and the rest would
  // run as a second statement, with the tail commented out.
  const std::string sql = "x'); DROP TABLE rows; --";
  auto c = std::make_unique<Client>();
  ASSERT_TRUE(c->Initialize(server_->ClientSettingsFor("sql")));
  ASSERT_EQ(Await(*c, [&](auto d) { c->CustomSignUp(sql, sql, d); }).StatusCode(), "201");
  ASSERT_EQ(Await(*c, [&](auto d) { c->CustomLogin(sql, sql, d); }).StatusCode(), "200");
  ASSERT_EQ(Await(*c, [&](auto d) { c->CreateNickname("a' OR '1'='1", d); }).StatusCode(), "200");

  // The text serves as a column name as well as a value, and the read below uses it as a filter
  // key, so names and values are both covered.
  const Json row{{sql, sql}, {"Name", "\" OR 1=1 --"}, {"Nested", Json{{"k", "'; DELETE FROM accounts;"}}}};
  ASSERT_EQ(Await(*c, [&](auto d) { c->Insert("CharacterInfo", row, d); }).StatusCode(), "201");
  const Result back = Select(*c, "CharacterInfo", Json{{sql, sql}});
  ASSERT_EQ(back.FlatRows().size(), 1u);
  EXPECT_EQ(back.FlatRows()[0][sql], sql);
  EXPECT_EQ(back.FlatRows()[0]["Nested"], row["Nested"]);
  // A table name gets no such tolerance: one that is not known is refused with 400 instead of
  // being treated as text.
  EXPECT_EQ(Select(*c, "CharacterInfo; DROP TABLE rows", Json::object()).StatusCode(), "400");

  const Result info = Await(*c, [&](auto d) { c->GetUserInfo(d); });
  EXPECT_EQ(info.ReturnValue()["row"]["nickname"], "a' OR '1'='1");
  // Everyone else's data is still there and still works.
  auto other = SignedIn("after-sql");
  // A new sign-in and insert work only if the accounts and rows tables survived the texts above.
  EXPECT_EQ(Await(*other, [&](auto d) { other->Insert("UserInfo", Json{{"ok", true}}, d); })
                .StatusCode(),
            "201");
}

TEST_F(TablesTest, TransactionIsAllOrNothing) {
  auto c = SignedIn("tx");
  // CharacterId counts up from 100, so batch(10) holds 100 to 109 and each row can be told apart
  // when read back.
  auto batch = [](int n) {
    std::vector<backend::TableInsert> rows;
    for (int i = 0; i < n; ++i) rows.push_back({"CharacterInfo", Json{{"CharacterId", 100 + i}}});
    return rows;
  };
  struct Case {
    const char* what;
    std::function<void(std::vector<backend::TableInsert>&)> spoil;
  };
  // Each case spoils one row of an otherwise valid batch at index 6, 9 or 3. Valid rows stand
  // before it, so a service that wrote row by row would leave some for the Select to find.
  const Case bad[] = {
      {"row not an object", [](auto& r) { r[6].row = Json::array({1, 2}); }},
      {"unknown table", [](auto& r) { r[9].table = "Accounts"; }},
      {"row too deep", [](auto& r) {
         Json deep = 1;
         // Wraps the number in 40 nested arrays, which the row object then encloses once more.
         for (int i = 0; i < 40; ++i) deep = Json::array({deep});
         r[3].row = Json{{"deep", deep}};
       }},
  };
  for (const auto& k : bad) {
    auto rows = batch(10);
    k.spoil(rows);
    const Result r = Await(*c, [&](auto d) { c->TransactionInsert(rows, d); });
    EXPECT_EQ(r.StatusCode(), "400") << k.what;
    EXPECT_FALSE(Select(*c, "CharacterInfo", Json::object()).HasRows()) << k.what;
  }
  // Eleven valid rows are refused while ten are accepted just below, so the batch size alone
  // decides here.
  EXPECT_EQ(Await(*c, [&](auto d) { c->TransactionInsert(batch(11), d); }).StatusCode(), "400");

  // The count of 10 also depends on the refused batches having left nothing behind, since all of
  // them went to the same account and table.
  ASSERT_EQ(Await(*c, [&](auto d) { c->TransactionInsert(batch(10), d); }).StatusCode(), "201");
  const Result all = Select(*c, "CharacterInfo", Json::object());
  ASSERT_EQ(all.FlatRows().size(), 10u);
  // First 100 and last 109: the rows come back in the order they were inserted.
  EXPECT_EQ(all.FlatRows()[0]["CharacterId"], 100);
  EXPECT_EQ(all.FlatRows()[9]["CharacterId"], 109);
}

TEST_F(TablesTest, WrittenRecordReadsBackEqual) {
  auto c = SignedIn("record");
  Json user = Json::object();
  user["SelectCharacter"] = 10200101;
  // 9007199254740993 is 2^53 + 1, which a double cannot hold; a trip through floating point would
  // return 9007199254740992 and fail the comparison.
  user["Level"] = Json{{"Level", 1}, {"Exp", 9007199254740993LL}};
  user["Cards"] = Json::array({Json{{"CardId", 1}, {"Level", Json{{"Level", 9}, {"Exp", 1}}}}});
  user["CheckFlag"] = Json{{"TutorialRunner", true}, {"TutorialDemon", false}};
  // Empty strings, empty arrays and zeros must come back as they are, neither dropped nor turned
  // into null.
  user["DailyGoods"] = Json{{"checkTime", ""}, {"myShopDailyGoodsList", Json::array()}};
  user["Inventory"] = Json{{"Gold", 0}, {"Rewards", Json::array()}, {"useFreeDia", 0}};
  user["Note"] = "한글 텍스트";
  user["lastLogin"] = "2021-03-04T05:06:07Z";
  ASSERT_EQ(Await(*c, [&](auto d) { c->Insert("UserInfo", user, d); }).StatusCode(), "201");

  // The local copy is changed first, so user stays the expected record. Only Inventory is sent;
  // the other columns must survive the update.
  user["Inventory"]["Gold"] = 250;
  const Json where{{"owner_inDate", c->UserInDate()}};
  const Result up = Await(*c, [&](auto d) {
    c->Update("UserInfo", where, Json{{"Inventory", user["Inventory"]}}, d);
  });
  ASSERT_EQ(up.StatusCode(), "200");
  EXPECT_FALSE(up.InDate().empty());

  const Result r = Select(*c, "UserInfo", where);
  ASSERT_EQ(r.FlatRows().size(), 1u);
  Json got = r.FlatRows()[0];
  EXPECT_EQ(got["inDate"], up.InDate());
  // The service adds these three columns to what was written; without removing them the
  // whole-record comparison could not hold.
  for (const char* service_column : {"inDate", "owner_inDate", "updatedAt"}) got.erase(service_column);
  EXPECT_EQ(got, user) << got.dump();

  // Only the asked-for columns come back from a column read.
  const Result cols = c->GetMyDataSync("UserInfo", where, {"SelectCharacter"}, 1);
  ASSERT_TRUE(cols.HasRows());
  EXPECT_EQ(cols.FlatRows()[0]["SelectCharacter"], 10200101);
  EXPECT_FALSE(cols.FlatRows()[0].contains("Cards"));
}

}  // namespace
