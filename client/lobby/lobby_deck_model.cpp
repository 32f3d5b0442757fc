/*
 * Keeps the decks of each character in memory, a few presets each, and copies edits to the
 * account's records. A preset has fixed slots where 0 means empty, waiting lists for the
 * character's own theme cards (list 0) and shared cards (list 1), and a list of equipped support
 * cards from other themes. Init must run first: it creates the characters, their presets and the
 * support counters, then fills them from the account. Equipping, removing and replacing work on
 * the selected character's current preset and end in SaveDeckInfo. The support counters mirror the
 * support lists, so a change to such a list is followed by SyncSupportCount.
 */
#include "client/lobby/lobby_deck_model.h"

#include <algorithm>
#include <set>

#include "client/data/account_data.h"
#include "client/data/account_writer.h"
#include "client/data/card_meta_data.h"
#include "client/data/character_meta_data.h"
#include "client/data/config_meta_data.h"
#include "client/data/const.h"
#include "client/data/debugb.h"
#include "client/data/meta_data_manager.h"
#include "client/rules/const_match.h"

namespace {
constexpr int kSlots = Const::MAX_DEVIL_EQUIP_COUNT;
constexpr int kPresets = Const::MAX_PRESET_COUNT;
}  // namespace

void DeckPresetData::Init(int cardTypeCount) {
  EquipCardIds.fill(0);
  MyAnotherThemaCardList.clear();
  // At least two lists, because LoadCharacter and UnlockPreset index lists 0 and 1 without a
  // check.
  StandByCardIdList.assign(static_cast<size_t>(std::max(cardTypeCount, 2)), {});
}

LobbyDeckModel::LobbyDeckModel(LobbyDeckServices services) : s_(std::move(services)) {}

// The order matters: presets can be sized only once CreatePreset has made the characters, and
// LoadDeckInfo writes into presets and counters that must already exist.
void LobbyDeckModel::Init(int cardTypeCount) {
  cardTypeCount_ = std::max(cardTypeCount, 2);
  CreatePreset();
  for (auto& c : CharacterDecks) {
    c.DeckPresets.resize(kPresets);
    for (auto& p : c.DeckPresets) p.Init(cardTypeCount_);
  }
  // The counters are replaced, so an observable taken before a second Init is not fed by the new
  // ones.
  supportCounts_.clear();
  for (size_t i = 0; i < CharacterDecks.size() * kPresets; ++i)
    supportCounts_.push_back(std::make_unique<rx::ReactiveProperty<int32_t>>(0));
  DefaultCharacter();
  LoadDeckInfo();
}

void LobbyDeckModel::CreatePreset() {
  CharacterDecks.clear();
  // Fewer flags than presets would leave presets without an owner flag: never below three.
  deckMax_ = std::max(kPresets, s_.meta->Config->GetInt("CHARACTER_DECK_MAX"));
  const int count = s_.meta->Character->GetAllCharacterCount();
  const auto& rows = s_.meta->Character->Characters();
  // Deck i is made from metadata row i, and LoadDeckInfo later pairs the two by that same index,
  // so no row may be skipped here.
  for (int i = 0; i < count && i < static_cast<int>(rows.size()); ++i) {
    CharacterDeckData d;
    d.CharacterId = rows[static_cast<size_t>(i)].num;
    d.isBuyPreset.assign(static_cast<size_t>(deckMax_), false);
    d.isBuyPreset[0] = true;
    CharacterDecks.push_back(std::move(d));
  }
}

void LobbyDeckModel::DefaultCharacter() {
  const int64_t id = s_.account->GetSelectCharacterID();
  int index = s_.meta->Character->GetCharacterIndex(id);
  // An unknown or unset character falls back to the first one, and the account is then given that
  // choice so both sides agree.
  if (index < 0 || index >= static_cast<int>(CharacterDecks.size())) index = 0;
  selectCharacterIndex_.SetValue(index);
  if (const CharacterData* row = CurrentCharacterRow()) s_.account->SelectCharacter(*row);
}

const CharacterData* LobbyDeckModel::CurrentCharacterRow() const {
  if (CharacterDecks.empty()) return nullptr;
  return s_.meta->Character->GetCharacter(CurrentCharacterId());
}

NetworkBE::CharacterDB* LobbyDeckModel::RecordOf(int64_t characterId) const {
  return s_.account->GetMyCharacterDB(characterId);
}

// Pads the record to one deck per preset, so callers can index any preset. A record with one deck
// gains indices 1 and 2, both unowned; only a deck added at index 0 is owned.
void LobbyDeckModel::EnsureDecks(NetworkBE::CharacterDB& record) const {
  while (static_cast<int>(record.Decks.size()) < kPresets) {
    CharacterDeckDB deck;
    deck.Index = static_cast<int32_t>(record.Decks.size());
    deck.Owner = deck.Index == 0;
    record.Decks.push_back(deck);
  }
}

void LobbyDeckModel::LoadDeckInfo() {
  const auto& rows = s_.meta->Character->Characters();
  for (size_t i = 0; i < CharacterDecks.size(); ++i) LoadCharacter(CharacterDecks[i], rows[i]);
  for (int c = 0; c < static_cast<int>(CharacterDecks.size()); ++c)
    for (int p = 0; p < kPresets; ++p) SyncSupportCount(c, p);
}

// Rebuilds all presets of one character from its account record, creating the record when there is
// none. The waiting lists are not stored: they are worked out as the cards available to the
// character minus the equipped ones.
void LobbyDeckModel::LoadCharacter(CharacterDeckData& deck, const CharacterData& row) {
  NetworkBE::CharacterDB* record = RecordOf(deck.CharacterId);
  if (!record) {
    NetworkBE::CharacterDB fresh = s_.makeDefault ? s_.makeDefault(row) : NetworkBE::CharacterDB{};
    // Set after makeDefault, which may be absent, so that the lookup below finds the record under
    // this character's id.
    fresh.CharacterId = row.num;
    s_.account->AddNewCharacter(fresh);
    if (s_.insert) s_.insert(fresh);
    // Looked up again to point at the account's own entry, not at the local copy. It may still be
    // null, and then the presets load as missing decks.
    record = RecordOf(deck.CharacterId);
  }
  const CardMetaData& cards = *s_.meta->Card;
  for (int p = 0; p < kPresets; ++p) {
    DeckPresetData& preset = deck.DeckPresets[static_cast<size_t>(p)];
    preset.Init(cardTypeCount_);
    const CharacterDeckDB* stored = record && p < static_cast<int>(record->Decks.size()) ? &record->Decks[static_cast<size_t>(p)] : nullptr;
    // A missing deck is an empty one, owned only for the first preset.
    deck.isBuyPreset[static_cast<size_t>(p)] = stored ? (stored->Owner || p == 0) : p == 0;
    if (stored) {
      // Stored decks come from outside: keep only ids of this side's cards, each once.
      std::set<int64_t> seen;
      // Cards keep their stored position, and entries past the last slot are ignored. A dropped
      // card leaves its slot empty instead of shifting the rest: stored 5, 0, 5, 7, all allowed,
      // becomes 5, 0, 0, 7.
      for (size_t j = 0; j < stored->Cards.size() && j < static_cast<size_t>(kSlots); ++j) {
        const int64_t id = stored->Cards[j];
        if (id <= 0) continue;
        const CardData* card = cards.Get(id);
        // Support cards from another theme pass too, as long as that theme belongs to the
        // character's race.
        const bool allowed = card && (card->cardKindType == CardKindType::Thema || card->cardKindType == CardKindType::Shared) &&
                             CardMetaData::CardRacesType(card->thema) == row.races;
        if (!allowed || !seen.insert(id).second) {
          Debugb::Warn("[Deck] dropped card " + std::to_string(id) + " from a stored deck of " + std::to_string(row.num));
          continue;
        }
        preset.EquipCardIds[j] = id;
      }
    }
    std::vector<int64_t> theme = cards.GetMyThemaCardIDs(row.thema);
    std::vector<int64_t> shared = cards.GetSharedCardIDs(row);
    // Takes each equipped card out of the waiting lists, so that a card is either equipped or
    // waiting, not both.
    for (int64_t id : preset.EquipCardIds) {
      if (id <= 0) continue;
      auto t = std::find(theme.begin(), theme.end(), id);
      if (t != theme.end()) {
        theme.erase(t);
        continue;
      }
      // A theme card that is not in the character's own theme list must come from another theme,
      // so it counts as a support card. This is how support cards are recognised after loading;
      // the record does not mark them.
      const CardData* card = cards.Get(id);
      if (card && card->cardKindType == CardKindType::Thema) {
        preset.MyAnotherThemaCardList.push_back(id);
      } else {
        auto s = std::find(shared.begin(), shared.end(), id);
        if (s != shared.end()) shared.erase(s);
      }
    }
    preset.StandByCardIdList[0].insert(preset.StandByCardIdList[0].end(), theme.begin(), theme.end());
    preset.StandByCardIdList[1].insert(preset.StandByCardIdList[1].end(), shared.begin(), shared.end());
  }
}

// The preset is reset before the character index changes, so code reacting to the new character
// already reads preset 0. Selecting the same character again keeps its preset.
void LobbyDeckModel::SetSelectCharacterIndex(int index) {
  if (index < 0 || index >= static_cast<int>(CharacterDecks.size())) return;
  // Another character opens on its first preset, which it always owns: a preset index kept
  // from the last character could name one this character has not bought.
  if (index != SelectCharacterIndex()) currentPresetIndex_.SetValue(0);
  selectCharacterIndex_.SetValue(index);
}

void LobbyDeckModel::SetCurrentPresetIndex(int index) {
  // Checks the range only; whether the preset is owned is answered by IsPresetOwned.
  if (index < 0 || index >= kPresets) return;
  currentPresetIndex_.SetValue(index);
}

rx::Observable<int32_t> LobbyDeckModel::ObserveAnotherThemaCardCount(int characterIndex, int presetIndex) const {
  // The counters lie in one flat list, character by character: with three presets, character 2 and
  // preset 1 give 2 * 3 + 1 = 7. An index past the end throws here, while SyncSupportCount ignores
  // it.
  const size_t at = static_cast<size_t>(characterIndex * kPresets + presetIndex);
  return supportCounts_.at(at)->AsObservable();
}

void LobbyDeckModel::SyncSupportCount(int characterIndex, int presetIndex) {
  const size_t at = static_cast<size_t>(characterIndex * kPresets + presetIndex);
  if (at >= supportCounts_.size()) return;
  const auto& preset = CharacterDecks[static_cast<size_t>(characterIndex)].DeckPresets[static_cast<size_t>(presetIndex)];
  supportCounts_[at]->SetValue(static_cast<int32_t>(preset.MyAnotherThemaCardList.size()));
}

DeckPresetData& LobbyDeckModel::GetCurPreset() {
  return GetSelectCharacter().DeckPresets.at(static_cast<size_t>(CurrentPresetIndex()));
}
const DeckPresetData& LobbyDeckModel::GetCurPreset() const {
  return GetSelectCharacter().DeckPresets.at(static_cast<size_t>(CurrentPresetIndex()));
}

// Packs the deck in slot order without its gaps: slots 5, 0, 7 give 5, 7.
std::vector<int64_t> LobbyDeckModel::GetBattleCard() const {
  std::vector<int64_t> out;
  for (int64_t id : GetCurPreset().EquipCardIds)
    if (id > 0) out.push_back(id);
  return out;
}

// Returns the first match, so asking for card 0 finds the first empty slot; EquipIntoEmptySlot
// relies on this. -1 means no match.
int LobbyDeckModel::GetCurPresetEquipCardIndex(int64_t cardId) const {
  const auto& slots = GetCurPreset().EquipCardIds;
  for (int i = 0; i < kSlots; ++i)
    if (slots[static_cast<size_t>(i)] == cardId) return i;
  return -1;
}

// Writes one slot and, for a support card, keeps the support list in step. The flag describes the
// card being put in or, when cardId is 0, the one being taken out. Writing a card straight over a
// support card would leave the old id in the list, so the slot has to be cleared first. Waiting
// lists and saving are left to the caller.
void LobbyDeckModel::SetCurPresetEquipCardID(int index, int64_t cardId, bool isAnotherThemaCard) {
  if (index < 0 || index >= kSlots) return;
  DeckPresetData& preset = GetCurPreset();
  const int64_t previous = preset.EquipCardIds[static_cast<size_t>(index)];
  preset.EquipCardIds[static_cast<size_t>(index)] = cardId;
  if (isAnotherThemaCard) {
    auto& list = preset.MyAnotherThemaCardList;
    if (cardId != 0) {
      list.push_back(cardId);
    } else {
      auto it = std::find(list.begin(), list.end(), previous);
      if (it != list.end()) list.erase(it);
    }
    SyncSupportCount();
  }
}

bool LobbyDeckModel::IsAnotherThemaCard(int64_t cardId) const {
  const auto& list = GetCurPreset().MyAnotherThemaCardList;
  return std::find(list.begin(), list.end(), cardId) != list.end();
}

int LobbyDeckModel::GetCurPresetFromCardCount(FromCardType from) const {
  return static_cast<int>(GetCurPresetFromCards(from).size());
}

const std::vector<int64_t>& LobbyDeckModel::GetCurPresetFromCards(FromCardType from) const {
  // Static so that the reference returned for an unknown list stays valid. Otherwise the caller
  // gets the live list, which later adds and removes change.
  static const std::vector<int64_t> none;
  const int i = static_cast<int>(from);
  const auto& lists = GetCurPreset().StandByCardIdList;
  if (i < 0 || i >= static_cast<int>(lists.size())) return none;
  return lists[static_cast<size_t>(i)];
}

void LobbyDeckModel::AddCurPresetFromCard(int64_t cardId, FromCardType from) {
  const int i = static_cast<int>(from);
  auto& lists = GetCurPreset().StandByCardIdList;
  if (i < 0 || i >= static_cast<int>(lists.size())) return;
  lists[static_cast<size_t>(i)].push_back(cardId);
}

// Removes by position, so the index must come from the list as it is now; an earlier add or remove
// may have moved the cards.
void LobbyDeckModel::RemoveCurPresetFromCardAt(int index, FromCardType from) {
  const int i = static_cast<int>(from);
  auto& lists = GetCurPreset().StandByCardIdList;
  if (i < 0 || i >= static_cast<int>(lists.size())) return;
  auto& list = lists[static_cast<size_t>(i)];
  if (index < 0 || index >= static_cast<int>(list.size())) return;
  list.erase(list.begin() + index);
}

bool LobbyDeckModel::IsPresetOwned(int index) const {
  const auto& flags = GetSelectCharacter().isBuyPreset;
  // Both limits are needed, since a character can have more flags than there are presets when the
  // configured deck maximum is larger.
  return index >= 0 && index < kPresets && index < static_cast<int>(flags.size()) && flags[static_cast<size_t>(index)];
}

// Gives the waiting list a card returns to. For an unknown card or another kind the result is -1,
// and callers then add it to no list.
int LobbyDeckModel::KindList(int64_t cardId) const {
  const CardData* card = s_.meta->Card->Get(cardId);
  if (!card) return -1;
  if (card->cardKindType == CardKindType::Thema) return 0;
  if (card->cardKindType == CardKindType::Shared) return 1;
  return -1;
}

int LobbyDeckModel::SupportSlotCount() const { return s_.account->GetMyCharacterSupportCardMaxCount(CurrentCharacterId()); }

// Both refusals come before the first change, so a failed equip leaves the deck as it was. The
// support limit is tested first, so it is the answer even when the deck is also full.
LobbyDeckModel::EquipResult LobbyDeckModel::EquipIntoEmptySlot(int64_t cardId, FromCardType from, int position) {
  const bool support = from == FromCardType::AnotherThemaCard;
  if (support && GetCurAnotherThemaCardCount() >= SupportSlotCount()) return EquipResult::SupportLimit;
  const int slot = GetCurPresetEquipCardIndex(0);
  if (slot < 0) return EquipResult::NoEmptySlot;
  SetCurPresetEquipCardID(slot, cardId, support);
  // A support card is not taken from the model's waiting lists, so position has no use for it.
  if (!support) RemoveCurPresetFromCardAt(position, from);
  SaveDeckInfo();
  return EquipResult::Equipped;
}

bool LobbyDeckModel::RemoveEquipped(int64_t cardId) {
  const int slot = GetCurPresetEquipCardIndex(cardId);
  // Id 0 would match an empty slot, hence the test on the id besides the one on the slot.
  if (slot < 0 || cardId <= 0) return false;
  // Must be asked before the slot is cleared, because clearing also takes the card off the support
  // list.
  const bool support = IsAnotherThemaCard(cardId);
  if (!support) {
    const int list = KindList(cardId);
    if (list >= 0) AddCurPresetFromCard(cardId, static_cast<FromCardType>(list));
  }
  SetCurPresetEquipCardID(slot, 0, support);
  SaveDeckInfo();
  return true;
}

// Swaps a waiting card into the slot of an equipped one. All refusals come before the first
// change, so false means nothing was altered.
bool LobbyDeckModel::Replace(int64_t waitingId, FromCardType from, int position, int64_t replacedId) {
  const int slot = GetCurPresetEquipCardIndex(replacedId);
  if (slot < 0 || replacedId <= 0) return false;
  const bool replacedSupport = IsAnotherThemaCard(replacedId);
  const bool waitingSupport = from == FromCardType::AnotherThemaCard;
  // Only a support card taking the place of a non-support card raises the support count. Swapping
  // support for support leaves it equal, so that is allowed even at the limit.
  if (waitingSupport && !replacedSupport && GetCurAnotherThemaCardCount() >= Const::MAX_ANOTHER_THEMA_CARD_COUNT)
    return false;
  // The support-slot rule of an empty-slot equip still holds once the replaced card is out.
  if (waitingSupport && !replacedSupport && GetCurAnotherThemaCardCount() >= SupportSlotCount()) return false;
  if (!waitingSupport) RemoveCurPresetFromCardAt(position, from);
  if (!replacedSupport) {
    const int list = KindList(replacedId);
    if (list >= 0) AddCurPresetFromCard(replacedId, static_cast<FromCardType>(list));
  }
  // Two writes, since the outgoing and incoming cards may differ in kind. Replacing support card 7
  // by the character's own card 5 first empties the slot and removes 7 from the support list, then
  // writes 5 without touching that list.
  SetCurPresetEquipCardID(slot, 0, replacedSupport);
  SetCurPresetEquipCardID(slot, waitingId, waitingSupport);
  SaveDeckInfo();
  return true;
}

void LobbyDeckModel::UnlockPreset(int index) {
  if (index < 0 || index >= kPresets) return;
  // Made current first, because SyncSupportCount below works on the current preset.
  SetCurrentPresetIndex(index);
  CharacterDeckData& deck = GetSelectCharacter();
  deck.isBuyPreset[static_cast<size_t>(index)] = true;
  // The model's own character, never the account selection synced a frame later.
  const CharacterData* row = CurrentCharacterRow();
  if (!row) return;
  const std::vector<int64_t> theme = s_.meta->Card->GetMyThemaCardIDs(row->thema);
  DeckPresetData& preset = deck.DeckPresets[static_cast<size_t>(index)];
  preset.Init(cardTypeCount_);
  // Theme cards fill the slots in list order and the rest wait: with 12 slots and 14 cards, the
  // first twelve are equipped and two go to list 0.
  for (size_t j = 0; j < static_cast<size_t>(kSlots) && j < theme.size(); ++j) preset.EquipCardIds[j] = theme[j];
  for (size_t j = static_cast<size_t>(kSlots); j < theme.size(); ++j) preset.StandByCardIdList[0].push_back(theme[j]);
  std::vector<int64_t> shared = s_.meta->Card->GetSharedCardIDs(*row);
  preset.StandByCardIdList[1] = shared;
  // Init emptied the support list, so this brings the preset's counter back to 0.
  SyncSupportCount();
  if (NetworkBE::CharacterDB* record = RecordOf(deck.CharacterId)) {
    EnsureDecks(*record);
    // The full theme list is stored, even if longer than the slots; LoadCharacter reads only as
    // many entries as there are slots. Only the account's record changes here, the writer is not
    // called.
    record->Decks[static_cast<size_t>(index)] = CharacterDeckDB{index, true, theme};
  }
}

// Copies the current preset's cards into the account's record and hands the whole record to the
// writer, if there is one. Other presets keep what the record already held. Without a record
// nothing is saved.
void LobbyDeckModel::SaveDeckInfo() {
  NetworkBE::CharacterDB* record = RecordOf(CurrentCharacterId());
  if (!record) return;
  EnsureDecks(*record);
  const auto& slots = GetCurPreset().EquipCardIds;
  // Empty slots are written as 0, which is what lets LoadCharacter put each card back in its
  // place.
  record->Decks[static_cast<size_t>(CurrentPresetIndex())].Cards.assign(slots.begin(), slots.end());
  if (s_.writer) s_.writer->UpdateCharacterDB(*record, nullptr);
}

CharacterDeckData LobbyDeckModel::CopyCharacter(int index) const { return CharacterDecks.at(static_cast<size_t>(index)); }

// Puts back a state taken with CopyCharacter and brings the counters in line with the restored
// support lists. Only the model changes; the account's record is not written.
void LobbyDeckModel::RestoreCharacter(int index, const CharacterDeckData& data) {
  CharacterDecks.at(static_cast<size_t>(index)) = data;
  for (int p = 0; p < kPresets; ++p) SyncSupportCount(index, p);
}
