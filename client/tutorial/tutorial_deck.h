#pragma once
// The fixed decks of the tutorial: configuration "TutorialRunnerCards" and
// "TutorialDemonCards", card ids separated by ",". A piece that is not a card id is skipped
// (logged) rather than stopping the tutorial's loading; unknown ids are dropped, order kept.
#include <string_view>
#include <vector>

#include "client/data/records.h"

class CardMetaData;
class ConfigMetaData;

struct TutorialDeck {
  static constexpr std::string_view kRunnerKey = "TutorialRunnerCards";
  static constexpr std::string_view kDemonKey = "TutorialDemonCards";

  static std::vector<CardData> Read(const ConfigMetaData& config, const CardMetaData& cards, std::string_view key);
  static std::vector<CardData> FromText(const CardMetaData& cards, std::string_view text);
};
