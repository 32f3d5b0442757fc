#pragma once
// The card chart: one row per card and level, and every card question of the game. Every
// chart whose name contains "Card" appends to the one list; queries search it front to back.
#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "client/data/base_meta_data.h"
#include "client/data/records.h"

class AccountRecords;
class CharacterMetaData;
struct CardMetaElement;
namespace engine {
class GameObject;
}

class CardMetaData : public BaseMetaData {
 public:
  static constexpr std::string_view CardSpritePath = "Cards/";
  static constexpr std::string_view CardSpriteDoublePath = "Cardsx2/";
  static constexpr std::string_view CardModelPath = "Modeling/Character/";
  static constexpr std::string_view FallbackCardId = "22000011";

  CardMetaData() { Init(); }
  void Init() override { cards_.clear(); }
  void Clear() override { cards_.clear(); }
  // Appends the chart's rows. A row whose id an earlier load already holds replaces that row,
  // so loading the charts again without Clear keeps each card once.
  std::vector<CardData> LoadChart(const nlohmann::json& chart);

  // The chart store wires these; without them the owned-card queries answer as "not owned".
  void Link(const CharacterMetaData* characters, const AccountRecords* account) {
    characters_ = characters;
    account_ = account;
  }

  const std::vector<CardData>& Cards() const { return cards_; }
  const CardData* Get(int64_t id) const;
  // Digits 1-2, "0000", digits 7-8 of an 8-digit id; empty (logged) for any other id.
  static std::string GetDefaultID(int64_t id);
  const CardData* GetDefaultCard(int64_t id) const;
  const CardData* GetMyLevelCard(const CardData* card) const;
  const CardData* GetMyLevelCard(int64_t id) const;
  int64_t GetMyLevelCardID(int64_t defaultId) const;
  std::vector<CardData> ConvertCardIds(const std::vector<int64_t>& ids) const;
  std::vector<CardData> ConvertCardIds(const std::vector<std::string>& ids) const;

  std::vector<const CardData*> GetDefaultAllCards(bool onlyOwned) const;
  std::vector<const CardData*> GetCharacterAllCards(ThemaType theme) const;
  std::vector<const CardData*> GetMyThemaCards(ThemaType theme) const;
  std::vector<int64_t> GetMyThemaCardIDs(ThemaType theme) const;
  std::vector<const CardData*> GetMySharedCards(ThemaType theme) const;
  std::vector<const CardData*> GetAllCharacterAllCards() const;
  std::vector<const CardData*> GetRacesAllCards(RacesType side, bool onlyOwned) const;
  std::vector<const CardData*> GetAnotherThemaCard(const CharacterData& character) const;
  std::vector<int64_t> GetAnotherThemaCardIDs(const CharacterData& character) const;
  std::vector<const CardData*> GetSharedCards(const CharacterData& character) const;
  std::vector<int64_t> GetSharedCardIDs(const CharacterData& character) const;
  std::vector<const CardData*> GetThemaRewardCards(RacesType side, ThemaType theme) const;

  static std::string GetCardSpritePath(int64_t id, bool doubleSize = false);
  static std::string GetSlotTexturePath(int64_t id);
  std::string GetCardModelPath(int64_t id) const;  // empty (logged) when the card has no row
  static std::string GetPowerSpritePath(std::string_view power) { return "ingame_runner_slot_element_" + std::string(power); }
  static std::string GetCoreSpritePath() { return "ingame_icon80_core"; }
  static std::string GetCardCategoryPath(CardCategory category);
  static std::string GetCardCategorySpriteIngame(CardCategory category);
  std::string GetCardProperty(const CardData& card) const;
  static bool IsDemonCard(ThemaType theme);
  static RacesType CardRacesType(ThemaType theme);
  // Positions 0-5; empty (logged) outside.
  std::string GetHandCardName(int index) const;
  int GetHandCardIndex(std::string_view label) const;
  std::vector<std::string> GetHandCardListClone() const;
  // Covers 0 and 1; empty (logged) for any other.
  static std::string GetCardCoverPath(int id);
  void SaveCardList(std::string_view account, ThemaType theme, const std::vector<int64_t>& ids) const;
  std::vector<int64_t> LoadCardList(std::string_view /*account*/, ThemaType theme) const { return GetMyThemaCardIDs(theme); }
  engine::GameObject* GetCardModel2D() const { return nullptr; }
  static CardData CreateTestCard(int64_t num, std::string name, CardCategory category, FieldType fieldType,
                                 ElementType element, int32_t credit, int32_t actionPoint, int32_t power,
                                 ThemaType thema);
  // Deletes every stored device preference.
  static void ResetSaveData();

  // The older tab-separated text path (defined in chart_text_path.cpp). DownloadMeta replaces
  // the list by the text's rows, REMOVE rows left out; a text that does not read is logged
  // and the list kept. LoadTsv reads a file into it (false when missing or unreadable);
  // SaveTsv writes the list (throws FileManager::IoError).
  bool DownloadMeta(std::string_view text);
  bool LoadTsv(const std::string& path);
  void SaveTsv(const std::string& path) const;
  static CardData ConvertElement(const CardMetaElement& element);
  static CardMetaElement ConvertCardData(const CardData& card);
  static std::string GetSkillIds(const CardData& card);  // skill ids joined by ","

 private:
  std::vector<CardData> cards_;
  const CharacterMetaData* characters_ = nullptr;
  const AccountRecords* account_ = nullptr;
  std::array<std::string, 6> enterpriseHandCards_ = {"승점 1", "승점 2", "승점 1", "코인 +5", "코인 +7", "꽝"};
};
