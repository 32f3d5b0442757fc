/*
 * Checks chart names against a fixed list by exact, case-sensitive comparison and hands back the
 * list's own entry, which stays valid after the caller's text is gone.
 */
#include "client/net/backend/chart_names.h"

#include <array>

namespace {

// The size must equal the number of names: spare slots would be empty views, and an empty name
// would then match.
constexpr std::array<std::string_view, 20> kCharts = {
    "PatchData",         "CardMetaEng",      "CardMetaKor",       "CharacterMeta",     "ConfigMeta",
    "DailyCheckMeta",    "DialogueMeta",     "LevelMeta",         "OpeningMetaEng",    "OpeningMetaKor",
    "RandomBoxMeta",     "RewardCheckMeta",  "ShopMeta",          "SkillMetaEng",      "SkillMetaKor",
    "SoundMeta",         "TutoDemonMetaEng", "TutoDemonMetaKor",  "TutoRunnerMetaEng", "TutoRunnerMetaKor",
};

}  // namespace

std::optional<std::string_view> KnownChartName(std::string_view name) {
  for (std::string_view known : kCharts)
    if (known == name) return known;
  return std::nullopt;
}
