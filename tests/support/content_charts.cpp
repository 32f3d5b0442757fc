/*
 * Loads the content charts once and copies their cards, skills and numeric settings into a harness
 * env on request. It also answers which characters can be played and what deck each begins with.
 */
#include "tests/support/content_charts.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "client/data/chart_folder.h"

std::filesystem::path ContentCharts::DefaultFolder() {
  const char* dir = std::getenv("SKYLATCH_CONTENT_DIR");
  return dir ? std::filesystem::path(dir) : std::filesystem::path("content");
}

// Fails on the first chart that does not load, so a constructed object has its charts complete.
ContentCharts::ContentCharts(const std::filesystem::path& contentFolder) {
  for (const auto& r : LoadChartFolder(meta, contentFolder / "charts", 0))
    if (r.result == MetaDataManager::LoadResult::Failed)
      throw std::runtime_error("chart " + r.chartName + " does not load: " + r.error);
  // The harness reads numbers only; a text value (a link, a date) is no number and reads 0.
  std::ifstream in(contentFolder / "charts" / "ConfigMeta.json");
  if (!in) throw std::runtime_error("no configuration chart under " + contentFolder.string());
  const nlohmann::json chart = nlohmann::json::parse(in);
  for (const auto& row : chart.at("rows")) {
    const std::string key = row.at("num").get<std::string>();
    const std::string text = row.at("text").get<std::string>();
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    // Kept only if the whole text was consumed: "2500" is stored, while "12a" is left out and
    // later reads as 0 through ConfigNumber.
    if (!text.empty() && end && *end == '\0') config_[key] = v;
  }
}

// Each map is cleared first, so no row of an earlier set stays behind.
void ContentCharts::Fill(HarnessEnv& env) const {
  env.cards.clear();
  for (const CardData& c : meta.Card->Cards()) env.cards[c.num] = c;
  env.skills.clear();
  for (const SkillData& s : meta.Skill->Skills()) env.skills[s.num] = s;
  env.config.clear();
  for (const auto& [k, v] : config_) env.config[k] = v;
}

std::vector<int64_t> ContentCharts::PlayableCharacters(RacesType side) const {
  std::vector<int64_t> out;
  for (const CharacterData* c : meta.Character->GetAllCharacters(true))
    if (c && c->races == side && c->used != UsedState::FALSE && c->used != UsedState::TUTORIAL) out.push_back(c->num);
  return out;
}

// An unknown character gives an empty deck, not an error.
std::vector<int64_t> ContentCharts::StarterDeck(int64_t characterId) const {
  const CharacterData* c = meta.Character->GetCharacter(characterId);
  return c ? meta.Card->GetMyThemaCardIDs(c->thema) : std::vector<int64_t>{};
}
