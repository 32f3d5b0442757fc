/*
 * Pulls typed values out of a parsed JSON body and throws BadRequest at the first one that breaks
 * a rule. Rows take one of two paths: CheckedRow and CheckedRowText work on a parsed row, while
 * SentRowChanges and SentRowText cut the columns out of the body's own text after ParseSkippingRow
 * has judged their shape. Both paths drop the columns the service owns and hold the result to
 * kMaxRowBytes.
 */
#include "services/backend/request_fields.h"

#include <algorithm>

#include "platform/backend/typed_value.h"
#include "services/backend/row_text.h"

namespace backend_server {

using backend::Json;

bool ValidUtf8NoControl(const std::string& text) {
  // The JSON reader has already refused invalid UTF-8; only control characters remain.
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7f) return false;
  }
  return true;
}

size_t CodePoints(const std::string& text) {
  size_t n = 0;
  for (unsigned char c : text) {
    // Continuation bytes have the form 10xxxxxx and are left out, so the two bytes C3 A9 count as
    // one code point. The text must already be valid UTF-8.
    if ((c & 0xC0) != 0x80) ++n;
  }
  return n;
}

std::string TextField(const Json& body, const char* key, size_t max, TextRule rule,
                      bool allow_empty) {
  auto it = body.find(key);
  if (it == body.end() || !it->is_string()) throw BadRequest(std::string(key) + " must be text");
  std::string v = it->get<std::string>();
  // The limit is in bytes, not characters; CodePoints gives the other measure.
  if ((!allow_empty && v.empty()) || v.size() > max)
    throw BadRequest(std::string(key) + " has a bad length");
  if (rule == TextRule::NoControl && !ValidUtf8NoControl(v))
    throw BadRequest(std::string(key) + " has control characters");
  return v;
}

// An empty string that was sent passes too and looks the same to the caller as an absent member;
// any other type is still refused by TextField.
std::string OptionalText(const Json& body, const char* key, size_t max, TextRule rule) {
  auto it = body.find(key);
  if (it == body.end() || it->is_null()) return {};
  return TextField(body, key, max, rule, true);
}

int64_t IntField(const Json& body, const char* key, int64_t min, int64_t max, int64_t fallback) {
  auto it = body.find(key);
  if (it == body.end() || it->is_null()) return fallback;
  if (!it->is_number_integer()) throw BadRequest(std::string(key) + " must be a whole number");
  // An unsigned value above INT64_MAX would turn negative in the conversion below and could then
  // land inside the range.
  if (it->is_number_unsigned() && it->get<uint64_t>() > static_cast<uint64_t>(INT64_MAX))
    throw BadRequest(std::string(key) + " out of range");
  const int64_t v = it->get<int64_t>();
  if (v < min || v > max) throw BadRequest(std::string(key) + " out of range");
  return v;
}

// The reference points into body or at the shared empty object, so body must outlive it. A null
// counts as absent only when the member is optional.
const Json& ObjectField(const Json& body, const char* key, bool required) {
  static const Json empty = Json::object();
  auto it = body.find(key);
  if (it == body.end() || (!required && it->is_null())) {
    if (required) throw BadRequest(std::string(key) + " missing");
    return empty;
  }
  if (!it->is_object()) throw BadRequest(std::string(key) + " must be an object");
  return *it;
}

bool IsColumnName(const std::string& name) {
  return !name.empty() && name.size() <= 64 && ValidUtf8NoControl(name);
}

namespace {

bool ServiceOwned(const std::string& column) {
  return column == "inDate" || column == "owner_inDate" || column == "updatedAt";
}

void CheckRowShape(const Json& row) {
  if (!row.is_object()) throw BadRequest("row must be an object");
  // Columns the service owns count towards the 100 as well, since they are removed only later.
  if (row.size() > 100) throw BadRequest("row has too many columns");
  if (backend::JsonDepth(row, 17) > 17) throw BadRequest("row is nested too deeply");
  for (const auto& [k, v] : row.items()) {
    if (!IsColumnName(k)) throw BadRequest("bad column name");
  }
}

}  // namespace

Json CheckedRow(const Json& row) {
  CheckRowShape(row);
  Json out = Json::object();
  for (const auto& [k, v] : row.items()) {
    if (!ServiceOwned(k)) out[k] = v;
  }
  if (out.dump().size() > kMaxRowBytes) throw BadRequest("row too large");
  return out;
}

std::string CheckedRowText(const Json& row) {
  CheckRowShape(row);
  bool owned = false;
  for (const auto& [k, v] : row.items()) owned = owned || ServiceOwned(k);
  // The row is copied only when it holds a column to remove; otherwise it is dumped directly.
  std::string text = owned ? CheckedRow(row).dump() : row.dump();
  if (text.size() > kMaxRowBytes) throw BadRequest("row too large");
  return text;
}

namespace {

// The body's last "row" member's columns as sent, each name once.
std::vector<std::pair<std::string, std::string>> SentColumns(const SkippedRow& row,
                                                             std::string_view body_text) {
  // The shape verdict comes first, so a row that ParseSkippingRow refused is never split.
  if (!row.present) throw BadRequest("row missing");
  if (!row.error.empty()) throw BadRequest(row.error);
  std::vector<RowMember> members;
  if (!SplitRow(body_text, &members)) throw BadRequest("body must be a JSON object");
  // The search runs from the back because the last "row" counts, as it does for the parser. Names
  // are compared unescaped.
  auto last = std::find_if(members.rbegin(), members.rend(),
                           [](const RowMember& m) { return m.name == "row"; });
  if (last == members.rend()) throw BadRequest("row missing");
  // The view points into body_text, not into members, so it stays valid when the next SplitRow
  // clears that vector.
  const std::string_view row_text = last->value;
  if (!SplitRow(row_text, &members)) throw BadRequest("row must be an object");
  std::vector<std::pair<std::string, std::string>> out;
  // Starts with the two braces; each new column adds its key, its value and two bytes for colon
  // and comma. For {"a":1,"b":22} that makes 2 + 6 + 7 = 15, one more than the text, as the first
  // column needs no comma.
  size_t bytes = 2;
  for (const auto& m : members) {
    if (ServiceOwned(m.name)) continue;
    auto same = std::find_if(out.begin(), out.end(), [&](const auto& c) { return c.first == m.name; });
    if (same != out.end()) {
      // The old value's size goes out before the new one is added below, so a repeated name is
      // counted once.
      bytes -= same->second.size();
      same->second.assign(m.value);
    } else {
      out.emplace_back(m.name, std::string(m.value));
      bytes += m.key.size() + 2;
    }
    bytes += m.value.size();
    if (bytes > kMaxRowBytes) throw BadRequest("row too large");
  }
  return out;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> SentRowChanges(const SkippedRow& row,
                                                                std::string_view body_text) {
  return SentColumns(row, body_text);
}

std::string SentRowText(const SkippedRow& row, std::string_view body_text) {
  // With no stored members every column is appended in order. MergeRow writes the keys anew from
  // their unescaped names, so the size is checked on the finished text.
  std::string text = MergeRow({}, SentColumns(row, body_text));
  if (text.size() > kMaxRowBytes) throw BadRequest("row too large");
  return text;
}

const Json& CheckedWhere(const Json& body) {
  const Json& where = ObjectField(body, "where", false);
  if (where.size() > 10) throw BadRequest("too many conditions");
  for (const auto& [k, v] : where.items()) {
    if (!IsColumnName(k)) throw BadRequest("bad column name in where");
    // Strings, numbers, booleans and null pass; objects and arrays do not. An absent "where"
    // yields no conditions at all.
    if (v.is_structured()) throw BadRequest("conditions compare plain values");
  }
  return where;
}

}  // namespace backend_server
