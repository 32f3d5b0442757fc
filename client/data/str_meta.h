#pragma once
// The string table: every text the player reads, by string id, in Korean and English. The
// table and the current language are process-wide; 23 reads Korean, any other number English.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "client/data/csv_serializer.h"
#include "platform/rx/reactive_property.h"

struct StringMetaElement {
  static constexpr std::string_view CsvTypeName = "StringMetaElement";
  std::string num;
  std::string kor;
  std::string eng;
  static const std::vector<CsvColumn<StringMetaElement>>& CsvColumns();
};

class StrMeta {
 public:
  struct LangData {
    std::optional<std::string> kor;
    std::optional<std::string> eng;
  };
  static constexpr std::string_view ResourcePath = "data/stringMetaData";

  // Where the built-in text resource comes from; the framework points it at the engine's
  // resources. The default reads $SKYLATCH_CONTENT_DIR/strings/stringMetaData.tsv.
  static inline std::function<std::optional<std::string>(std::string_view path)> resourceLoader;

  // Loads the table from the resource; a missing or empty resource leaves it empty, not loaded.
  static void Init();
  // Parses a table text into a new map and marks the table loaded. A repeated id keeps its
  // first row (logged). Throws InvalidCsvFormatException for a malformed text.
  static std::unordered_map<std::string, LangData> LoadTsv(std::string_view text);
  static std::string Get(std::string_view id);
  static bool Has(std::string_view id);
  static bool IsLoaded();

  // The current language: written by the account model's options and the option page; the
  // chart patching and the lobby follow it.
  static rx::ReactiveProperty<int32_t>& Lang();
  static int32_t GetLang() { return Lang().Value(); }
  static void SetLang(int32_t lang) { Lang().SetValue(lang); }
  // The language now, then every change.
  static rx::Observable<int32_t> ObservingLang() { return Lang().AsObservable(); }
  static rx::Observable<bool> ObservableLoaded();
};
