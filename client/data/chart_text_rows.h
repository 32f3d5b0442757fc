#pragma once
// Rows of the older tab-separated chart files (the text path of the card, character and
// configuration charts). Columns in file order; enumerations are written by name.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "client/data/csv_serializer.h"
#include "client/data/enums.h"
#include "client/data/records.h"

// A card row: the card record itself (its chart columns), and the file's help-text column,
// which the game does not keep.
struct CardMetaElement {
  static constexpr std::string_view CsvTypeName = "CardMetaElement";
  CardData card;
  std::string descHelp;
  static const std::vector<CsvColumn<CardMetaElement>>& CsvColumns();
};

struct CharacterMetaElement {
  static constexpr std::string_view CsvTypeName = "CharacterMetaElement";
  UsedState used = UsedState::None;
  int64_t num = 0;
  int32_t price = 0;
  std::string name;
  RacesType races = RacesType::None;
  std::string style;
  std::string desc;
  std::string skills;
  std::string modelPath;
  std::string cardCoverPath;
  std::string spriteName;
  std::string backColor;
  ThemaType thema = ThemaType::None;
  static const std::vector<CsvColumn<CharacterMetaElement>>& CsvColumns();
};

struct ConfigMetaElement {
  static constexpr std::string_view CsvTypeName = "ConfigMetaElement";
  std::string Id;
  std::string Value;
  static const std::vector<CsvColumn<ConfigMetaElement>>& CsvColumns();
};
