#pragma once
// The game's own charts (content/charts, English) for headless matches: the card, skill and
// configuration rows copied into a harness env, the playable characters and their starter
// decks.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "client/data/meta_data_manager.h"
#include "tests/support/harness_env.h"

class ContentCharts {
 public:
  // The content folder: SKYLATCH_CONTENT_DIR, else ./content.
  static std::filesystem::path DefaultFolder();
  // Throws std::runtime_error when a chart does not load.
  explicit ContentCharts(const std::filesystem::path& contentFolder = DefaultFolder());

  // Replaces the env's cards, skills and configuration with the content's.
  void Fill(HarnessEnv& env) const;
  // Characters a player can pick (not the tutorial's), in chart order.
  std::vector<int64_t> PlayableCharacters(RacesType side) const;
  // The deck a new character starts with: its theme's own cards.
  std::vector<int64_t> StarterDeck(int64_t characterId) const;

  MetaDataManager meta;

 private:
  std::map<std::string, int64_t, std::less<>> config_;
};
