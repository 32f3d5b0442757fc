#pragma once
// Every playable character's three deck presets of 12 slots, which presets the player owns,
// the cards standing by for each preset and the support cards lent from other themes. Loaded
// once per lobby from the account's character records (which are outside input: unknown,
// foreign or repeated ids are dropped), and every slot edit is written back to the record.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "client/data/backend_records.h"
#include "client/lobby/lobby_types.h"
#include "client/data/const.h"
#include "client/rules/const_match.h"
#include "platform/rx/observable.h"
#include "platform/rx/reactive_property.h"

class AccountData;
class IAccountWriter;
class MetaDataManager;
class CharacterData;

struct DeckPresetData {
  std::array<int64_t, Const::MAX_DEVIL_EQUIP_COUNT> EquipCardIds{};
  // The equipped support cards in the order they were equipped; the count is observable.
  std::vector<int64_t> MyAnotherThemaCardList;
  // 0: own theme cards standing by, 1: the side's shared cards standing by.
  std::vector<std::vector<int64_t>> StandByCardIdList;

  void Init(int cardTypeCount);
};

struct CharacterDeckData {
  int64_t CharacterId = 0;
  std::vector<bool> isBuyPreset;  // at least MAX_PRESET_COUNT entries; entry 0 owned
  std::vector<DeckPresetData> DeckPresets;
};

// Where the deck model reaches the backend: character writes through the account writer and
// new rows through `insert`; `makeDefault` builds a fresh record for a character.
struct LobbyDeckServices {
  MetaDataManager* meta = nullptr;
  AccountData* account = nullptr;
  IAccountWriter* writer = nullptr;
  std::function<void(const NetworkBE::CharacterDB&)> insert;
  std::function<NetworkBE::CharacterDB(const CharacterData&)> makeDefault;
};

class LobbyDeckModel {
 public:
  enum class EquipResult { Equipped, NoEmptySlot, SupportLimit };

  explicit LobbyDeckModel(LobbyDeckServices services);

  void Init(int cardTypeCount);

  // Selection.
  int SelectCharacterIndex() const { return selectCharacterIndex_.Value(); }
  // Another character opens on its first preset.
  void SetSelectCharacterIndex(int index);
  int CurrentPresetIndex() const { return currentPresetIndex_.Value(); }
  void SetCurrentPresetIndex(int index);
  rx::Observable<int> ObservableSelectCardIndex() const { return selectCharacterIndex_.AsObservable(); }
  rx::Observable<int> ObserverCurrentPresetIndex() const { return currentPresetIndex_.AsObservable(); }
  rx::Observable<int32_t> ObserveAnotherThemaCardCount(int characterIndex, int presetIndex) const;

  const std::vector<CharacterDeckData>& Characters() const { return CharacterDecks; }
  CharacterDeckData& GetSelectCharacter() { return CharacterDecks.at(static_cast<size_t>(SelectCharacterIndex())); }
  const CharacterDeckData& GetSelectCharacter() const {
    return CharacterDecks.at(static_cast<size_t>(SelectCharacterIndex()));
  }
  int64_t CurrentCharacterId() const { return GetSelectCharacter().CharacterId; }
  const CharacterData* CurrentCharacterRow() const;
  DeckPresetData& GetCurPreset();
  const DeckPresetData& GetCurPreset() const;

  // The current preset.
  std::vector<int64_t> GetBattleCard() const;
  const std::array<int64_t, Const::MAX_DEVIL_EQUIP_COUNT>& GetCurPresetEquipCards() const { return GetCurPreset().EquipCardIds; }
  int GetCurPresetEquipCardIndex(int64_t cardId) const;
  void SetCurPresetEquipCardID(int index, int64_t cardId, bool isAnotherThemaCard);
  bool IsAnotherThemaCard(int64_t cardId) const;
  int GetCurAnotherThemaCardCount() const { return static_cast<int>(GetCurPreset().MyAnotherThemaCardList.size()); }
  std::vector<int64_t> GetCurAnotherThemaCard() const { return GetCurPreset().MyAnotherThemaCardList; }
  int GetCurPresetFromCardCount(FromCardType from) const;
  const std::vector<int64_t>& GetCurPresetFromCards(FromCardType from) const;
  void AddCurPresetFromCard(int64_t cardId, FromCardType from);
  void RemoveCurPresetFromCardAt(int index, FromCardType from);
  bool IsPresetOwned(int index) const;

  // Deck edits (each that changes a slot saves the preset).
  // A standby card (from Thema or Shared at `position`) or a support card into the first empty slot.
  EquipResult EquipIntoEmptySlot(int64_t cardId, FromCardType from, int position);
  // An equipped card back to the end of the standby list of its kind (support cards to none).
  bool RemoveEquipped(int64_t cardId);
  // The waiting card takes the slot of `replacedId`; false when the support limit blocks it.
  bool Replace(int64_t waitingId, FromCardType from, int position, int64_t replacedId);

  // Makes `index` current and fills it with the selected character's theme cards.
  void UnlockPreset(int index);
  // Writes the current preset into the character record and sends it (not awaited).
  void SaveDeckInfo();
  // The support slots the selected character has (config thresholds against its level).
  int SupportSlotCount() const;

  // Snapshot and restore of everything the model holds for one character (purchase rollback).
  CharacterDeckData CopyCharacter(int index) const;
  void RestoreCharacter(int index, const CharacterDeckData& data);

  int DeckMax() const { return deckMax_; }

 private:
  void CreatePreset();
  void DefaultCharacter();
  void LoadDeckInfo();
  void LoadCharacter(CharacterDeckData& deck, const CharacterData& row);
  NetworkBE::CharacterDB* RecordOf(int64_t characterId) const;
  // Grows the record's deck list to the model's preset count.
  void EnsureDecks(NetworkBE::CharacterDB& record) const;
  int KindList(int64_t cardId) const;  // 0 theme, 1 shared, -1 other
  void SyncSupportCount(int characterIndex, int presetIndex);
  void SyncSupportCount() { SyncSupportCount(SelectCharacterIndex(), CurrentPresetIndex()); }

  LobbyDeckServices s_;
  std::vector<CharacterDeckData> CharacterDecks;
  rx::ReactiveProperty<int> selectCharacterIndex_{0};
  rx::ReactiveProperty<int> currentPresetIndex_{0};
  // One observable support count per character and preset.
  std::vector<std::unique_ptr<rx::ReactiveProperty<int32_t>>> supportCounts_;
  int cardTypeCount_ = 2;
  int deckMax_ = Const::MAX_PRESET_COUNT;
};
