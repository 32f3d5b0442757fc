// The older tab-separated loading path of the card, character and configuration charts.
// The live charts arrive as JSON rows; this path serves only a download tool.
#include <algorithm>
#include <unordered_map>

#include "client/data/card_meta_data.h"
#include "client/data/character_meta_data.h"
#include "client/data/chart_text_rows.h"
#include "client/data/config_meta_data.h"
#include "client/data/const.h"
#include "client/data/csv_loader.h"
#include "client/data/debugb.h"
#include "platform/prefs/atomic_file.h"

namespace {

// Gives nullopt, after logging, when the text is refused, so callers can tell that from a text
// that reads but has no rows.
template <class T>
std::optional<std::vector<T>> ReadRows(std::string_view text, std::string_view what) {
  try {
    return CSVLoader<T>::LoadText(text, Const::TSV_SEPERATOR);
  } catch (const InvalidCsvFormatException& e) {
    Debugb::Error("[ERR] " + std::string(what) + " text refused: " + e.what() + " " + e.Inner());
    return std::nullopt;
  }
}

// Ids 3 and 7 give "3,7"; an empty list gives an empty text.
template <class Id>
std::string JoinIds(const std::vector<Id>& ids) {
  std::string out;
  for (size_t i = 0; i < ids.size(); ++i) {
    if (i) out.push_back(',');
    out += std::to_string(ids[i]);
  }
  return out;
}

}  // namespace

// ---- Configuration chart ----

bool ConfigMetaData::DownloadMeta(std::string_view text) {
  // The map and key order are built in locals and moved in at the end, so a refused, empty or
  // duplicate-keyed text leaves the stored configuration as it was.
  auto rows = ReadRows<ConfigMetaElement>(text, "ConfigMetaElement");
  if (!rows || rows->empty()) {
    Debugb::Warn("[test] listMeta :null");
    return false;
  }
  std::unordered_map<std::string, std::string> map;
  std::vector<std::string> order;
  for (const auto& row : *rows) {
    // emplace does not overwrite: for an Id already present .second is false, and the whole load
    // ends.
    if (!map.emplace(row.Id, row.Value).second) {
      Debugb::Error("[ERR] DownloadMeta : ConfigMetaElement duplicate key " + row.Id);
      return false;
    }
    order.push_back(row.Id);
  }
  dictConfigMetaData_ = std::move(map);
  order_ = std::move(order);
  return true;
}

// ---- Card chart ----

CardData CardMetaData::ConvertElement(const CardMetaElement& e) {
  CardData c = e.card;
  // Kara in the file is stored as Qarah, so both spellings end up as one theme.
  if (c.thema == ThemaType::Kara) c.thema = ThemaType::Qarah;
  if (!c.skills.empty()) {
    try {
      // If this throws, the assignment does not happen; the error is logged with name and level,
      // and the card is still returned.
      c.skillIds = ParseIdList(c.skills);
    } catch (const std::invalid_argument& ex) {
      Debugb::Error(std::string("[ERR] ") + ex.what());
      Debugb::Error("[ERR] cardName = " + c.name + " . Level = " + std::to_string(c.level));
    }
  }
  return c;
}

// CardData has no help text, so descHelp stays empty here and in the rows SaveTsv writes.
CardMetaElement CardMetaData::ConvertCardData(const CardData& c) {
  CardMetaElement e;
  e.card = c;
  return e;
}

std::string CardMetaData::GetSkillIds(const CardData& card) { return JoinIds(card.skillIds); }

bool CardMetaData::DownloadMeta(std::string_view text) {
  auto rows = ReadRows<CardMetaElement>(text, "CardMetaElement");
  if (!rows) return false;
  std::vector<CardData> cards;
  for (const auto& row : *rows)
    if (row.card.used != UsedState::REMOVE) cards.push_back(ConvertElement(row));
  // Unlike the configuration path, a text that reads but leaves no card to keep empties the list.
  cards_ = std::move(cards);
  return true;
}

bool CardMetaData::LoadTsv(const std::string& path) {
  auto text = prefs::ReadFile(path);
  if (!text) {
    Debugb::Warn("[ERR] LoadTsv : no file " + path);
    return false;
  }
  return DownloadMeta(*text);
}

void CardMetaData::SaveTsv(const std::string& path) const {
  std::vector<CardMetaElement> rows;
  rows.reserve(cards_.size());
  for (const auto& c : cards_) rows.push_back(ConvertCardData(c));
  CSVLoader<CardMetaElement>::Save(path, rows, Const::TSV_SEPERATOR);
}

// ---- Character chart ----

CharacterData CharacterMetaData::ConvertElement(const CharacterMetaElement& e) {
  CharacterData c;
  c.used = e.used;
  c.num = e.num;
  c.price = e.price;
  c.name = e.name;
  c.races = e.races;
  c.style = e.style;
  c.desc = e.desc;
  c.skills = e.skills;
  c.modelPath = e.modelPath;
  c.cardCoverPath = e.cardCoverPath;
  c.spriteName = e.spriteName;
  c.backColor = e.backColor;
  // Has to match the card side, since GetCharacterFromCard looks a character up by the card's
  // theme.
  c.thema = e.thema == ThemaType::Kara ? ThemaType::Qarah : e.thema;
  try {
    c.Init();
  } catch (const std::invalid_argument& ex) {
    Debugb::Error("[ERR] character skills : " + std::to_string(c.num) + " : " + ex.what());
    // Makes sure no ids from a failed Init remain; the row itself is kept with its skills text.
    c.skillIds.clear();
  }
  return c;
}

std::string CharacterMetaData::GetSkillIds(const CharacterData& character) { return JoinIds(character.skillIds); }

bool CharacterMetaData::DownloadMeta(std::string_view text) {
  auto rows = ReadRows<CharacterMetaElement>(text, "CharacterMetaElement");
  if (!rows) return false;
  std::vector<CharacterData> kept;
  // Lists the states to keep, so None is dropped too; the card path instead keeps whatever is not
  // REMOVE.
  for (const auto& row : *rows)
    if (row.used == UsedState::FALSE || row.used == UsedState::TRUE || row.used == UsedState::DEFAULT)
      kept.push_back(ConvertElement(row));
  // By side, Demon first; text order within a side.
  std::stable_sort(kept.begin(), kept.end(), [](const CharacterData& a, const CharacterData& b) {
    // The greater number goes first. Equal sides compare false both ways, and the stable sort then
    // keeps their text order, which matters because screens address characters by position.
    return static_cast<int>(a.races) > static_cast<int>(b.races);
  });
  characters_ = std::move(kept);
  return true;
}

bool CharacterMetaData::LoadTsv(const std::string& path) {
  auto text = prefs::ReadFile(path);
  // Returns before DownloadMeta, so a file that cannot be read leaves the list alone.
  if (!text) {
    Debugb::Warn("[ERR] LoadTsv : no file " + path);
    return false;
  }
  return DownloadMeta(*text);
}
