/*
 * Turns lists of records into delimited text and back, driven by the column table that each record
 * type supplies. CsvField builds a table entry from a member pointer, pairing a reader and a
 * writer for that field. Serialize walks the table to write a line per record; the readers split a
 * line, pick a column for each cell and let its reader fill a fresh record. The public settings
 * shape both directions, so a text should be read with the settings it was written with. One bad
 * cell fails the whole read, and no partial list is returned.
 */
#pragma once
// Delimited text of one record type: a header line, then one line per record. Record types
// list their columns (name, reader, writer) in a static CsvColumns(), in declaration order.
// Separators and line breaks inside values are written as U+0255 and U+0254.
#include <cstdint>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "client/data/chart_row.h"
#include "client/data/enum_names.h"

// Every failure of a read; the underlying failure is kept as `Inner()`.
class InvalidCsvFormatException : public std::runtime_error {
 public:
  InvalidCsvFormatException(std::string message, std::string inner)
      : std::runtime_error(std::move(message)), inner_(std::move(inner)) {}
  const std::string& Inner() const { return inner_; }

 private:
  std::string inner_;
};

// One entry of a record type's table. The two plain function pointers carry no state, because the
// member they work on is baked into the function. The read function returns false when the text
// does not convert. The name is a view, so the characters behind it must outlive the entry.
template <class T>
struct CsvColumn {
  std::string_view name;
  bool (*read)(T&, std::string_view);
  std::string (*write)(const T&);
};

namespace csv_detail {
std::string ToText(const std::string& v);
std::string ToText(int32_t v);
std::string ToText(int64_t v);
std::string ToText(float v);
std::string ToText(bool v);
// A value without a name is written as its number, so it is not lost from the text.
template <class E>
  requires std::is_enum_v<E>
std::string ToText(E v) {
  auto name = EnumName(v);
  if (!name.empty()) return std::string(name);
  return std::to_string(static_cast<int64_t>(v));
}
bool FromText(std::string_view text, bool& out);
// The bool overload above is not a template and wins for bool fields; other field types come here
// and use the chart's cell conversion.
template <class M>
bool FromText(std::string_view text, M& out) {
  return chart_cells::Convert(text, out);
}

// The member pointer is a template argument, so each field gets its own function whose address
// fits the plain pointer in CsvColumn.
template <auto Member>
bool Read(typename chart_cells::MemberOf<Member>::Record& r, std::string_view text) {
  return FromText(text, r.*Member);
}
template <auto Member>
std::string Write(const typename chart_cells::MemberOf<Member>::Record& r) {
  return ToText(r.*Member);
}

std::vector<std::string_view> Split(std::string_view text, char separator);
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);
std::string_view Trim(std::string_view text);
bool IsBlank(std::string_view text);
void LogConvertError(std::string_view value);
}  // namespace csv_detail

// The record type is worked out from the member pointer, so a table entry needs just the member
// and its column name.
template <auto Member>
CsvColumn<typename chart_cells::MemberOf<Member>::Record> CsvField(std::string_view name) {
  return {name, &csv_detail::Read<Member>, &csv_detail::Write<Member>};
}

template <class T>
class CsvSerializer {
 public:
  static constexpr const char* kInvalid = "The CSV File is Invalid. See Inner Exception for more inoformation.";

  char Separator = ',';
  std::string Replacement = "\xC9\x95";         // U+0255
  std::string NewlineReplacement = "\xC9\x94";  // U+0254
  std::string RowNumberColumnTitle = "RowNumber";
  // Also applies to reading: when it is on, the first cell of a line is taken as the row number
  // and never reaches a column.
  bool UseLineNumbers = true;
  // Quotes are added around the value after the replacements and do not protect a separator; a
  // reader splits at separators without looking at quotes.
  bool UseTextQualifier = false;
  // Affects writing only. The by-name and positional readers stop at an EOF line whether this is
  // set or not.
  bool UseEofLiteral = false;
  // When off, a blank line is an error, and that includes the empty piece after a final line
  // break.
  bool IgnoreEmptyLines = true;

  std::string GetHeader() const {
    std::string header;
    bool first = true;
    auto add = [&](std::string_view cell) {
      if (!first) header.push_back(Separator);
      header.append(cell);
      first = false;
    };
    if (UseLineNumbers) add(RowNumberColumnTitle);
    for (const auto& column : T::CsvColumns()) add(column.name);
    return header;
  }

  std::string Serialize(const std::vector<T>& records) const {
    std::string text = GetHeader();
    text.push_back('\n');
    const std::string separator(1, Separator);
    size_t row = 1;
    for (const auto& record : records) {
      bool first = true;
      auto add = [&](const std::string& cell) {
        if (!first) text.push_back(Separator);
        text.append(cell);
        first = false;
      };
      if (UseLineNumbers) add(std::to_string(row));
      for (const auto& column : T::CsvColumns()) {
        // The replacements must come before the cell is joined to the line, or a separator inside
        // the value would look like a cell border. With ',' and row numbers on, a first record
        // holding "a,b" becomes 1, a comma, then a and b with U+0255 between them.
        std::string value = csv_detail::ReplaceAll(column.write(record), separator, Replacement);
        value = csv_detail::ReplaceAll(value, "\n", NewlineReplacement);
        add(UseTextQualifier ? "\"" + value + "\"" : value);
      }
      text.push_back('\n');
      ++row;
    }
    if (UseEofLiteral) {
      // row has already moved past the last record, so after two records this line reads "3,EOF".
      if (UseLineNumbers) text += std::to_string(row) + Separator;
      text += "EOF\n";
    }
    // Trimming takes off the final line break, so the last line ends without one.
    return std::string(csv_detail::Trim(text));
  }

  void Serialize(std::ostream& out, const std::vector<T>& records) const { out << Serialize(records); }

  // Positional reader: the value of the i-th cell goes to the i-th column.
  std::vector<T> DeserializeStream(std::string_view text) const { return Read(text, false); }
  // By-name reader: a value goes to the column whose name equals its header cell (any case).
  std::vector<T> Deserialize(std::string_view text) const { return Read(text, true); }

  static bool IsNullOrWhiteSpace(std::string_view text) { return csv_detail::IsBlank(text); }

  // Key-table reader: line 1 the header, line 2 the key list, then lines of packed records.
  // A record is four hexadecimal digits per header cell, each an index into the key list
  // whose key is that column's value (an empty key leaves the column at its default); a line
  // holds as many whole records as fit.
  std::vector<T> DeserializeHash(std::string_view text) const {
    try {
      return ReadHashOrThrow(text);
    } catch (const std::exception& e) {
      throw InvalidCsvFormatException(kInvalidHash, e.what());
    }
  }
  static constexpr const char* kInvalidHash = "The CSV File is Invalid. See Inner Exception for more information.";

 private:
  std::vector<T> Read(std::string_view text, bool byName) const {
    try {
      return ReadOrThrow(text, byName);
    } catch (const std::exception& e) {
      // Callers meet one exception type for conversion errors and malformed lines alike; the cause
      // travels along as the inner text.
      throw InvalidCsvFormatException(kInvalid, e.what());
    }
  }

  std::vector<T> ReadHashOrThrow(std::string_view text) const {
    std::vector<std::string_view> lines = csv_detail::Split(text, '\n');
    if (lines.size() < 2) throw std::runtime_error("no header and key lines");
    const std::vector<std::string_view> header = csv_detail::Split(csv_detail::Trim(lines[0]), Separator);
    const std::vector<std::string_view> keys = csv_detail::Split(csv_detail::Trim(lines[1]), Separator);
    const auto& columns = T::CsvColumns();
    // Header cells are matched to columns by position and their names are not compared. This check
    // keeps columns[k] in range below.
    if (header.size() > columns.size()) throw std::runtime_error("more header cells than columns");
    // Two header cells give a width of 8. The record "00020001" then takes key 2 for the first
    // column and key 1 for the second.
    const size_t width = 4 * header.size();
    std::vector<T> records;
    for (size_t li = 2; li < lines.size() && width > 0; ++li) {
      std::string_view line = csv_detail::Trim(lines[li]);
      // Characters left over after the last whole record are ignored: with a width of 8, a line of
      // 20 gives two records and drops 4.
      for (size_t at = 0; at + width <= line.size(); at += width) {
        T record{};
        for (size_t k = 0; k < header.size(); ++k) {
          std::string_view digits = line.substr(at + 4 * k, 4);
          size_t index = 0;
          for (char ch : digits) {
            int v = ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10 : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10 : -1;
            if (v < 0) throw std::runtime_error("not a key index: " + std::string(digits));
            index = index * 16 + static_cast<size_t>(v);
          }
          // Four digits can reach 65535, so the index must be checked before the key list is read.
          if (index >= keys.size()) throw std::runtime_error("key index out of range: " + std::string(digits));
          std::string_view value = csv_detail::Trim(keys[index]);
          if (value.empty()) continue;
          if (!columns[k].read(record, value)) {
            csv_detail::LogConvertError(value);
            throw std::runtime_error("cannot convert \"" + std::string(value) + "\" for " + std::string(columns[k].name));
          }
        }
        records.push_back(std::move(record));
      }
    }
    return records;
  }

  std::vector<T> ReadOrThrow(std::string_view text, bool byName) const {
    if (text.empty()) throw std::runtime_error("no header line");
    size_t headerEnd = text.find('\n');
    // Without a line break headerEnd is npos and substr takes the whole text. Such a text is a
    // header with no records, which gives an empty list and not an error.
    std::string_view headerLine = text.substr(0, headerEnd);
    std::vector<std::string_view> header = csv_detail::Split(headerLine, Separator);
    std::vector<T> records;
    if (headerEnd == std::string_view::npos) return records;
    std::vector<std::string_view> lines = csv_detail::Split(text.substr(headerEnd + 1), '\n');
    const auto& columns = T::CsvColumns();
    // Shifts cell positions to column positions: with row numbers on, cell 1 belongs to column 0.
    const size_t offset = UseLineNumbers ? 1 : 0;
    const std::string separator(1, Separator);
    for (size_t li = 0; li < lines.size(); ++li) {
      std::string_view line = lines[li];
      if (csv_detail::IsBlank(line)) {
        if (IgnoreEmptyLines) continue;
        throw std::runtime_error("Error: Empty line at line number: " + std::to_string(li));
      }
      std::vector<std::string_view> cells = csv_detail::Split(line, Separator);
      // The end mark must be the only cell besides the row number and match exactly. Lines after
      // it are not looked at.
      if (cells.size() == offset + 1 && cells[offset] == "EOF") break;
      // These limits let header[ci] and columns[ci - offset] be used unchecked below. A line with
      // fewer cells is fine, and its remaining columns keep their defaults. The line number in the
      // message counts from 0 at the first line after the header.
      if (cells.size() > header.size() || cells.size() > columns.size() + offset) {
        throw std::runtime_error("line " + std::to_string(li) + " has more cells than columns");
      }
      T record{};
      for (size_t ci = offset; ci < cells.size(); ++ci) {
        // A cell under the row number title is skipped even when UseLineNumbers is off.
        if (header[ci] == RowNumberColumnTitle) continue;
        const CsvColumn<T>* column = nullptr;
        if (byName) {
          for (const auto& c : columns) {
            if (enum_names_detail::EqualNoCase(c.name, csv_detail::Trim(header[ci]))) column = &c;
          }
          // A header cell that names no column is ignored, so a text may carry extra columns in
          // this mode.
          if (!column) continue;
        } else {
          column = &columns[ci - offset];
        }
        // The real separator is put back only after the line was split, so it can't cut the value
        // in two.
        std::string value = csv_detail::ReplaceAll(cells[ci], Replacement, separator);
        value = csv_detail::ReplaceAll(value, NewlineReplacement, "\n");
        std::string_view trimmed = csv_detail::Trim(value);
        if (UseTextQualifier) {
          // At most one quote is taken from each end. Trimming came first, so blanks inside the
          // quotes stay in the value.
          if (!trimmed.empty() && trimmed.front() == '"') trimmed.remove_prefix(1);
          if (!trimmed.empty() && trimmed.back() == '"') trimmed.remove_suffix(1);
        }
        // An empty cell is not converted; the field keeps the default from T{}, so an empty number
        // is no error.
        if (trimmed.empty()) continue;
        if (!column->read(record, trimmed)) {
          csv_detail::LogConvertError(trimmed);
          throw std::runtime_error("cannot convert \"" + std::string(trimmed) + "\" for " + std::string(column->name));
        }
      }
      records.push_back(std::move(record));
    }
    return records;
  }
};
