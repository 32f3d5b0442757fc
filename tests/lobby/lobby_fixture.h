/*
 * Builds card, character, configuration and shop tables in memory, ties an account to them and to
 * a recording backend, and makes a deck model on top for tests to drive. SetUp loads the tables; a
 * test then calls Account to fill in the stored state and MakeDeck to build the model from it, in
 * that order. Account and model share one backend, so a test reads the counts and records left
 * there to see what was saved. A test that needs other configuration loads it before MakeDeck.
 */
#pragma once
// A small game world for the lobby's rules: two Runner characters (one bought by default, one
// for sale) and a Demon, their theme and shared cards, the configuration the lobby reads, and
// an account whose backend refuses the writes a test chooses.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "client/data/account_data.h"
#include "client/data/account_writer.h"
#include "client/data/meta_data_manager.h"
#include "client/lobby/lobby_deck_model.h"
#include "platform/prefs/paths.h"

namespace lobby_test {

// Holds every write until answered, or answers at once; the chosen writes are refused.
class RefusingBackend : public IAccountWriter {
 public:
  // Read at the moment of the write, so a test can switch refusal on or off between two writes.
  bool refuseUser = false;
  bool refuseCharacter = false;
  // Refused writes are counted too.
  int userWrites = 0, characterWrites = 0;
  // Accepted updates only, oldest first, so back() is the latest save.
  std::vector<NetworkBE::CharacterDB> storedCharacters;
  // Filled by the insert hook in MakeDeck, not by UpdateCharacterDB.
  std::vector<NetworkBE::CharacterDB> inserted;

  void UpdateUserDB(const UserDB&, Completion done) override {
    ++userWrites;
    if (done) done(!refuseUser, "");
  }
  void UpdateCharacterDB(const NetworkBE::CharacterDB& record, Completion done) override {
    ++characterWrites;
    // Stored before the completion runs, so a callback that looks here already finds its own
    // record.
    if (!refuseCharacter) storedCharacters.push_back(record);
    if (done) done(!refuseCharacter, "");
  }
};

inline nlohmann::json Rows(std::vector<nlohmann::json> rows) { return nlohmann::json{{"rows", rows}}; }

// Numbers are written as text, as in the other chart rows here; a test varies only the fields that
// are parameters.
inline nlohmann::json Card(int64_t id, const char* kind, const char* theme, const char* category = "Element",
                           const char* field = "Element", const char* grade = "Common", int credit = 1) {
  return {{"used", "DEFAULT"}, {"num", std::to_string(id)}, {"name", "Card " + std::to_string(id)},
          {"cardKindType", kind}, {"cardCategory", category}, {"cardStyle", ""}, {"desc", ""}, {"grade", grade},
          {"level", "0"}, {"actionPoint", "1"}, {"credit", std::to_string(credit)}, {"raiseUp", "0"}, {"power", "2"},
          {"skills", ""}, {"fieldType", field}, {"firewallType", "Fire"}, {"slotSize", "1"}, {"modelPath", ""},
          {"effectId", "0"}, {"thema", theme}, {"story", ""}};
}

// The used value also decides ownership: makeDefault in MakeDeck marks a character as bought only
// when it is DEFAULT.
inline nlohmann::json Character(int64_t id, const char* used, const char* race, const char* theme, int price) {
  return {{"used", used}, {"num", std::to_string(id)}, {"price", std::to_string(price)}, {"name", theme},
          {"races", race}, {"style", ""}, {"desc", ""}, {"skills", ""}, {"modelPath", ""}, {"cardCoverPath", ""},
          {"spriteName", "x"}, {"backColor", "31a4df"}, {"thema", theme}};
}

constexpr int64_t kEllie = 10100101, kEleos = 10100102, kRian = 10200101;
// Ellie: 14 theme cards 21000001..14; Eleos: 3 theme cards 23000001..03; Runner shared 22000001..03.
inline int64_t EllieCard(int n) { return 21000000 + n; }
// No range check: EleosCard(4) gives 23000004, an id that SetUp loads no card for.
inline int64_t EleosCard(int n) { return 23000000 + n; }
inline int64_t SharedCard(int n) { return 22000000 + n; }
inline int64_t RianCard(int n) { return 24000000 + n; }

class LobbyWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep test processes running side by side out of each other's
    // folders.
    root_ = std::filesystem::temp_directory_path() /
            ("lobby_test_" + std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root_);
    prefs::SetDataRoot(root_);
    account = std::make_unique<AccountData>(&meta, &backend);
    meta.SetAccount(account.get());
    // Row order matters: the deck tests select by position, 0 for kEllie, 1 for kEleos, 2 for
    // kRian.
    meta.LoadChartCharacterMeta(Rows({Character(kEllie, "DEFAULT", "Runner", "Ellie", 0),
                                      Character(kEleos, "TRUE", "Runner", "Eleos", 150),
                                      Character(kRian, "DEFAULT", "Demon", "Rian", 0)}));
    std::vector<nlohmann::json> cards;
    // Fourteen cards are two more than the twelve deck slots, so a full deck still leaves 13 and
    // 14 on standby; three for Eleos leave a deck partly empty.
    for (int n = 1; n <= 14; ++n) cards.push_back(Card(EllieCard(n), "Thema", "Ellie"));
    for (int n = 1; n <= 3; ++n) cards.push_back(Card(EleosCard(n), "Thema", "Eleos"));
    for (int n = 1; n <= 3; ++n) cards.push_back(Card(SharedCard(n), "Shared", "Ellie"));
    cards.push_back(Card(RianCard(1), "Thema", "Rian", "Core", "Core"));
    for (int n = 2; n <= 9; ++n) cards.push_back(Card(RianCard(n), "Thema", "Rian", "Spell", "Event"));
    for (int n = 10; n <= 14; ++n) cards.push_back(Card(RianCard(n), "Thema", "Rian", "Creature", "Creature"));
    meta.LoadChartCardMeta(Rows(cards));
    // The support rows are level thresholds: level 6 reaches both 3 and 6 and gives two support
    // slots. DECK_PRESET_ID must match the num of the shop row below.
    meta.LoadChartConfigMeta(Rows({{{"num", "CHARACTER_DECK_MAX"}, {"text", "3"}},
                                   {{"num", "DECK_PRESET_ID"}, {"text", "50000901"}},
                                   {{"num", "SUPPORT_CARD_1"}, {"text", "3"}},
                                   {{"num", "SUPPORT_CARD_2"}, {"text", "6"}}}));
    meta.LoadChartShopMeta(Rows({{{"used", "DEFAULT"}, {"num", "50000901"}, {"name", "Preset"}, {"itemCategory", "Coin"},
                                  {"itemType", "Coin"}, {"price", "100"}, {"saleRate", "0.0"}, {"bonusRate", "0.0"},
                                  {"sortWeight", "0.0"}, {"priceType", "Dia"}, {"amount", "1"}, {"chanceName", ""},
                                  {"spriteName", ""}, {"desc", ""}}}));
    // Without the file the level table is simply not loaded; a file that is not valid JSON throws
    // and fails the test.
    std::ifstream level(ContentDir() / "charts" / "LevelMeta.json");
    if (level) meta.LoadChartLevelMeta(nlohmann::json::parse(level));
  }
  void TearDown() override {
    // The model goes first, while its data root and the objects it points to still exist.
    deck.reset();
    prefs::SetDataRoot({});
    std::filesystem::remove_all(root_);
  }
  static std::filesystem::path ContentDir() {
    const char* c = std::getenv("SKYLATCH_CONTENT_DIR");
    return c ? std::filesystem::path(c) : std::filesystem::path("content");
  }

  // The account as stored; characters as given (none: a new account).
  void Account(std::vector<NetworkBE::CharacterDB> characters, int freeDia = 0, int costDia = 0, int gold = 0) {
    UserDB u;
    u.Inventory.FreeDiamond = freeDia;
    u.Inventory.CostDiamond = costDia;
    u.Inventory.Gold = gold;
    u.SelectCharacter = kEllie;
    // Both pointers refer to locals of this call and are valid only until it returns.
    account->Set(&u, &characters);
  }
  // The default level 1 is below the first support threshold of 3, so tests of support cards pass
  // a higher one.
  static NetworkBE::CharacterDB Record(int64_t id, bool bought, std::vector<CharacterDeckDB> decks, int level = 1) {
    NetworkBE::CharacterDB r;
    r.CharacterId = id;
    r.IsBuy = bought;
    r.Level.Level = level;
    r.Decks = std::move(decks);
    return r;
  }
  void MakeDeck() {
    LobbyDeckServices s;
    s.meta = &meta;
    s.account = account.get();
    s.writer = &backend;
    s.insert = [this](const NetworkBE::CharacterDB& r) { backend.inserted.push_back(r); };
    // Preset 0 is owned and receives the whole theme list, for Ellie 14 ids; the model equips the
    // first twelve and leaves the rest on standby. Presets 1 and 2 start locked and empty.
    s.makeDefault = [this](const CharacterData& row) {
      NetworkBE::CharacterDB r;
      r.CharacterId = row.num;
      r.IsBuy = row.used == UsedState::DEFAULT;
      r.Decks.push_back({0, true, meta.Card->GetMyThemaCardIDs(row.thema)});
      r.Decks.push_back({1, false, {}});
      r.Decks.push_back({2, false, {}});
      return r;
    };
    deck = std::make_unique<LobbyDeckModel>(s);
    deck->Init(2);
  }

  std::filesystem::path root_;
  MetaDataManager meta;
  RefusingBackend backend;
  // Declared after meta and backend because it holds pointers to both: members are destroyed in
  // reverse order, so it goes before them.
  std::unique_ptr<AccountData> account;
  std::unique_ptr<LobbyDeckModel> deck;
};

}  // namespace lobby_test
