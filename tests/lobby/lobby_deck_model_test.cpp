#include <algorithm>

#include "tests/lobby/lobby_fixture.h"

using namespace lobby_test;

namespace {
std::vector<int64_t> Ids(int from, int to, int64_t (*of)(int)) {
  std::vector<int64_t> v;
  for (int n = from; n <= to; ++n) v.push_back(of(n));
  return v;
}
}  // namespace

class DeckModelTest : public LobbyWorld {};

TEST_F(DeckModelTest, NewAccountGetsDefaultRowsWithTheFirstTwelveThemeCardsEquipped) {
  Account({});
  MakeDeck();
  ASSERT_EQ(backend.inserted.size(), 3u);  // every playable character
  EXPECT_EQ(deck->CurrentCharacterId(), kEllie);
  EXPECT_EQ(deck->GetBattleCard(), Ids(1, 12, EllieCard));
  EXPECT_EQ(deck->GetCurPresetFromCards(FromCardType::Thema), Ids(13, 14, EllieCard));
  EXPECT_EQ(deck->GetCurPresetFromCards(FromCardType::Shared), Ids(1, 3, SharedCard));
  EXPECT_TRUE(deck->IsPresetOwned(0));
  EXPECT_FALSE(deck->IsPresetOwned(1));
  EXPECT_FALSE(deck->IsPresetOwned(2));
}

TEST_F(DeckModelTest, StoredDecksAreCheckedWhereTheyEnter) {
  // Short deck, a support card of another theme, an equipped shared card, then ids that must
  // not load: unknown, the other side's, a repeat.
  Account({Record(kEllie, true,
                  {{0, true, {EllieCard(1), 0, EleosCard(2), SharedCard(2), 99999999, RianCard(3), EllieCard(1)}}})});
  MakeDeck();
  const auto& slots = deck->GetCurPresetEquipCards();
  EXPECT_EQ(slots[0], EllieCard(1));
  EXPECT_EQ(slots[1], 0);
  EXPECT_EQ(slots[2], EleosCard(2));
  EXPECT_EQ(slots[3], SharedCard(2));
  for (int i = 4; i < 12; ++i) EXPECT_EQ(slots[static_cast<size_t>(i)], 0) << i;
  EXPECT_EQ(deck->GetCurAnotherThemaCard(), std::vector<int64_t>{EleosCard(2)});
  EXPECT_EQ(deck->GetCurPresetFromCards(FromCardType::Shared), (std::vector<int64_t>{SharedCard(1), SharedCard(3)}));
  EXPECT_EQ(deck->GetCurPresetFromCardCount(FromCardType::Thema), 13);
}

TEST_F(DeckModelTest, MissingDecksAndAMissingDeckCountLoadAsEmpty) {
  meta.LoadChartConfigMeta(Rows({}));  // no CHARACTER_DECK_MAX
  Account({Record(kEllie, true, {})});
  MakeDeck();
  EXPECT_EQ(deck->DeckMax(), 3);
  EXPECT_TRUE(deck->IsPresetOwned(0));
  EXPECT_FALSE(deck->IsPresetOwned(2));
  EXPECT_TRUE(deck->GetBattleCard().empty());
  deck->SetCurrentPresetIndex(2);
  deck->SaveDeckInfo();  // grows the record instead of writing past its decks
  ASSERT_EQ(account->GetMyCharacterDB(kEllie)->Decks.size(), 3u);
}

TEST_F(DeckModelTest, SavingWritesTwelveIdsInSlotOrder) {
  Account({Record(kEllie, true, {{0, true, Ids(1, 9, EllieCard)}})});
  MakeDeck();
  deck->SaveDeckInfo();
  ASSERT_FALSE(backend.storedCharacters.empty());
  const auto& cards = backend.storedCharacters.back().Decks[0].Cards;
  std::vector<int64_t> expected = Ids(1, 9, EllieCard);
  expected.resize(12, 0);
  EXPECT_EQ(cards, expected);
}

TEST_F(DeckModelTest, EditsMoveCardsBetweenSlotsAndTheEndsOfStandbyLists) {
  Account({Record(kEllie, true, {{0, true, Ids(1, 11, EllieCard)}})});
  MakeDeck();
  // Remove appends to the end of its kind's list.
  ASSERT_TRUE(deck->RemoveEquipped(EllieCard(3)));
  EXPECT_EQ(deck->GetCurPresetFromCards(FromCardType::Thema), (std::vector<int64_t>{EllieCard(12), EllieCard(13), EllieCard(14), EllieCard(3)}));
  // Equip takes the first empty slot (the one just freed) and leaves the list at its position.
  EXPECT_EQ(deck->EquipIntoEmptySlot(SharedCard(2), FromCardType::Shared, 1), LobbyDeckModel::EquipResult::Equipped);
  EXPECT_EQ(deck->GetCurPresetEquipCards()[2], SharedCard(2));
  EXPECT_EQ(deck->GetCurPresetFromCards(FromCardType::Shared), (std::vector<int64_t>{SharedCard(1), SharedCard(3)}));
  EXPECT_EQ(deck->EquipIntoEmptySlot(EllieCard(12), FromCardType::Thema, 0), LobbyDeckModel::EquipResult::Equipped);
  // Full: nothing changes until a slot is chosen, then the two swap.
  EXPECT_EQ(deck->EquipIntoEmptySlot(EllieCard(13), FromCardType::Thema, 0), LobbyDeckModel::EquipResult::NoEmptySlot);
  EXPECT_EQ(deck->GetCurPresetFromCardCount(FromCardType::Thema), 3);
  ASSERT_TRUE(deck->Replace(EllieCard(13), FromCardType::Thema, 0, EllieCard(5)));
  EXPECT_EQ(deck->GetCurPresetEquipCards()[4], EllieCard(13));
  EXPECT_EQ(deck->GetCurPresetFromCards(FromCardType::Thema), (std::vector<int64_t>{EllieCard(14), EllieCard(3), EllieCard(5)}));
  // A position past the list changes nothing.
  deck->RemoveCurPresetFromCardAt(3, FromCardType::Thema);
  EXPECT_EQ(deck->GetCurPresetFromCardCount(FromCardType::Thema), 3);
}

TEST_F(DeckModelTest, SupportCardsFollowTheSlotCountAndTheReplaceLimit) {
  // Level 6: two support slots (thresholds 3 and 6).
  Account({Record(kEllie, true, {{0, true, Ids(1, 10, EllieCard)}}, 6), Record(kEleos, true, {})});
  MakeDeck();
  EXPECT_EQ(deck->SupportSlotCount(), 2);
  EXPECT_EQ(deck->EquipIntoEmptySlot(EleosCard(1), FromCardType::AnotherThemaCard, 0), LobbyDeckModel::EquipResult::Equipped);
  EXPECT_EQ(deck->EquipIntoEmptySlot(EleosCard(2), FromCardType::AnotherThemaCard, 0), LobbyDeckModel::EquipResult::Equipped);
  EXPECT_EQ(deck->EquipIntoEmptySlot(EleosCard(3), FromCardType::AnotherThemaCard, 0), LobbyDeckModel::EquipResult::SupportLimit);
  // Replacing a support card by a support card is always allowed; a removed one goes to no list.
  EXPECT_TRUE(deck->Replace(EleosCard(3), FromCardType::AnotherThemaCard, 0, EleosCard(1)));
  EXPECT_EQ(deck->GetCurAnotherThemaCard(), (std::vector<int64_t>{EleosCard(2), EleosCard(3)}));
  EXPECT_FALSE(deck->Replace(EleosCard(1), FromCardType::AnotherThemaCard, 0, EllieCard(1)));
  EXPECT_TRUE(deck->RemoveEquipped(EleosCard(3)));
  EXPECT_EQ(deck->GetCurAnotherThemaCardCount(), 1);
  for (int from : {0, 1}) {
    const auto& list = deck->GetCurPresetFromCards(static_cast<FromCardType>(from));
    EXPECT_EQ(std::count(list.begin(), list.end(), EleosCard(3)), 0);
  }
}

TEST_F(DeckModelTest, UnlockedPresetFillsFromTheModelsCharacterAndShortThemesFillFewerSlots) {
  Account({Record(kEllie, true, {{0, true, Ids(1, 12, EllieCard)}}), Record(kEleos, true, {{0, true, {}}})});
  MakeDeck();
  deck->SetSelectCharacterIndex(1);  // Eleos: three theme cards; the account selection lags a frame
  deck->UnlockPreset(1);
  EXPECT_EQ(deck->CurrentPresetIndex(), 1);
  EXPECT_TRUE(deck->IsPresetOwned(1));
  EXPECT_EQ(deck->GetBattleCard(), Ids(1, 3, EleosCard));
  EXPECT_TRUE(deck->GetCurPresetFromCards(FromCardType::Thema).empty());
  const auto& stored = account->GetMyCharacterDB(kEleos)->Decks;
  ASSERT_EQ(stored.size(), 3u);
  EXPECT_TRUE(stored[1].Owner);
  EXPECT_EQ(stored[1].Cards, Ids(1, 3, EleosCard));
}

TEST_F(DeckModelTest, AnotherCharacterAlwaysOpensOnItsFirstPreset) {
  // Ellie shows her second preset; Rian owns only his first, which is full.
  Account({Record(kEllie, true, {{0, true, Ids(1, 12, EllieCard)}, {1, true, Ids(1, 8, EllieCard)}}),
           Record(kRian, true, {{0, true, Ids(1, 12, RianCard)}})});
  MakeDeck();
  deck->SetCurrentPresetIndex(1);
  ASSERT_EQ(deck->GetBattleCard().size(), 8u);
  deck->SetSelectCharacterIndex(2);
  EXPECT_EQ(deck->CurrentPresetIndex(), 0);
  EXPECT_EQ(deck->GetBattleCard(), Ids(1, 12, RianCard));
  // An edit now lands in Rian's first preset, not in one he does not own.
  ASSERT_TRUE(deck->RemoveEquipped(RianCard(12)));
  const auto& rian = account->GetMyCharacterDB(kRian)->Decks;
  EXPECT_EQ(rian[0].Cards[11], 0);
  EXPECT_TRUE(rian.size() < 2 || rian[1].Cards.empty());
  // Back to Ellie: her first preset again, whatever was shown before.
  deck->SetSelectCharacterIndex(0);
  EXPECT_EQ(deck->CurrentPresetIndex(), 0);
  EXPECT_EQ(deck->GetBattleCard(), Ids(1, 12, EllieCard));
  // Selecting the character already shown keeps its preset.
  deck->SetCurrentPresetIndex(1);
  deck->SetSelectCharacterIndex(0);
  EXPECT_EQ(deck->CurrentPresetIndex(), 1);
}
