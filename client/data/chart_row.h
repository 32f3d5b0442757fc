#pragma once
// The one conversion from a chart's JSON rows to typed records. A chart is
// {"rows":[{"column":"text",...},...]}: cells are read by column name into the text record,
// then converted by position into the typed record. Empty cells read "0" for integer columns
// and "None" for enumeration columns; text keeps the empty text; floats need a number.
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "client/data/enum_names.h"

// A chart that cannot be converted; the message names the record, row and column.
class ChartError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class ColumnKind { Text, Int32, Int64, Float, Enum };

namespace chart_cells {
bool Convert(std::string_view text, std::string& out);
bool Convert(std::string_view text, int32_t& out);
bool Convert(std::string_view text, int64_t& out);
bool Convert(std::string_view text, float& out);
template <class E>
  requires std::is_enum_v<E>
bool Convert(std::string_view text, E& out) {
  auto value = EnumFromName<E>(text);
  if (!value) return false;
  out = *value;
  return true;
}

template <class M>
constexpr ColumnKind KindOf() {
  if constexpr (std::is_same_v<M, std::string>) return ColumnKind::Text;
  else if constexpr (std::is_same_v<M, int32_t>) return ColumnKind::Int32;
  else if constexpr (std::is_same_v<M, int64_t>) return ColumnKind::Int64;
  else if constexpr (std::is_same_v<M, float>) return ColumnKind::Float;
  else {
    static_assert(std::is_enum_v<M>, "unsupported chart column type");
    return ColumnKind::Enum;
  }
}
}  // namespace chart_cells

template <class T>
struct ChartColumn {
  std::string_view name;  // the text record's column name (the JSON member)
  ColumnKind kind;
  bool (*set)(T&, std::string_view);  // false when the text does not convert
};

template <class T>
using ChartSchema = std::vector<ChartColumn<T>>;

namespace chart_cells {
template <auto Member>
struct MemberOf;
template <class T, class M, M T::*P>
struct MemberOf<P> {
  using Record = T;
  using Type = M;
};
template <auto Member>
bool SetMember(typename MemberOf<Member>::Record& record, std::string_view text) {
  return Convert(text, record.*Member);
}
template <class T>
bool SetNothing(T&, std::string_view) {
  return true;
}
}  // namespace chart_cells

// A typed column: Column<&CardData::used>("used").
template <auto Member>
ChartColumn<typename chart_cells::MemberOf<Member>::Record> Column(std::string_view name) {
  using Of = chart_cells::MemberOf<Member>;
  return {name, chart_cells::KindOf<typename Of::Type>(), &chart_cells::SetMember<Member>};
}

// A trailing text-record column that no typed column receives (read, checked, not kept).
template <class T>
ChartColumn<T> ExtraColumn(std::string_view name) {
  return ChartColumn<T>{name, ColumnKind::Text, &chart_cells::SetNothing<T>};
}

namespace chart_rows_detail {
[[noreturn]] void Fail(std::string_view record, size_t row, std::string_view column, std::string_view why);
const nlohmann::json& Rows(const nlohmann::json* chart, std::string_view record);
}  // namespace chart_rows_detail

// Converts every row in order; throws ChartError on the first row that does not convert.
template <class T>
std::vector<T> ConvertChart(const nlohmann::json* chart, const ChartSchema<T>& schema, std::string_view record) {
  const nlohmann::json& rows = chart_rows_detail::Rows(chart, record);
  std::vector<T> out;
  out.reserve(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    const nlohmann::json& row = rows[i];
    if (!row.is_object()) chart_rows_detail::Fail(record, i, "", "row is not an object");
    T typed{};
    for (const auto& column : schema) {
      std::string_view text;
      auto it = row.find(column.name);
      if (it != row.end()) {
        if (!it->is_string()) chart_rows_detail::Fail(record, i, column.name, "cell is not a text");
        text = it->template get_ref<const std::string&>();
      }
      if (text.empty()) {
        if (column.kind == ColumnKind::Int32 || column.kind == ColumnKind::Int64) text = "0";
        else if (column.kind == ColumnKind::Enum) text = "None";
      }
      if (!column.set(typed, text)) {
        chart_rows_detail::Fail(record, i, column.name, "cannot read \"" + std::string(text.substr(0, 64)) + "\"");
      }
    }
    out.push_back(std::move(typed));
  }
  return out;
}
