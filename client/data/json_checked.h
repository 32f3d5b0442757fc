/*
 * Reads named fields from a JSON object and checks type and range before converting, so a bad
 * number throws instead of wrapping. A missing field throws the JSON library's own exception from
 * at(), which is not a std::out_of_range.
 */
#pragma once
// Checked reads of records arriving as JSON (backend rows, packets): integers must fit their
// field and enumerations must hold a declared value, or the read throws std::out_of_range.
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "client/data/enum_names.h"

namespace json_checked {

template <class Int, class Json>
Int ReadInt(const Json& j, const char* name) {
  const auto& v = j.at(name);
  // Floating-point values are refused even when whole, such as 3.0.
  if (!v.is_number_integer()) throw std::out_of_range(std::string(name) + ": not an integer");
  // Unsigned values are compared as uint64_t, because those above the int64_t maximum would turn
  // negative in the signed path. For int32_t, 3000000000 exceeds 2147483647 and throws.
  if (v.is_number_unsigned()) {
    auto u = v.template get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<Int>::max())) throw std::out_of_range(std::string(name) + ": out of range");
    return static_cast<Int>(u);
  }
  auto s = v.template get<int64_t>();
  if (s < static_cast<int64_t>(std::numeric_limits<Int>::min()) || s > static_cast<int64_t>(std::numeric_limits<Int>::max())) {
    throw std::out_of_range(std::string(name) + ": out of range");
  }
  return static_cast<Int>(s);
}

template <class E, class Json>
E ReadEnum(const Json& j, const char* name) {
  // Read at full width so that an oversized number is refused, not truncated into a declared
  // value.
  auto number = ReadInt<int64_t>(j, name);
  auto value = EnumFromValue<E>(number);
  if (!value) throw std::out_of_range(std::string(name) + ": not a known value");
  return *value;
}

template <class Json>
std::string ReadText(const Json& j, const char* name) {
  const auto& v = j.at(name);
  // Null counts as empty text, but the field must exist.
  if (v.is_null()) return {};
  if (!v.is_string()) throw std::out_of_range(std::string(name) + ": not a text");
  return v.template get<std::string>();
}

template <class Json>
bool ReadBool(const Json& j, const char* name) {
  const auto& v = j.at(name);
  if (!v.is_boolean()) throw std::out_of_range(std::string(name) + ": not a boolean");
  return v.template get<bool>();
}

template <class Int, class Json>
std::vector<Int> ReadIntList(const Json& j, const char* name) {
  const auto& v = j.at(name);
  std::vector<Int> out;
  if (v.is_null()) return out;
  if (!v.is_array()) throw std::out_of_range(std::string(name) + ": not a list");
  for (const auto& item : v) {
    // ReadInt needs a named field, so each item is wrapped; an item's error therefore names "v",
    // not the list.
    Json wrap = Json::object();
    wrap["v"] = item;
    out.push_back(ReadInt<Int>(wrap, "v"));
  }
  return out;
}

}  // namespace json_checked
