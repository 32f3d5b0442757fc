#pragma once
// One entry of the local chart patch list "patchdata.csv" (comma-separated, no quoting, no
// row numbers). The backend client reads and writes the list.
#include <cstdint>
#include <string>
#include <vector>

#include "client/data/csv_serializer.h"

struct PatchData {
  static constexpr std::string_view CsvTypeName = "PatchData";
  int32_t num = 0;
  std::string chartName;
  std::string fileId;
  int32_t versionCode = 0;
  int32_t size = 0;

  static const std::vector<CsvColumn<PatchData>>& CsvColumns() {
    static const std::vector<CsvColumn<PatchData>> columns = {
        CsvField<&PatchData::num>("num"),
        CsvField<&PatchData::chartName>("chartName"),
        CsvField<&PatchData::fileId>("fileId"),
        CsvField<&PatchData::versionCode>("versionCode"),
        CsvField<&PatchData::size>("size"),
    };
    return columns;
  }
};
