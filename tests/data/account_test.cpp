/*
 * Checks how account changes are applied locally, sent to a writer one at a time, and kept or
 * taken back by its answer. The fixture gives each test its own data directory and an AccountData
 * wired to FakeWriter, which queues writes so that the test decides when and how each one ends. In
 * the currency tests Wallet sets the balance, operations start, Answer settles the oldest write,
 * and the record, the counters and the stored copy are compared. Later tests cover rewards,
 * levels, selection, the sign-in file and options, with small hand-made charts, hooks and
 * preferences as input.
 */
#include "client/data/account_data.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "chart_fixture.h"
#include "client/data/data_hooks.h"
#include "client/data/file_manager.h"
#include "client/data/meta_data_manager.h"
#include "client/data/str_meta.h"
#include "platform/log/log.h"
#include "platform/prefs/atomic_file.h"
#include "platform/prefs/credentials.h"
#include "platform/prefs/paths.h"
#include "platform/prefs/store.h"

namespace fs = std::filesystem;

namespace {

// A backend that holds each write until the test answers it, and keeps what it stored.
class FakeWriter : public IAccountWriter {
 public:
  struct Call {
    UserDB record;
    Completion done;
  };
  std::vector<Call> pending;
  std::optional<UserDB> stored;
  std::vector<NetworkBE::CharacterDB> characterWrites;
  bool answerAtOnce = false;
  bool atOnceResult = true;

  void UpdateUserDB(const UserDB& record, Completion done) override {
    // In this mode done runs before UpdateUserDB returns, so the caller sees the result while it
    // is still inside its own call.
    if (answerAtOnce) {
      if (atOnceResult) stored = record;
      done(atOnceResult, "");
      return;
    }
    // The record is copied, so local changes made while the write waits don't alter what was sent.
    pending.push_back({record, std::move(done)});
  }
  void UpdateCharacterDB(const NetworkBE::CharacterDB& record, Completion) override { characterWrites.push_back(record); }
  void Answer(bool ok) {
    ASSERT_FALSE(pending.empty());
    // The call leaves the queue before done runs, because done may start the next write and push
    // it onto pending; a reference to the front element would not survive that.
    Call call = std::move(pending.front());
    pending.erase(pending.begin());
    // A failed write leaves stored as it was, like a backend that kept the older record.
    if (ok) stored = call.record;
    call.done(ok, "");
  }
};

class AccountTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "account_test_XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs a writable buffer.
    root_ = mkdtemp(pattern.data());
    // Must come before AccountData is built, since its constructor reads the sign-in file below
    // this root.
    prefs::SetDataRoot(root_);
    account = std::make_unique<AccountData>(&meta, &writer);
    meta.SetAccount(account.get());
  }
  void TearDown() override {
    // The hooks are process-wide and may hold lambdas that capture a finished test's locals, so
    // they are cleared after each test.
    DataHooks::isTraining = nullptr;
    DataHooks::showToast = nullptr;
    DataHooks::logEvent = nullptr;
    prefs::SetDataRoot({});
    fs::remove_all(root_);
  }
  // Replaces the whole user record and passes an empty character list, so everything but the three
  // balances starts at its default.
  void Wallet(int gold, int freeDia, int costDia) {
    UserDB u;
    u.Inventory.Gold = gold;
    u.Inventory.FreeDiamond = freeDia;
    u.Inventory.CostDiamond = costDia;
    std::vector<NetworkBE::CharacterDB> none;
    account->Set(&u, &none);
  }
  fs::path root_;
  MetaDataManager meta;
  FakeWriter writer;
  // Declared last, so it is destroyed first, while the meta and writer it points to still exist.
  std::unique_ptr<AccountData> account;
};

TEST_F(AccountTest, FailedWritesTakeBackExactlyTheirChange) {
  Wallet(40, 4, 20);
  std::vector<bool> results;
  EXPECT_TRUE(account->UseDia(10, [&](bool ok) { results.push_back(ok); }, nullptr));
  EXPECT_EQ(account->Dia(), 24);  // counters move only after the write
  // The spend was split into 4 free and 6 paid. A failure has to return each part to its own
  // balance, not just the total of 10.
  writer.Answer(false);
  EXPECT_EQ(account->user().Inventory.FreeDiamond, 4);
  EXPECT_EQ(account->user().Inventory.CostDiamond, 20);
  EXPECT_EQ(account->Dia(), 24);

  // 50 is more than the 40 held, so nothing is sent. The callback isn't called either: results
  // ends with two entries, from the diamond spend and the coin gain.
  EXPECT_FALSE(account->UseCoin(50, [&](bool ok) { results.push_back(ok); }));
  EXPECT_TRUE(writer.pending.empty());

  account->AddCoin(100, [&](bool ok) { results.push_back(ok); });
  writer.Answer(false);
  EXPECT_EQ(account->user().Inventory.Gold, 40);
  EXPECT_EQ(account->Coin(), 40);
  EXPECT_EQ(results, (std::vector<bool>{false, false}));

  bool refused = true;
  // Unlike UseCoin, a refused UseDia does call its callback, with false, before it returns.
  EXPECT_FALSE(account->UseDia(100, [&](bool ok) { refused = ok; }, nullptr));
  EXPECT_FALSE(refused);
  EXPECT_TRUE(writer.pending.empty());
}

TEST_F(AccountTest, OverlappingWritesNeverLoseOrDuplicateCurrency) {
  // Every pattern of failures over three overlapping operations: one write in flight at a
  // time, and the stored record always ends equal to the local one.
  for (int pattern = 0; pattern < 8; ++pattern) {
    // Bit n of pattern is the answer to operation n. Pattern 5 (binary 101) lets the coin spend
    // and the diamond spend succeed and fails the gain: gold 100 - 30 = 70, free 0, paid 14.
    Wallet(100, 4, 20);
    // Without this, a record stored by the previous pattern would be taken for one of this round.
    writer.stored.reset();
    writer.pending.clear();
    int dia = -1;
    account->UseCoin(30, nullptr);
    account->AddCoin(50, nullptr);
    // The callback reads the counter itself, so the check on dia below also proves that the
    // counter is up to date before the callback runs, whether the write succeeded or failed.
    account->UseDia(10, [&](bool) { dia = account->Dia(); }, nullptr);
    EXPECT_EQ(writer.pending.size(), 1u);
    EXPECT_EQ(writer.pending[0].record.Inventory.Gold, 70);  // only the first change travels
    int expectedGold = 100, expectedFree = 4, expectedCost = 20;
    for (int op = 0; op < 3; ++op) {
      bool ok = (pattern >> op) & 1;
      // Each answer lets the next queued change go out, so three answers settle all three
      // operations although only one write was pending at the start.
      writer.Answer(ok);
      if (!ok) continue;
      if (op == 0) expectedGold -= 30;
      if (op == 1) expectedGold += 50;
      // 10 diamonds take all 4 free ones and 6 of the 20 paid ones.
      if (op == 2) expectedFree = 0, expectedCost = 14;
    }
    EXPECT_TRUE(writer.pending.empty());
    const auto& inv = account->user().Inventory;
    EXPECT_EQ(inv.Gold, expectedGold) << pattern;
    EXPECT_EQ(inv.FreeDiamond, expectedFree) << pattern;
    EXPECT_EQ(inv.CostDiamond, expectedCost) << pattern;
    EXPECT_EQ(dia, expectedFree + expectedCost) << pattern;
    EXPECT_EQ(account->Coin(), expectedGold) << pattern;
    if (writer.stored) {
      EXPECT_EQ(writer.stored->Inventory.Gold, inv.Gold) << pattern;
      EXPECT_EQ(writer.stored->Inventory.GetDiamond(), inv.GetDiamond()) << pattern;
    } else {
      // Nothing is stored only when all three writes failed.
      EXPECT_EQ(pattern, 0);
    }
  }
}

TEST_F(AccountTest, TwoSpendsInFlightRefundOnlyTheFailedOne) {
  Wallet(0, 5, 10);
  account->UseDia(3, nullptr, nullptr);  // all free
  account->UseDia(4, nullptr, nullptr);  // 2 free + 2 paid
  writer.Answer(true);
  // The first spend left 2 free, so the second took 2 free and 2 paid. Its refund brings back 2
  // free and 10 paid and leaves the first spend's 3 free diamonds spent.
  writer.Answer(false);
  EXPECT_EQ(account->user().Inventory.FreeDiamond, 2);
  EXPECT_EQ(account->user().Inventory.CostDiamond, 10);
  EXPECT_EQ(account->Dia(), 12);
}

TEST_F(AccountTest, SecondAnswerToOneWriteIsIgnoredAndNoWriterFails) {
  Wallet(10, 0, 0);
  IAccountWriter::Completion done;
  // Hands the completion out to the test, which can then call it more than once. A further write
  // would overwrite the kept one.
  struct Twice : IAccountWriter {
    IAccountWriter::Completion* keep;
    void UpdateUserDB(const UserDB&, Completion d) override { *keep = d; }
    void UpdateCharacterDB(const NetworkBE::CharacterDB&, Completion) override {}
  } twice;
  twice.keep = &done;
  account->SetWriter(&twice);
  int calls = 0;
  account->AddCoin(5, [&](bool) { ++calls; });
  done(false, "");
  // If this answer counted, the 5 coins would be taken back twice, leaving 5 instead of 10.
  done(false, "");
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(account->user().Inventory.Gold, 10);

  // With no writer the change fails within the call itself: result is already false on the next
  // line and the coins are taken back.
  account->SetWriter(nullptr);
  bool result = true;
  account->AddCoin(5, [&](bool ok) { result = ok; });
  EXPECT_FALSE(result);
  EXPECT_EQ(account->user().Inventory.Gold, 10);
}

TEST_F(AccountTest, RewardsCheckAmountsBeforeNarrowing) {
  // Each write is settled inside AddReward, so results is complete when the call returns.
  writer.answerAtOnce = true;
  Wallet(0, 0, 0);
  account->user().Cards.push_back({21000001, {1, 0}, 0});
  std::vector<bool> results;
  // 2^32 cut down to 32 bits is 0, which would pass as a grant of nothing, so the amount is
  // checked while still 64 bits wide. Five rewards give four results, so not every entry reports
  // back.
  account->AddReward({{1, RewardType::Coin, 30, ""},
                      {1, RewardType::FreeDia, int64_t{1} << 32, ""},
                      {21000001, RewardType::Card, 15, ""},
                      {21000002, RewardType::Card, 15, ""},
                      {1, RewardType::Daily, 5, ""}},
                     [&](bool ok) { results.push_back(ok); });
  EXPECT_EQ(results, (std::vector<bool>{true, false, true, false}));
  EXPECT_EQ(account->Coin(), 30);
  EXPECT_EQ(account->user().Inventory.FreeDiamond, 0);
  // A card reward's amount is added to the owned card's experience: 0 + 15.
  EXPECT_EQ(account->GetMyCardDB(21000001)->Level.Exp, 15);
}

TEST_F(AccountTest, LevelCheckCrossesIntoTheNextClass) {
  meta.LoadChartLevelMeta(Chart({{{"type", "AccountExp"}, {"max", "99"}, {"exp", "0,100,200"}}}));
  meta.LoadChartConfigMeta(Chart({{{"num", "INGAME_GUIDE_AUTO_OFF_LEVEL"}, {"text", "2"}}}));
  std::vector<std::string> toasts;
  DataHooks::showToast = [&](std::string_view t) { toasts.emplace_back(t); };

  EXPECT_EQ(account->LevelCheck(), LevelUpType::None);
  EXPECT_TRUE(toasts.empty());

  // One call takes several steps: level 100 earns the reward for class 1, the class change
  // restarts at Silver level 1, and the experience carries on to level 2, which earns the reward
  // for class 2. Only one toast is shown for all of it.
  account->user().Level = {99, 10000};
  EXPECT_EQ(account->LevelCheck(), LevelUpType::Account);
  EXPECT_EQ(account->user().MyClass, ClassType::Silver);
  EXPECT_EQ(account->user().Level.Level, 2);
  const auto& rewards = account->user().Inventory.AccountRewards;
  ASSERT_EQ(rewards.size(), 2u);
  EXPECT_EQ(rewards[0].GetRewardLevel, 100);
  EXPECT_EQ(rewards[0].GetRewardClass, 1);
  EXPECT_EQ(rewards[1].GetRewardLevel, 2);
  EXPECT_EQ(rewards[1].GetRewardClass, 2);
  // Level 2 reached by a level-up turns the guide off; the class change's level 1 did not count.
  EXPECT_FALSE(account->IsGuide.Value());
  EXPECT_EQ(prefs::GetString("Guide"), "False");
  ASSERT_EQ(toasts.size(), 1u);
  EXPECT_EQ(toasts[0], "No Data No Data");  // texts of "ACCOUNT" and "MSG_ACTION_LEVELUP" (no table loaded)
  EXPECT_TRUE(writer.pending.empty());      // the caller writes
}

TEST_F(AccountTest, SelectionSupportSlotsAndSides) {
  // Before the character table is loaded there is a default id but no row to return for it.
  EXPECT_EQ(account->GetSelectCharacterID(), 10200101);
  EXPECT_EQ(account->GetSelectCharacter(), nullptr);
  meta.LoadChartCharacterMeta(Chart({CharacterRow("10200101", "DEFAULT", "Demon", "Rian"),
                                     CharacterRow("10100101", "DEFAULT", "Runner", "Ellie")}));
  meta.LoadChartConfigMeta(Chart({{{"num", "RUNNER_SPEED_TIME"}, {"text", "650"}},
                                  {{"num", "SUPPORT_CARD_1"}, {"text", "1"}},
                                  {{"num", "SUPPORT_CARD_2"}, {"text", "5"}},
                                  {{"num", "SUPPORT_CARD_3"}, {"text", "10"}}}));
  account->user().SelectCharacter = 555;  // names no row
  // An unknown selection falls back to the default character's row instead of null.
  EXPECT_EQ(account->GetSelectCharacter()->num, 10200101);
  account->SelectCharacter(*meta.Character->GetCharacter(10100101));
  EXPECT_EQ(account->user().SelectCharacter, 10100101);
  // Selecting a runner also copies its speed from the config chart.
  EXPECT_EQ(account->character.avatar.speed, 650);
  EXPECT_EQ(account->GetSelectCharacter()->num, 10100101);

  NetworkBE::CharacterDB record;
  record.CharacterId = 10100101;
  record.IsBuy = true;
  record.Level.Level = 6;
  account->AddNewCharacter(record);
  // Level 6 reaches the thresholds 1 and 5 but not 10, so two slots are open.
  EXPECT_EQ(account->GetMyCharacterSupportCardMaxCount(10100101), 2);
  // A character the account doesn't own has no slots.
  EXPECT_EQ(account->GetMyCharacterSupportCardMaxCount(42), 0);
  EXPECT_EQ(account->GetMyBuyCharacterCount(RacesType::Runner), 1);

  EXPECT_FALSE(account->IsMyPacket(RacesType::Demon));
  // The selected character is still a runner; the training hook alone changes the answer for the
  // demon side.
  DataHooks::isTraining = [] { return true; };
  EXPECT_TRUE(account->IsMyPacket(RacesType::Demon));
}

TEST_F(AccountTest, CharacterLevelUpWritesOnceAndReports) {
  meta.LoadChartLevelMeta(Chart({{{"type", "CharacterExp"}, {"max", "10"}, {"exp", "0,100,300,600"}}}));
  NetworkBE::CharacterDB record;
  record.CharacterId = 10100101;
  record.Level = {1, 0};
  account->AddNewCharacter(record);
  CharacterData ellie;
  ellie.num = 10100101;
  ellie.name = "Ellie";
  std::string event;
  DataHooks::logEvent = [&](std::string_view name, std::string_view p, int v) {
    event = std::string(name) + ":" + std::string(p) + "=" + std::to_string(v);
  };
  // 50 stays below the 100 needed for level 2, so no write is sent.
  account->CharcaterExpUp(ellie, 50);
  EXPECT_TRUE(writer.characterWrites.empty());
  account->CharcaterExpUp(ellie, 500);  // enough for two levels: one per call
  ASSERT_EQ(writer.characterWrites.size(), 1u);
  EXPECT_EQ(writer.characterWrites[0].Level.Level, 2);
  // The single level gained brings one skill point, matching the single write.
  EXPECT_EQ(account->GetMyCharacterDB(10100101)->UsedSkillPoint, 1);
  EXPECT_EQ(event, "Ellie:level=2");
}

TEST_F(AccountTest, SignInFileNeverHoldsThePassword) {
  EXPECT_TRUE(account->loginData().Id.empty());
  LoginPacket packet;
  packet.Id = "player-1";
  packet.Password = "hunter2";
  packet.NickName = "Neo";
  packet.InDate = "2024-01-01";
  packet.Influence = RacesType::Runner;
  account->Set(&packet);
  std::string path = FileManager::GetSavePath("account.json");
  auto text = prefs::ReadFile(path);
  ASSERT_TRUE(text.has_value());
  // The exact text is compared, so a password key under any name would show, and so would a change
  // in key order.
  EXPECT_EQ(*text, R"({"Id":"player-1","NickName":"Neo","ErrorCode":"","StatusCode":"","InDate":"2024-01-01","Influence":1})");
  EXPECT_EQ(prefs::credentials::Get(AccountData::PASSWORD_CREDENTIAL), "hunter2");
  // A second instance reads the same data root and puts the sign-in data together again from the
  // file and the credential store.
  AccountData again(&meta, &writer);
  EXPECT_EQ(again.loginData().Password, "hunter2");
  EXPECT_EQ(again.loginData().Influence, RacesType::Runner);
}

TEST_F(AccountTest, LegacyFileWithPasswordIsMigrated) {
  std::string path = FileManager::GetSavePath("account.json");
  FileManager::WriteToFile(path, R"({"Id":"old","Password":"pa55","NickName":"N","ErrorCode":"","StatusCode":"","InDate":"x","Influence":2})");
  // The constructor does the whole move: it loads the password from the old file, stores it as a
  // credential and rewrites the file without it.
  AccountData legacy(&meta, &writer);
  EXPECT_EQ(legacy.loginData().Password, "pa55");
  EXPECT_EQ(legacy.loginData().Influence, RacesType::Demon);
  EXPECT_EQ(prefs::ReadFile(path)->find("pa55"), std::string::npos);
  EXPECT_EQ(prefs::credentials::Get(AccountData::PASSWORD_CREDENTIAL), "pa55");

  // Unreadable content must leave the sign-in data empty rather than stop construction.
  FileManager::WriteToFile(path, "not json at all");
  AccountData broken(&meta, &writer);
  EXPECT_TRUE(broken.loginData().Id.empty());
}

TEST_F(AccountTest, OptionsComeFromPreferences) {
  prefs::SetString("BGM", "False");
  prefs::SetInt("PREF_LANGUAGE", 23);
  // Preferences have to be set before this call. Options with no stored value turn on, and the
  // default is written back, as Vibe shows.
  account->InitOption();
  EXPECT_FALSE(account->IsBGM.Value());
  EXPECT_TRUE(account->IsSound.Value());
  EXPECT_EQ(prefs::GetString("Vibe"), "True");
  EXPECT_EQ(StrMeta::GetLang(), 23);
  std::vector<int> seen;
  // Subscribing delivers the current language at once, which is why seen starts with 23.
  auto sub = StrMeta::ObservingLang().Subscribe([&](const int32_t& l) { seen.push_back(l); });
  StrMeta::SetLang(10);  // a switch reaches every subscriber before SetLang returns
  // The language is process-wide: a subscriber kept past this case would write into `seen`
  // after it is gone.
  sub.Dispose();
  EXPECT_EQ(seen, (std::vector<int>{23, 10}));
  StrMeta::SetLang(0);
}

}  // namespace
