/*
 * Converts JSON values to and from the service's tagged form. ToTyped() recurses through objects
 * and arrays by itself, while FromTyped() and FlattenRow() call each other: a row's columns are
 * tagged values, and an "M" value has the shape of a row. Input that does not fit the tagged form
 * is passed through instead of raising an error.
 */
#include "platform/backend/typed_value.h"

#include <charconv>
#include <string>

namespace backend {
namespace {

Json NumberFromText(const std::string& text) {
  int64_t i = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), i);
  // The whole text must be used up: "1.5" stops at the dot and moves on. 18446744073709551615
  // overflows here and is caught by the unsigned attempt, so integers up to 64 bits avoid rounding
  // through a double.
  if (ec == std::errc() && end == text.data() + text.size()) return i;
  uint64_t u = 0;
  auto [uend, uec] = std::from_chars(text.data(), text.data() + text.size(), u);
  if (uec == std::errc() && uend == text.data() + text.size()) return u;
  // Fractions and exponents: let the JSON reader decide; an unreadable number stays text.
  Json parsed = Json::parse(text, nullptr, false);
  if (parsed.is_number()) return parsed;
  return text;
}

}  // namespace

Json ToTyped(const Json& value) {
  switch (value.type()) {
    case Json::value_t::string:
      return Json{{"S", value}};
    case Json::value_t::boolean:
      return Json{{"BOOL", value}};
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
      return Json{{"N", value.dump()}};
    case Json::value_t::object: {
      Json members = Json::object();
      for (const auto& [k, v] : value.items()) members[k] = ToTyped(v);
      return Json{{"M", members}};
    }
    case Json::value_t::array: {
      Json items = Json::array();
      for (const auto& v : value) items.push_back(ToTyped(v));
      return Json{{"L", items}};
    }
    // Null lands here, as does any kind not listed above.
    default:
      return Json{{"NULL", true}};
  }
}

Json FromTyped(const Json& value) {
  // A tagged value has exactly one member, so an object with none or several is taken as plain.
  if (!value.is_object() || value.size() != 1) return value;
  const auto it = value.begin();
  const std::string& tag = it.key();
  const Json& inner = it.value();
  // The content must suit the tag as well: {"N": true} matches nothing and is returned whole at
  // the end.
  if (tag == "S" && inner.is_string()) return inner;
  if (tag == "N" && inner.is_string()) return NumberFromText(inner.get<std::string>());
  if (tag == "N" && inner.is_number()) return inner;
  if (tag == "BOOL" && inner.is_boolean()) return inner;
  if (tag == "NULL") return nullptr;
  if (tag == "M" && inner.is_object()) return FlattenRow(inner);
  if (tag == "L" && inner.is_array()) {
    Json items = Json::array();
    for (const auto& v : inner) items.push_back(FromTyped(v));
    return items;
  }
  return value;
}

Json FlattenRow(const Json& row) {
  // A row that is not an object, such as a bare number, is kept as it is.
  if (!row.is_object()) return row;
  Json out = Json::object();
  for (const auto& [k, v] : row.items()) out[k] = FromTyped(v);
  return out;
}

Json FlattenRows(const Json& rows) {
  Json out = Json::array();
  if (!rows.is_array()) return out;
  for (const auto& row : rows) out.push_back(FlattenRow(row));
  return out;
}

int JsonDepth(const Json& value, int limit) {
  if (!value.is_structured()) return 1;
  // Stops the recursion at the limit. For [[[[1]]]] with limit 2, the third array answers 1, the
  // second 2 and the outermost 3, which is enough to show the limit is passed.
  if (limit <= 0) return 1;
  int deepest = 0;
  for (const auto& child : value) {
    int d = JsonDepth(child, limit - 1);
    if (d > deepest) deepest = d;
    // No sibling can give more than `limit`, so the rest need not be visited.
    if (deepest >= limit) break;
  }
  // An empty array or object counts 1, like a scalar.
  return deepest + 1;
}

}  // namespace backend
