#pragma once
// Reading cells of the service's rows: a text cell as it stands, a number cell as its digits;
// a missing or unreadable cell reads "" or 0.
#include <charconv>
#include <cstdint>
#include <string>

#include "platform/backend/json.h"

namespace backend_detail {

inline std::string CellText(const backend::Json& row, const char* key) {
  if (!row.is_object() || !row.contains(key)) return {};
  const backend::Json& v = row[key];
  if (v.is_string()) return v.get<std::string>();
  if (v.is_number_integer()) return std::to_string(v.get<int64_t>());
  return {};
}

inline int32_t CellInt(const backend::Json& row, const char* key) {
  const std::string t = CellText(row, key);
  int32_t value = 0;
  std::from_chars(t.data(), t.data() + t.size(), value);
  return value;
}

}  // namespace backend_detail
