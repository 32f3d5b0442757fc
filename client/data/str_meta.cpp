/*
 * Keeps the process-wide string table and answers lookups in the current language. Init fetches
 * the text through resourceLoader or the default file, and LoadTsv parses it into a new map. Get
 * picks the language at each call, so a language change needs no reload. The map, the loaded flag
 * and the language share one static Table.
 */
#include "client/data/str_meta.h"

#include <cstdlib>
#include <filesystem>

#include "client/data/const.h"
#include "client/data/csv_loader.h"
#include "client/data/debugb.h"
#include "platform/prefs/atomic_file.h"

namespace {

struct Table {
  std::unordered_map<std::string, StrMeta::LangData> map;
  rx::ReactiveProperty<bool> loaded{false};
  rx::ReactiveProperty<int32_t> lang{0};
};

// Built on the first call, so use during static initialization does not depend on the order of
// globals.
Table& TheTable() {
  static Table table;
  return table;
}

// Ignores its path argument, as the file's place under the root is fixed. An unset or empty
// variable falls back to content, relative to the working directory.
std::optional<std::string> DefaultResource(std::string_view) {
  const char* dir = std::getenv("SKYLATCH_CONTENT_DIR");
  std::filesystem::path root = (dir && *dir) ? std::filesystem::path(dir) : std::filesystem::path("content");
  return prefs::ReadFile(root / "strings" / "stringMetaData.tsv");
}

}  // namespace

const std::vector<CsvColumn<StringMetaElement>>& StringMetaElement::CsvColumns() {
  static const std::vector<CsvColumn<StringMetaElement>> columns = {
      CsvField<&StringMetaElement::num>("num"),
      CsvField<&StringMetaElement::kor>("kor"),
      CsvField<&StringMetaElement::eng>("eng"),
  };
  return columns;
}

void StrMeta::Init() {
  Table& t = TheTable();
  t.loaded.SetValue(false);
  t.map.clear();
  auto text = resourceLoader ? resourceLoader(ResourcePath) : DefaultResource(ResourcePath);
  if (!text || text->empty()) {
    Debugb::Error("[CSV] NULL ERR. stringMetaData");
    return;
  }
  try {
    auto map = LoadTsv(*text);
    t.map = std::move(map);
  } catch (const InvalidCsvFormatException& e) {
    t.loaded.SetValue(false);
    Debugb::Error(std::string("[CSV] stringMetaData: ") + e.what() + " " + e.Inner());
  }
}

std::unordered_map<std::string, StrMeta::LangData> StrMeta::LoadTsv(std::string_view text) {
  auto rows = CSVLoader<StringMetaElement>::LoadText(text, Const::TSV_SEPERATOR);
  std::unordered_map<std::string, LangData> map;
  for (auto& row : rows) {
    LangData data;
    // An empty cell stays nullopt, which Get later reads as an empty text.
    if (!row.kor.empty()) data.kor = std::move(row.kor);
    if (!row.eng.empty()) data.eng = std::move(row.eng);
    if (!map.emplace(row.num, std::move(data)).second) Debugb::Warn("[StrMeta] duplicate ID = " + row.num);
  }
  TheTable().loaded.SetValue(true);
  return map;
}

// An unknown id gives the No Data text. A known id without text in the chosen language passes on
// an empty one; the other language is not tried.
std::string StrMeta::Get(std::string_view id) {
  const Table& t = TheTable();
  auto it = t.map.find(std::string(id));
  if (it == t.map.end()) {
    Debugb::Warn("[StrMeta] Not Found ID = " + std::string(id));
    return "No Data";
  }
  const auto& text = t.lang.Value() == Const::LANG_KOREAN ? it->second.kor : it->second.eng;
  return Const::ConvertTextArea(text.value_or(""));
}

bool StrMeta::Has(std::string_view id) { return TheTable().map.count(std::string(id)) != 0; }

bool StrMeta::IsLoaded() { return TheTable().loaded.Value(); }

rx::Observable<bool> StrMeta::ObservableLoaded() { return TheTable().loaded.AsObservable(); }

rx::ReactiveProperty<int32_t>& StrMeta::Lang() { return TheTable().lang; }
