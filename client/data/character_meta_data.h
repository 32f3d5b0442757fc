#pragma once
// The character chart, kept in a fixed order: playable characters (FALSE, TRUE, DEFAULT rows)
// in chart order, then the tutorial characters. Screens address characters by position.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "client/data/base_meta_data.h"
#include "client/data/chart_enums.h"
#include "client/data/records.h"

struct CharacterMetaElement;

class CharacterMetaData : public BaseMetaData {
 public:
  static constexpr std::string_view CharacterSpritePath = "Lobby/";
  static constexpr std::string_view CharacterModelPath = "Modeling/Character/";
  static constexpr std::string_view spritePathPrefix = "lobby_character_";
  static constexpr std::string_view atlasLobbySheetPath = "UI/Lobby/Images/lobby_sheet.png";

  CharacterMetaData() { Init(); }
  void Init() override { characters_.clear(); }
  void Clear() override { characters_.clear(); }
  // A row whose skills cell does not parse keeps an empty skill list (logged).
  std::vector<CharacterData> LoadChart(const nlohmann::json& chart);

  const CharacterData* GetCharacterFromIndex(int position) const;  // null outside the list
  const CharacterData* operator[](int position) const { return GetCharacterFromIndex(position); }
  const CharacterData* GetCharacter(int64_t id) const;
  const CharacterData* GetCharacter(ThemaType theme) const;
  const CharacterData* GetCharacterFromCard(const CardData& card) const { return GetCharacter(card.thema); }
  int GetCharacterIndex(int64_t id) const;
  // With the flag off the stored list itself; on, the rows that are not TUTORIAL.
  std::vector<const CharacterData*> GetAllCharacters(bool leaveOutTutorial) const;
  const std::vector<CharacterData>& Characters() const { return characters_; }
  int GetAllCharacterCount() const;
  const CharacterData* GetFirstInfluenceTypeCharacter(RacesType side) const;
  RacesType GetThemaToRaces(ThemaType theme) const;  // None when no row has the theme
  std::string GetCharacterModelPath(int64_t id) const;
  std::string GetCardCoverPath(int64_t characterId, CoverType cover) const;  // empty when none
  // The lobby sprite of a character, as a name in the lobby sheet; empty for no row.
  std::string GetCharacterSpriteNameFromIndex(int position) const;
  std::string GetCharacterSpriteName(int64_t id) const {
    return GetCharacterSpriteNameFromIndex(GetCharacterIndex(id));
  }
  // A uniformly drawn row of that side; null when the side has none.
  const CharacterData* GetRandomCharacter(RacesType side) const;
  static std::string GetCharacterSpritePath() { return std::string(CharacterSpritePath); }
  // "Lobby/" + spriteName + ".png"; empty outside the list.
  std::string GetCharacterSpritePath(int position) const;
  // modelPath + ".prefab"; empty (logged) for no row.
  std::string GetCharacterPath(int64_t id) const;
  static std::string GetSkillIds(const CharacterData& character);  // skill ids joined by ","

  // The older tab-separated text path (defined in chart_text_path.cpp): keeps the FALSE,
  // TRUE and DEFAULT rows, Demon characters first. A text that does not read is logged and
  // the list kept.
  bool DownloadMeta(std::string_view text);
  bool LoadTsv(const std::string& path);
  static CharacterData ConvertElement(const CharacterMetaElement& element);

 private:
  std::vector<CharacterData> characters_;
};
