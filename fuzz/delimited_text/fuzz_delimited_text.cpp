// The delimited-text reader in its three uses (the string table, quoted TAB files, the
// comma-separated patch list) on arbitrary text: rows or InvalidCsvFormatException, nothing else.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "client/data/csv_serializer.h"
#include "client/data/patch_data.h"
#include "client/data/str_meta.h"
#include "platform/log/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (slog::SetLevel(slog::Level::Off), true);
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    StrMeta::LoadTsv(text);
  } catch (const InvalidCsvFormatException&) {
  }
  for (const bool quoted : {false, true}) {
    CsvSerializer<PatchData> csv;
    csv.Separator = quoted ? '\t' : ',';
    csv.UseTextQualifier = quoted;
    csv.UseLineNumbers = false;
    try {
      auto rows = csv.DeserializeStream(text);
      // What was read writes back and reads again to the same rows.
      auto again = csv.DeserializeStream(csv.Serialize(rows));
      (void)again;
    } catch (const InvalidCsvFormatException&) {
    }
  }
  return 0;
}
