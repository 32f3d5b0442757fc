/*
 * Runs the lobby's purchases against backends that refuse or withhold writes, and checks that
 * balances, cards and characters change on success and otherwise stay as they were. The fixture
 * builds an account with two characters, two cards and 500 dia, then a deck and a LobbyPurchases
 * over them. Refusals are compared through a Snapshot taken before and after. Delayed answers come
 * from local writers that keep the completions until the test calls them; tests that install one
 * put the fixture's backend back at the end.
 */
#include <memory>
#include <deque>
#include <ostream>

#include "client/data/card_meta_data.h"
#include "client/lobby/lobby_purchases.h"
#include "tests/lobby/lobby_fixture.h"

using namespace lobby_test;
using Result = LobbyPurchases::Result;

namespace {
// Everything a purchase may touch, to compare before and after.
struct Snapshot {
  // Balances are kept twice, as stored in the inventory and as shown by Coin() and Dia(); a
  // refused purchase has to leave both alone.
  int32_t gold, freeDia, costDia, shownDia, shownGold;
  std::string characters;
  std::string cards;
  std::vector<int64_t> battleDeck;
  int preset;
  std::vector<bool> owned;
  bool operator==(const Snapshot&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Snapshot& s) {
  return o << "gold " << s.gold << " dia " << s.freeDia << "+" << s.costDia << " shown " << s.shownDia << "/" << s.shownGold
           << " preset " << s.preset << " deck " << s.battleDeck.size() << " cards " << s.cards << " chars " << s.characters;
}
}  // namespace

class PurchasesTest : public LobbyWorld {
 protected:
  void SetUp() override {
    LobbyWorld::SetUp();
    NetworkBE::CharacterDB ellie = Record(kEllie, true, {{0, true, {EllieCard(1), EllieCard(2)}}}, 6);
    ellie.UsedSkillPoint = 2;
    // Levels 3, 1 and 12 feed the reset test, which expects 2, 0 and 11 points back.
    ellie.Skills = {{1, {3, 0}}, {2, {1, 0}}, {3, {12, 0}}};
    // 200 + 300 makes the 500 dia from which the amounts expected below are counted; the second
    // character is not bought yet.
    Account({ellie, Record(kEleos, false, {})}, 200, 300, 500000);
    // A card at its highest level with surplus, and one ready to level up.
    CardDB top;
    top.CardId = EllieCard(1);
    top.Level = {13, 100000};
    CardDB ready;
    ready.CardId = EllieCard(2);
    ready.Level = {1, 2};
    account->user().Cards = {top, ready};
    // Brings the shown balances in line with the inventory before anything compares them.
    account->SetCoin(account->user().Inventory.GetCoin());
    account->SetDia(account->user().Inventory.GetDiamond());
    MakeDeck();
    purchases = std::make_unique<LobbyPurchases>(meta, *account, &backend, *deck);
  }
  Snapshot Take() {
    std::string chars;
    for (const auto& c : account->characters) chars += c.ToString();
    std::string cards;
    for (const auto& c : account->user().Cards)
      cards += std::to_string(c.CardId) + ":" + std::to_string(c.Level.Level) + "/" + std::to_string(c.Level.Exp) + ";";
    return {account->user().Inventory.Gold, account->user().Inventory.FreeDiamond, account->user().Inventory.CostDiamond,
            account->Dia(), account->Coin(), chars, cards, deck->GetBattleCard(), deck->CurrentPresetIndex(),
            deck->GetSelectCharacter().isBuyPreset};
  }
  // Runs `op` with the chosen writes refused and returns what it reported.
  Result Refused(bool user, bool character, const std::function<void(LobbyPurchases::Done)>& op) {
    backend.refuseUser = user;
    backend.refuseCharacter = character;
    // Starts as Busy so an operation that never reports cannot pass for Done. The value is read as
    // soon as op returns, so the backend has to answer within the call.
    Result got = Result::Busy;
    op([&](Result r) { got = r; });
    backend.refuseUser = backend.refuseCharacter = false;
    return got;
  }
  std::unique_ptr<LobbyPurchases> purchases;
};

TEST_F(PurchasesTest, RefusedWritesLeaveEverythingAsBefore) {
  CardExchange exchange{0, 100, 3, 0};
  exchange.surplus = 1000;
  exchange.Max();
  struct Op {
    const char* name;
    std::function<void(LobbyPurchases::Done)> run;
    // Picks the character that preset and character purchases act on. It runs before Take(), since
    // the snapshot also records the selected character's presets.
    std::function<void()> select;
    bool writesCharacter;
  };
  const std::vector<Op> ops = {
      {"preset", [&](auto d) { purchases->BuyPreset(1, d); }, [&] { deck->SetSelectCharacterIndex(0); }, true},
      {"character", [&](auto d) { purchases->BuyCharacter(d); }, [&] { deck->SetSelectCharacterIndex(1); }, true},
      {"card level-up", [&](auto d) { purchases->CardLevelUp(EllieCard(2), d); }, [&] { deck->SetSelectCharacterIndex(0); }, false},
      {"exchange", [&](auto d) { purchases->Exchange(EllieCard(1), exchange, 1000, d); }, [&] { deck->SetSelectCharacterIndex(0); }, false},
      {"skill upgrade", [&](auto d) { purchases->SkillUpgrade(kEllie, 0, 100000, 1, d); }, [&] { deck->SetSelectCharacterIndex(0); }, true},
      {"skill reset", [&](auto d) { purchases->SkillReset(kEllie, 100, d); }, [&] { deck->SetSelectCharacterIndex(0); }, true},
  };
  for (const auto& op : ops) {
    op.select();
    // Refuses the user write, the character write, then both. Four operations run all three cases
    // and the two without a character write run two, 16 in all.
    for (auto [user, character] : {std::pair{true, false}, std::pair{false, true}, std::pair{true, true}}) {
      if (!user && !op.writesCharacter) continue;  // nothing of this operation is refused
      const Snapshot before = Take();
      const Result r = Refused(user, character, op.run);
      EXPECT_NE(r, Result::Done) << op.name << " user " << user << " character " << character;
      EXPECT_EQ(Take(), before) << op.name << " user " << user << " character " << character;
      // A refusal must also end the busy state, or the next operation would be turned away.
      EXPECT_FALSE(purchases->Busy()) << op.name;
    }
  }
}

TEST_F(PurchasesTest, SuccessfulPurchasesApplyTheirChange) {
  bool done = false;
  // The preset costs 100 of the 500 dia and becomes the current one; the character bought next
  // takes another 150, leaving 250.
  purchases->BuyPreset(1, [&](Result r) { done = r == Result::Done; });
  EXPECT_TRUE(done);
  EXPECT_EQ(account->user().Inventory.GetDiamond(), 400);
  EXPECT_TRUE(deck->IsPresetOwned(1));
  EXPECT_EQ(deck->CurrentPresetIndex(), 1);

  deck->SetSelectCharacterIndex(1);
  purchases->BuyCharacter([&](Result r) { done = r == Result::Done; });
  EXPECT_TRUE(done);
  EXPECT_TRUE(account->GetMyCharacterDB(kEleos)->IsBuy);
  EXPECT_EQ(account->user().Inventory.GetDiamond(), 250);
  Result again = Result::Done;
  purchases->BuyCharacter([&](Result r) { again = r; });
  EXPECT_EQ(again, Result::AlreadyOwned);

  // The card has 100000 experience. Trading 99900 in lots of 100 makes 999 lots at 3 dia each,
  // 2997 in all; 100 experience stays and 1000 gold is spent.
  CardExchange exchange{99900, 100, 3, 0};
  exchange.Max();
  EXPECT_EQ(purchases->Exchange(EllieCard(1), exchange, 1000, [&](Result r) { done = r == Result::Done; }), Result::Done);
  EXPECT_TRUE(done);
  EXPECT_EQ(account->GetMyCardDB(EllieCard(1))->Level.Exp, 100);
  EXPECT_EQ(account->user().Inventory.Gold, 499000);
  EXPECT_EQ(account->user().Inventory.GetDiamond(), 250 + 2997);
}

TEST_F(PurchasesTest, SecondPressWhileAWriteIsInFlightIsRefused) {
  // A backend that holds the user write.
  struct Holding : IAccountWriter {
    // Completion of the latest user write; calling it plays the server's late answer. Character
    // writes are accepted at once.
    Completion held;
    void UpdateUserDB(const UserDB&, Completion d) override { held = d; }
    void UpdateCharacterDB(const NetworkBE::CharacterDB&, Completion d) override {
      if (d) d(true, "");
    }
  } holding;
  account->SetWriter(&holding);
  LobbyPurchases p(meta, *account, &holding, *deck);
  deck->SetSelectCharacterIndex(1);
  // Both start at values the test does not expect, so a callback that never runs shows up.
  Result first = Result::Busy, second = Result::Done;
  p.BuyCharacter([&](Result r) { first = r; });
  p.BuyCharacter([&](Result r) { second = r; });
  EXPECT_EQ(second, Result::Busy);
  ASSERT_TRUE(holding.held);
  holding.held(true, "");
  EXPECT_EQ(first, Result::Done);
  // Charged once for the two presses: 500 - 150.
  EXPECT_EQ(account->user().Inventory.GetDiamond(), 350);
  // holding is a local, so the account must not keep pointing at it.
  account->SetWriter(&backend);
}

TEST_F(PurchasesTest, ResetReturnsPointsAndSpendsItsDia) {
  bool done = false;
  EXPECT_EQ(purchases->SkillReset(kEllie, 100, [&](Result r) { done = r == Result::Done; }), Result::Done);
  ASSERT_TRUE(done);
  const auto* ellie = account->GetMyCharacterDB(kEllie);
  // Each skill drops to level 1 and returns level - 1 points: 3, 1 and 12 give 2 + 0 + 11, on top
  // of the 2 already there, so 15.
  EXPECT_EQ(ellie->UsedSkillPoint, 2 + 2 + 0 + 11);
  for (const auto& s : ellie->Skills) EXPECT_EQ(s.Level.Level, 1);
  EXPECT_EQ(account->user().Inventory.GetDiamond(), 400);
  // The price exceeds the 400 left; the refusal comes as the return value, with no callback given.
  EXPECT_EQ(purchases->SkillReset(kEllie, 100000, nullptr), Result::NotEnoughDia);
}

TEST_F(PurchasesTest, CurrencyStillAwaitingItsWriteIsNotSpent) {
  // Holds the user writes and keeps what each one would store.
  struct Holding : IAccountWriter {
    std::deque<Completion> held;  // answering one sends the next, so references must stay put
    std::vector<InventoryDB> stored;
    // Answers every held write from `from` on, those after `firstOk` accepted.
    void AnswerFrom(size_t from, size_t firstOk) {
      // size() is read again on each pass because an answer can append the next write, which this
      // loop then answers too. With from 0 and firstOk 2, writes 0 and 1 are refused and later
      // ones accepted.
      for (size_t i = from; i < held.size(); ++i) held[i](i >= firstOk, "");
    }
    void UpdateUserDB(const UserDB& u, Completion d) override {
      stored.push_back(u.Inventory);
      held.push_back(d);
    }
    void UpdateCharacterDB(const NetworkBE::CharacterDB&, Completion d) override {
      if (d) d(true, "");
    }
  };
  CardExchange exchange{0, 100, 3, 0};
  exchange.surplus = 1000;
  exchange.Max();
  struct Op {
    const char* name;
    int character;
    std::function<Result(LobbyPurchases&)> run;
  };
  // Turns a purchase that reports through its callback into one that returns a Result. The slot
  // starts as Done, so Done here means no refusal came during the call, not that the writes were
  // answered.
  auto viaDone = [](auto call) {
    return [call](LobbyPurchases& p) {
      // The answer may come later, when the writes are answered: keep its slot alive.
      auto got = std::make_shared<Result>(Result::Done);
      call(p, [got](Result r) { *got = r; });
      return *got;
    };
  };
  const std::vector<Op> ops = {
      {"preset", 0, viaDone([](LobbyPurchases& p, LobbyPurchases::Done d) { p.BuyPreset(1, d); })},
      {"character", 1, viaDone([](LobbyPurchases& p, LobbyPurchases::Done d) { p.BuyCharacter(d); })},
      {"card level-up", 0, [](LobbyPurchases& p) { return p.CardLevelUp(EllieCard(2), nullptr); }},
      {"exchange", 0, [&](LobbyPurchases& p) { return p.Exchange(EllieCard(1), exchange, 1000, nullptr); }},
      {"skill upgrade", 0, [](LobbyPurchases& p) { return p.SkillUpgrade(kEllie, 0, 100000, 1, nullptr); }},
      {"skill reset", 0, [](LobbyPurchases& p) { return p.SkillReset(kEllie, 100, nullptr); }},
  };
  for (const auto& op : ops) {
    // A fresh writer and LobbyPurchases for each operation, so indexes into held start at 0 and no
    // busy state carries over.
    Holding holding;
    account->SetWriter(&holding);
    LobbyPurchases p(meta, *account, &holding, *deck);
    deck->SetSelectCharacterIndex(op.character);
    auto& inv = account->user().Inventory;
    // With an empty inventory, the credits below are the one thing a purchase could spend.
    inv.Gold = inv.FreeDiamond = inv.CostDiamond = 0;
    // Credits from an earlier operation (a box, an offer), their writes unanswered.
    account->AddCoin(1000000, nullptr);
    account->AddDia(100000, nullptr, true);
    // Neither credit has been answered yet, so the purchase has to hold off instead of spending
    // them.
    EXPECT_EQ(op.run(p), Result::Busy) << op.name;
    // The server refuses the credits; anything written after them is accepted.
    holding.AnswerFrom(0, 2);
    // The refused credits are taken back; had a purchase spent them, the balance would now be
    // below zero.
    EXPECT_EQ(inv.Gold, 0) << op.name;
    EXPECT_EQ(inv.GetDiamond(), 0) << op.name;
    for (const auto& s : holding.stored)
      EXPECT_TRUE(s.Gold >= 0 && s.FreeDiamond >= 0 && s.CostDiamond >= 0) << op.name << " stored a negative balance";
    EXPECT_FALSE(p.Busy()) << op.name;

    // Once the credits are answered, the purchase goes ahead.
    const size_t next = holding.held.size();
    account->AddCoin(1000000, nullptr);
    account->AddDia(100000, nullptr, true);
    // Both arguments are next, so the two new credits, at next and next + 1, are accepted.
    holding.AnswerFrom(next, next);
    EXPECT_EQ(op.run(p), Result::Done) << op.name;
    // Skips the two credits answered above and accepts the purchase's own writes, which must end
    // its busy state.
    holding.AnswerFrom(next + 2, next);
    EXPECT_FALSE(p.Busy()) << op.name;
  }
  account->SetWriter(&backend);
}
