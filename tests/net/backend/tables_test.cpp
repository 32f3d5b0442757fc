// The account's rows: a new account's defaults, loading an existing or half-made one, batches
// of inserts, and the account model's writes through the manager.
#include "tests/net/backend/backend_client_fixture.h"

namespace {

using backend::Json;
using be_test::BackendClientTest;

class TablesTest : public BackendClientTest {};

TEST_F(TablesTest, NewAccountGetsDefaultRowsAndAnExistingOneLoadsThem) {
  auto& be = Start();
  const LoginPacket record = SignIn("tables-new");
  ASSERT_TRUE(CreateUserDB(record));

  AccountData& account = DataFacade::Account();
  EXPECT_EQ(account.user().SelectCharacter, 10200101);
  const auto* cards = FacadeManager::Meta->Card.get();
  ASSERT_FALSE(account.user().Cards.empty());
  // Starting levels depend on the grade of the card. A grade missing from this table is not
  // checked for its level, only for its experience.
  std::map<GradeType, int> expected{{GradeType::Common, 1}, {GradeType::Rare, 3}, {GradeType::Epic, 6},
                                    {GradeType::Legendary, 9}};
  for (const CardDB& c : account.user().Cards) {
    // Each card handed out must exist in the chart and be marked there as a default one.
    const CardData* row = cards->Get(c.CardId);
    ASSERT_NE(row, nullptr) << c.CardId;
    EXPECT_EQ(row->used, UsedState::DEFAULT);
    if (expected.count(row->grade)) {
      EXPECT_EQ(c.Level.Level, expected[row->grade]) << c.CardId;
    }
    EXPECT_EQ(c.Level.Exp, 1);
  }
  // The chart sets the number of characters; the loaded model and the stored rows must both agree
  // with it, one row for each character.
  const int characterCount = FacadeManager::Meta->Character->GetAllCharacterCount();
  EXPECT_EQ(static_cast<int>(account.characters.size()), characterCount);
  EXPECT_EQ(static_cast<int>(Rows("CharacterInfo").size()), characterCount);
  ASSERT_EQ(Rows("UserInfo").size(), 1u);
  EXPECT_TRUE(Rows("UserInfo")[0].contains("lastLogin"));
  // Level queries now read the loaded account.
  EXPECT_NE(FacadeManager::Meta->Card->GetMyLevelCard(account.user().Cards[0].CardId), nullptr);

  // Loading again finds the rows and writes nothing new.
  account.Set(static_cast<const UserDB*>(nullptr), nullptr);
  // The model was emptied just above, so the characters counted next can only come from this load.
  // Unchanged row counts on the service show that the defaults were not inserted a second time.
  ASSERT_TRUE(CreateUserDB(record));
  EXPECT_EQ(static_cast<int>(account.characters.size()), characterCount);
  EXPECT_EQ(static_cast<int>(Rows("CharacterInfo").size()), characterCount);
  EXPECT_EQ(Rows("UserInfo").size(), 1u);
  (void)be;
}

TEST_F(TablesTest, HalfCreatedAccountIsCompletedOnLoad) {
  auto& be = Start();
  const LoginPacket record = SignIn("tables-half");
  // A sign-up that stopped after the user row and one character row.
  const auto defaults = be.GetDefaultCharacterDBList();
  // With at least two defaults, storing only the first leaves something for the load to complete.
  ASSERT_GE(defaults.size(), 2u);
  std::optional<bool> ok;
  ordered_json user;
  to_json(user, be.GetDefaultUserDB());
  ordered_json first;
  to_json(first, defaults[0]);
  // The record converts to ordered_json while the insert takes backend::Json, so it goes through
  // text from one type to the other.
  be.TrasactionInsert(Page(), "UserInfo", {Json::parse(user.dump())}, 0, [&](bool b) { ok = b; });
  // The && reads *ok only after the wait has succeeded; on a timeout the optional is still empty.
  ASSERT_TRUE(Until([&] { return ok.has_value(); }) && *ok);
  // Without this reset the next wait would end at once on the answer to the user row.
  ok.reset();
  be.TrasactionInsert(Page(), "CharacterInfo", {Json::parse(first.dump())}, 0, [&](bool b) { ok = b; });
  ASSERT_TRUE(Until([&] { return ok.has_value(); }) && *ok);

  ASSERT_TRUE(CreateUserDB(record));
  // The model must hold the full set, the stored character together with those just added. The row
  // count below then shows that the service holds the same number.
  EXPECT_EQ(DataFacade::Account().characters.size(), defaults.size());
  const Json rows = Rows("CharacterInfo");
  EXPECT_EQ(rows.size(), defaults.size()) << "the row already there is not written twice";
}

TEST_F(TablesTest, InsertsGoOutInBatchesOfTen) {
  auto& be = Start();
  SignIn("tables-batch");
  // The service takes at most 10 inserts per transaction: 25 rows must go as 10, 10 and 5.
  for (size_t count : {0u, 10u, 11u, 25u}) {
    std::vector<Json> rows;
    // Ids start at 1000 times the count, such as 11000 to 11010 for 11 rows, so no two rounds
    // share an id.
    for (size_t i = 0; i < count; ++i) rows.push_back(Json{{"CharacterId", static_cast<int64_t>(1000 * count + i)}});
    int calls = 0;
    bool result = false;
    be.TrasactionInsert(Page(), "CharacterInfo", rows, 0, [&](bool b) {
      ++calls;
      result = b;
    });
    // Zero rows must answer as well, and with success, or a caller with nothing to insert would
    // wait forever.
    ASSERT_TRUE(Until([&] { return calls > 0; })) << count;
    // A few more frames give a second callback time to arrive: 25 rows make three transactions but
    // must report once.
    Step(5);
    EXPECT_EQ(calls, 1) << count;
    EXPECT_TRUE(result) << count;
  }
  // 0 + 10 + 11 + 25 = 46. The case signs in without creating the user data, so no default
  // characters are added to the count.
  EXPECT_EQ(Rows("CharacterInfo").size(), 46u);
}

TEST_F(TablesTest, AccountModelWritesReachTheServiceAndCharacterWritesAnswer) {
  auto& be = Start();
  const LoginPacket record = SignIn("tables-write");
  ASSERT_TRUE(CreateUserDB(record));
  AccountData& account = DataFacade::Account();
  const int64_t before = account.user().Inventory.GetCoin();
  std::optional<bool> added;
  account.AddCoin(250, [&](bool b) { added = b; });
  ASSERT_TRUE(Until([&] { return added.has_value(); }));
  EXPECT_TRUE(*added);
  // The amount is checked in the row on the service, since the model alone would not show that the
  // write arrived.
  const Json row = Rows("UserInfo")[0];
  UserDB stored;
  from_json(ordered_json::parse(row.dump()), stored);
  EXPECT_EQ(stored.Inventory.GetCoin(), before + 250);

  // A character write for a character the account holds, and for one it does not.
  NetworkBE::CharacterDB* ch = account.GetMyCharacterDB(account.characters[0].CharacterId);
  // The score is changed in the account's own record, and the update below is given only the id,
  // so it has to pick up the new value from there.
  ch->Score = 77;
  std::optional<bool> wrote;
  be.UpdateCharacterDB(Page(), ch->CharacterId, [&](bool b, const std::string&) { wrote = b; });
  ASSERT_TRUE(Until([&] { return wrote.has_value(); }));
  EXPECT_TRUE(*wrote);
  auto read = be.GetCharacterDB(ch->CharacterId, {"CharacterId", "Score"});
  ASSERT_TRUE(read);
  EXPECT_EQ(read->Score, 77);
  std::optional<bool> unknown;
  // An id the account does not hold still gets its callback, with false and an empty text, so a
  // caller is not left waiting.
  be.UpdateCharacterDB(Page(), 999, [&](bool b, const std::string& text) {
    unknown = b;
    EXPECT_EQ(text, "");
  });
  ASSERT_TRUE(Until([&] { return unknown.has_value(); }));
  EXPECT_FALSE(*unknown);
  EXPECT_FALSE(be.GetCharacterDB(999, {}).has_value());
}

TEST_F(TablesTest, FailedWriteDuringAMatchOnlyStoresTheName) {
  auto s = *NetworkBEManager::clientSettings;
  s.port = 0;
  // Port 0 is set before the client starts, so the write below is bound to fail.
  NetworkBEManager::clientSettings = s;
  StartAt("SceneIntro");
  auto& be = BE();
  // This flag marks the client as being in a match, where a failed call must not take the player
  // out of the scene.
  FacadeManager::NetRelay->IsMatching = true;
  engine::SceneManager::Get().LoadSceneNow("SceneIngame");
  Step();
  std::optional<bool> ok;
  // Starting from "unset" shows that the callback really passed an empty text and did not just
  // leave the variable alone.
  std::string text = "unset";
  be.UpdateUserDB(be.Owner(), [&](bool b, const std::string& t) {
    ok = b;
    text = t;
  });
  ASSERT_TRUE(Until([&] { return ok.has_value(); }));
  EXPECT_FALSE(*ok);
  EXPECT_EQ(text, "");
  EXPECT_EQ(IntroErrorMsg(), "UpdateUserDB");
  // A scene change might come a few frames after the failure, so the active scene is checked only
  // after three more steps.
  Step(3);
  EXPECT_EQ(engine::SceneManager::Get().ActiveScene(), "SceneIngame");
}

}  // namespace
