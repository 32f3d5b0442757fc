#pragma once
// Names of the game's enumerations, as charts and delimited files write them. Each
// enumeration declares its table (EnumTable<E>::entries) next to its definition.
#include <cstdint>
#include <optional>
#include <string_view>

struct EnumEntry {
  std::string_view name;
  int32_t value;
};

template <class E>
struct EnumTable;

namespace enum_names_detail {
constexpr char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}
std::optional<int64_t> ParseDecimal(std::string_view text);  // whole text, optional sign
}  // namespace enum_names_detail

template <class E>
constexpr bool IsDefined(E value) {
  for (const auto& e : EnumTable<E>::entries) {
    if (e.value == static_cast<int32_t>(value)) return true;
  }
  return false;
}

// The value's name; empty for a value with no name.
template <class E>
constexpr std::string_view EnumName(E value) {
  for (const auto& e : EnumTable<E>::entries) {
    if (e.value == static_cast<int32_t>(value)) return e.name;
  }
  return {};
}

// A value's name in any letter case, or its decimal number. Numbers that name no value are
// refused: every enumeration read from outside must hold one of its declared values.
template <class E>
std::optional<E> EnumFromName(std::string_view text) {
  for (const auto& e : EnumTable<E>::entries) {
    if (enum_names_detail::EqualNoCase(e.name, text)) return static_cast<E>(e.value);
  }
  if (auto number = enum_names_detail::ParseDecimal(text)) {
    for (const auto& e : EnumTable<E>::entries) {
      if (e.value == *number) return static_cast<E>(e.value);
    }
  }
  return std::nullopt;
}

// For an enumeration read as a number (backend records, packets).
template <class E>
std::optional<E> EnumFromValue(int64_t number) {
  for (const auto& e : EnumTable<E>::entries) {
    if (e.value == number) return static_cast<E>(e.value);
  }
  return std::nullopt;
}
