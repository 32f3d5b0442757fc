#pragma once
// A stored row's JSON text taken apart at its top level only. An update replaces whole columns,
// so the columns it does not touch are copied as text instead of being parsed and written
// again, which is most of an update's work for a large record.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace backend_server {

struct RowMember {
  std::string name;         // the column's name, unescaped
  std::string_view key;     // its JSON text, quotes included
  std::string_view value;   // its value's JSON text
};

// The members of one JSON object in their order. False when `text` is not an object; the
// values are delimited, not checked (the service wrote them).
bool SplitRow(std::string_view text, std::vector<RowMember>* out);

// The row's text with `changes` ({name, value text}) put in: a changed column keeps its place,
// a new one goes last, as when the parsed object's members are assigned.
std::string MergeRow(const std::vector<RowMember>& stored,
                     const std::vector<std::pair<std::string, std::string>>& changes);

}  // namespace backend_server
