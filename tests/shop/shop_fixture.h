/*
 * Supplies the data and the backend against which the shop tests compare exact amounts. A purchase
 * changes the account in place and sends a copy of the record to HoldingBackend, which answers at
 * once or queues it; an accepted record becomes the stored one, so tests can compare the live
 * account with what was saved. ShopWorld loads the charts first, then fills the account, and
 * attaches the backend last. Time moves through Step, so countdowns run without real waiting.
 */
#pragma once
// A small shop world on top of the lobby's: owned Ellie cards of three grades, the boxes and
// reward rows the shop opens, the attendance sheet, the configuration the shop reads, a
// stepped engine for the countdowns, and a backend that holds each user write until answered
// and stores what it acknowledged.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>

#include "client/data/account_data.h"
#include "client/data/account_writer.h"
#include "client/data/const.h"
#include "platform/engine/engine.h"
#include "tests/lobby/lobby_fixture.h"
#include "tests/support/process_state.h"

namespace shop_test {

using lobby_test::Rows;

// Builds one chart row with its numbers as text. The parameters after the type are easy to
// misplace: dia comes first, then rare and epic as count and kinds, then the three maxima. The
// legendary chance is fixed at 0, so no box made here depends on the percent roll for a legendary.
inline nlohmann::json Box(const std::string& name, int coinMin, int coinMax, int common, int commonType,
                          const char* type = "Winner", int diaMin = 0, int diaMax = 0, int rare = 0, int rareType = 0,
                          int epic = 0, int epicType = 0, int commonMax = 0, int rareMax = 0, int epicMax = 0) {
  auto s = [](int v) { return std::to_string(v); };
  return {{"RandomBoxName", name}, {"DiaMin", s(diaMin)},   {"DiaMax", s(diaMax)},     {"CoinMin", s(coinMin)},
          {"CoinMax", s(coinMax)}, {"Common", s(common)},   {"CommonMax", s(commonMax)}, {"CommonType", s(commonType)},
          {"Rare", s(rare)},       {"RareMax", s(rareMax)}, {"RareType", s(rareType)}, {"Epic", s(epic)},
          {"EpicMax", s(epicMax)}, {"EpicType", s(epicType)}, {"Legendary", "0"},      {"LegendaryType", "0"},
          {"RandomBoxType", type}};
}

// Sale, bonus and sort weight are zero, so a row's price and amount carry no adjustment of their
// own.
inline nlohmann::json Item(int64_t num, const char* category, const char* type, int price, const char* priceType,
                           int amount, const std::string& chance = "") {
  return {{"used", "DEFAULT"}, {"num", std::to_string(num)}, {"name", "Item"}, {"itemCategory", category},
          {"itemType", type}, {"price", std::to_string(price)}, {"saleRate", "0.0"}, {"bonusRate", "0.0"},
          {"sortWeight", "0.0"}, {"priceType", priceType}, {"amount", std::to_string(amount)}, {"chanceName", chance},
          {"spriteName", "shop_coin_1"}, {"desc", ""}};
}

// Holds user writes until answered; what it acknowledged is what it stores.
class HoldingBackend : public IAccountWriter {
 public:
  // The record is a copy taken when the write was sent. Later changes to the account do not alter
  // what this write will store.
  struct Held {
    UserDB record;
    Completion done;
  };
  bool autoAnswer = true;  // answer at once with `accept`
  // Used for automatic answers; a held write gets its verdict from the argument of AnswerNext
  // instead.
  bool accept = true;
  std::deque<Held> held;
  // Empty until a first write is accepted. A refusal leaves the previous record in place, so check
  // it after a success.
  std::optional<UserDB> stored;
  // Counted on sending, so refused and still held writes are included; character writes are not.
  int userWrites = 0;

  // With autoAnswer on, the completion runs before this call returns, so a caller sees the outcome
  // inside its own purchase call. With it off, writes wait in the order sent.
  void UpdateUserDB(const UserDB& record, Completion done) override {
    ++userWrites;
    if (autoAnswer) return Answer(record, std::move(done), accept);
    held.push_back({record, std::move(done)});
  }
  // Character writes succeed whatever accept says, so switching it off makes just the user writes
  // fail.
  void UpdateCharacterDB(const NetworkBE::CharacterDB&, Completion done) override {
    if (done) done(true, "");
  }
  // Answers the oldest held write.
  bool AnswerNext(bool ok) {
    if (held.empty()) return false;
    Held h = std::move(held.front());
    // Removed before the completion runs, because that may send another write or lead to another
    // AnswerNext, which must not find this entry again.
    held.pop_front();
    Answer(h.record, std::move(h.done), ok);
    return true;
  }

 private:
  void Answer(const UserDB& record, Completion done, bool ok) {
    // Stored before the completion is called, so code run by the completion already finds the new
    // record here.
    if (ok) stored = record;
    if (done) done(ok, ok ? "" : "refused");
  }
};

class ShopWorld : public lobby_test::LobbyWorld {
 protected:
  static constexpr int64_t kRare = 21000013, kEpic = 21000014;
  // The card chart is cleared after the lobby's setup so that Ellie's pool is exactly 12 commons,
  // one rare and one epic. With draws that pick the minimum, Shop gives 100 gold and 3 commons of
  // 2 kinds, DailyBox 50 gold, CoreBox 5 dia and Victory 20 gold. Empty has type None and yields
  // nothing.
  void SetUp() override {
    LobbyWorld::SetUp();
    std::vector<nlohmann::json> cards;
    for (int n = 1; n <= 12; ++n) cards.push_back(lobby_test::Card(lobby_test::EllieCard(n), "Thema", "Ellie"));
    cards.push_back(lobby_test::Card(kRare, "Thema", "Ellie", "Element", "Element", "Rare"));
    cards.push_back(lobby_test::Card(kEpic, "Thema", "Ellie", "Element", "Element", "Epic"));
    meta.Card->Clear();
    meta.LoadChartCardMeta(Rows(cards));
    meta.LoadChartRandomBoxMeta(Rows({Box("Shop", 100, 101, 3, 2, "Common"), Box("DailyBox", 50, 51, 2, 1),
                                      Box("CoreBox", 0, 0, 2, 2, "Winner", 5, 6), Box("Victory", 20, 21, 1, 1),
                                      Box("Goods", 100, 201, 5, 0, "Common", 10, 21, 12, 0, 2, 0, 8, 12, 3),
                                      Box("Empty", 10, 11, 1, 1, "None")}));
    meta.LoadChartRewardCheckMeta(Rows({RewardRow(1, "Daily", "DailyBox"), RewardRow(2, "Core", "CoreBox"),
                                        RewardRow(3, "DailyGoodsFree", "Goods"), RewardRow(4, "DailyGoods", "Goods")}));
    std::vector<nlohmann::json> days;
    for (int d = 1; d <= 20; ++d)
      days.push_back({{"itemName", d % 5 == 0 ? "dia" : "coin"}, {"amount", std::to_string(d % 5 == 0 ? 10 : 100 + d)}});
    meta.LoadChartDailyCheckMeta(Rows(days));
    Config({});
    ResetAccount();
    // Attached after the account is filled, so the setup sends nothing to the backend and its
    // write count starts at zero.
    account->SetWriter(&be);
  }
  // 1000 gold, 100 free and 50 paid dia, Ellie bought with her 14 cards at no experience.
  void ResetAccount() {
    Account({Record(lobby_test::kEllie, true, {})}, 100, 50, 1000);
    for (int n = 1; n <= 12; ++n) account->user().Cards.push_back(CardDB{lobby_test::EllieCard(n), {1, 0}, 0});
    account->user().Cards.push_back(CardDB{kRare, {1, 0}, 0});
    account->user().Cards.push_back(CardDB{kEpic, {1, 0}, 0});
  }
  // The account holds a plain pointer to a member of this fixture, so it is detached before the
  // fixture goes away.
  void TearDown() override {
    account->SetWriter(nullptr);
    LobbyWorld::TearDown();
  }
  // The level range of 1 to 99 and class None keep the row from depending on the player's progress
  // in these tests.
  static nlohmann::json RewardRow(int64_t num, const char* type, const char* box) {
    return {{"num", std::to_string(num)}, {"rewardType", type}, {"classType", "None"}, {"minLevel", "1"},
            {"maxLevel", "99"}, {"rewardName", box}};
  }
  // The shop's configuration with `overrides` on top.
  void Config(std::map<std::string, std::string> overrides) {
    std::map<std::string, std::string> c = {
        {"DAILY_GOODS_FREE_PERCENT_GOLD", "30"}, {"DAILY_GOODS_FREE_PERCENT_DIA", "60"},
        {"DAILY_GOODS_FREE_CARD_COMMON", "70"},  {"DAILY_GOODS_FREE_CARD_RARE", "95"},
        {"DAILY_GOODS_FREE_CARD_EPIC", "100"},   {"DAILY_GOOD_PERCENT_COMMON", "60"},
        {"DAILY_GOOD_PERCENT_RARE", "90"},       {"DAILY_GOOD_PERCENT_EPIC", "99"},
        {"DAILY_GOOD_PRICE_COMMON", "10"},       {"DAILY_GOOD_PRICE_RARE", "50"},
        {"DAILY_GOOD_PRICE_EPIC", "150"},        {"DAILY_GOOD_PRICE_LEGENDARY", "800"},
        {"DAILY_REWARD_MAX_COUNT", "2"},         {"DAILY_REWARD_NEXT_TIME_SEC", "14400"},
        {"CORE_REWARD_MAX", "10"},               {"CORE_REWARD_USE", "5"}};
    for (auto& [k, v] : overrides) c[k] = v;
    std::vector<nlohmann::json> rows;
    for (auto& [k, v] : c) rows.push_back({{"num", k}, {"text", v}});
    meta.Config->Clear();
    meta.LoadChartConfigMeta(Rows(rows));
  }
  // A UTC instant from a local reading at `offset` seconds east of UTC.
  static Const::SystemTime Local(int y, unsigned mo, unsigned d, int h, int mi, int s, int offset) {
    using namespace std::chrono;
    const sys_days date = year{y} / month{mo} / day{d};
    return Const::SystemTime(date) + hours(h) + minutes(mi) + seconds(s) - seconds(offset);
  }
  // At the default step, 60 frames are one second of engine time, however long they take to run.
  void Step(int frames, double dt = 1.0 / 60.0) { engine_.Step(frames, dt); }

  test_support::ProcessStateScope fresh_;  // before the engine: made first, gone last
  engine::Engine engine_{std::make_shared<engine::SteppedClock>()};
  HoldingBackend be;
};

}  // namespace shop_test
