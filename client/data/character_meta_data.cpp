/*
 * Holds the playable and tutorial characters in one list and finds them by id, theme, side or
 * position, or builds their model, sprite and cover paths. LoadChart replaces the whole list, so
 * pointers and positions obtained earlier must not be used after it. It places tutorial rows last,
 * an order that the positional and first-match lookups depend on.
 */
#include "client/data/character_meta_data.h"

#include "client/data/chart_row.h"
#include "client/data/const.h"
#include "client/data/debugb.h"

namespace {

// Binds chart column names to CharacterData fields, once, on the first call. The skills column
// arrives as text; LoadChart calls each row's Init before storing it.
const ChartSchema<CharacterData>& Schema() {
  static const ChartSchema<CharacterData> schema = {
      Column<&CharacterData::used>("used"),
      Column<&CharacterData::num>("num"),
      Column<&CharacterData::price>("price"),
      Column<&CharacterData::name>("name"),
      Column<&CharacterData::races>("races"),
      Column<&CharacterData::style>("style"),
      Column<&CharacterData::desc>("desc"),
      Column<&CharacterData::skills>("skills"),
      Column<&CharacterData::modelPath>("modelPath"),
      Column<&CharacterData::cardCoverPath>("cardCoverPath"),
      Column<&CharacterData::spriteName>("spriteName"),
      Column<&CharacterData::backColor>("backColor"),
      Column<&CharacterData::thema>("thema"),
  };
  return schema;
}

}  // namespace

// Playable rows keep chart order and tutorial rows follow them: a chart of DEFAULT, TUTORIAL, TRUE
// is stored as DEFAULT, TRUE, TUTORIAL. Rows with any other used state are not stored but are
// still in the returned vector, which keeps chart order.
std::vector<CharacterData> CharacterMetaData::LoadChart(const nlohmann::json& chart) {
  auto rows = ConvertChart(&chart, Schema(), "CharacterMetaCSV");
  std::vector<CharacterData> playable;
  std::vector<CharacterData> tutorial;
  for (auto& row : rows) {
    try {
      row.Init();
    } catch (const std::invalid_argument& e) {
      // One bad skills cell must not lose the whole chart.
      Debugb::Error("[ERR] character skills : " + std::to_string(row.num) + " : " + e.what());
      row.skillIds.clear();
    }
    // GetCharacter by theme turns Kara into Qarah before comparing, so a row stored as Kara would
    // never be found there.
    if (row.thema == ThemaType::Kara) row.thema = ThemaType::Qarah;
    switch (row.used) {
      case UsedState::FALSE:
      case UsedState::TRUE:
      case UsedState::DEFAULT: playable.push_back(row); break;
      case UsedState::TUTORIAL: tutorial.push_back(row); break;
      default: break;
    }
  }
  for (auto& t : tutorial) playable.push_back(std::move(t));
  // The list is swapped in only once it is complete, and unlike the card chart nothing from an
  // earlier load remains.
  characters_ = std::move(playable);
  return rows;
}

const CharacterData* CharacterMetaData::GetCharacterFromIndex(int position) const {
  if (position < 0 || position >= static_cast<int>(characters_.size())) return nullptr;
  return &characters_[static_cast<size_t>(position)];
}

const CharacterData* CharacterMetaData::GetCharacter(int64_t id) const {
  for (const auto& c : characters_) {
    if (c.num == id) return &c;
  }
  return nullptr;
}

// If a playable and a tutorial character share a theme, the playable one is found, because
// tutorial rows are stored last.
const CharacterData* CharacterMetaData::GetCharacter(ThemaType theme) const {
  if (theme == ThemaType::Kara) theme = ThemaType::Qarah;
  for (const auto& c : characters_) {
    if (c.thema == theme) return &c;
  }
  return nullptr;
}

// The result is a position for GetCharacterFromIndex, which answers null for the -1 returned here
// on an unknown id.
int CharacterMetaData::GetCharacterIndex(int64_t id) const {
  for (size_t i = 0; i < characters_.size(); ++i) {
    if (characters_[i].num == id) return static_cast<int>(i);
  }
  return -1;
}

std::vector<const CharacterData*> CharacterMetaData::GetAllCharacters(bool leaveOutTutorial) const {
  std::vector<const CharacterData*> out;
  for (const auto& c : characters_) {
    if (leaveOutTutorial && c.used == UsedState::TUTORIAL) continue;
    out.push_back(&c);
  }
  return out;
}

// Leaves out tutorial rows. As they are stored last, the count is also the position of the first
// tutorial row, if there is one.
int CharacterMetaData::GetAllCharacterCount() const {
  int count = 0;
  for (const auto& c : characters_) {
    if (c.used == UsedState::FALSE || c.used == UsedState::TRUE || c.used == UsedState::DEFAULT) ++count;
  }
  return count;
}

// Only DEFAULT characters qualify, so null is possible even when the side has others.
const CharacterData* CharacterMetaData::GetFirstInfluenceTypeCharacter(RacesType side) const {
  for (const auto& c : characters_) {
    if (c.used == UsedState::DEFAULT && c.races == side) return &c;
  }
  return nullptr;
}

// Reads the side from the loaded chart and gives None for a theme no character has, whereas
// CardMetaData::CardRacesType decides from a fixed list.
RacesType CharacterMetaData::GetThemaToRaces(ThemaType theme) const {
  const CharacterData* c = GetCharacter(theme);
  return c ? c->races : RacesType::None;
}

// An unknown id gives the bare CharacterModelPath prefix, while GetCharacterPath gives an empty
// string.
std::string CharacterMetaData::GetCharacterModelPath(int64_t id) const {
  const CharacterData* c = GetCharacter(id);
  if (!c) {
    Debugb::Warn("GetCharacter Fail : ID = " + std::to_string(id));
    return std::string(CharacterModelPath);
  }
  return std::string(CharacterModelPath) + c->modelPath;
}

std::string CharacterMetaData::GetCardCoverPath(int64_t characterId, CoverType cover) const {
  Debugb::Debug("[test] GetCardCoverPath : " + std::to_string(characterId) + " " + std::string(EnumName(cover)));
  const CharacterData* c = GetCharacter(characterId);
  // The cover's numeric value is the index. A negative value would turn into a huge size_t, so the
  // single upper bound check below rejects it too; with two paths, only 0 and 1 pass.
  auto index = static_cast<size_t>(cover);
  if (!c || index >= c->coverPaths.size()) {
    Debugb::Warn("[ERR] GetCardCoverPath : no cover " + std::to_string(static_cast<int>(cover)) + " for " +
               std::to_string(characterId));
    return {};
  }
  return c->coverPaths[index];
}

std::string CharacterMetaData::GetCharacterSpriteNameFromIndex(int position) const {
  const CharacterData* c = GetCharacterFromIndex(position);
  if (!c) return {};
  return std::string(spritePathPrefix) + c->spriteName;
}

// Draws from every stored character of the side, whatever its used state, tutorial rows included.
const CharacterData* CharacterMetaData::GetRandomCharacter(RacesType side) const {
  std::vector<const CharacterData*> rows;
  for (const auto& c : characters_)
    if (c.races == side) rows.push_back(&c);
  // Must come before the pick, as an empty list has no valid position.
  if (rows.empty()) return nullptr;
  return rows[static_cast<size_t>(Const::RandomPick(0, static_cast<int>(rows.size())))];
}

// Takes a list position, not an id, and adds the folder and ".png";
// GetCharacterSpriteNameFromIndex gives a prefixed name without extension.
std::string CharacterMetaData::GetCharacterSpritePath(int position) const {
  const CharacterData* c = GetCharacterFromIndex(position);
  if (!c) return {};
  return std::string(CharacterSpritePath) + c->spriteName + ".png";
}

std::string CharacterMetaData::GetCharacterPath(int64_t id) const {
  const CharacterData* c = GetCharacter(id);
  if (!c) {
    Debugb::Warn("GetCharacter Fail : ID = " + std::to_string(id));
    return {};
  }
  return c->modelPath + ".prefab";
}
