#pragma once
// Reading the members of a request body. Every reader throws BadRequest, which the service
// answers with 400 and the reason; nothing unchecked goes further.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/backend/json.h"
#include "services/backend/row_skipping_parse.h"

namespace backend_server {

class BadRequest : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class TextRule { Any, NoControl };

// Required text of 1..max bytes (0..max with allow_empty).
std::string TextField(const backend::Json& body, const char* key, size_t max, TextRule rule,
                      bool allow_empty = false);
// Optional text: "" when absent or null.
std::string OptionalText(const backend::Json& body, const char* key, size_t max, TextRule rule);
int64_t IntField(const backend::Json& body, const char* key, int64_t min, int64_t max,
                 int64_t fallback);
// An object member; an empty object when absent and !required.
const backend::Json& ObjectField(const backend::Json& body, const char* key, bool required);

// Column names of per-user rows: 1..64 bytes, no control characters.
bool IsColumnName(const std::string& name);
// A row the client may write: an object of at most 100 columns, nested no deeper than 16 and at
// most 256 KiB as text. Columns the service owns ("inDate", "owner_inDate", "updatedAt") are
// removed: the service sets them.
backend::Json CheckedRow(const backend::Json& row);
// The same row as JSON text (the one dump, which also checks the size), without a copy of it.
std::string CheckedRowText(const backend::Json& row);
inline constexpr size_t kMaxRowBytes = 256 * 1024;
// The row of a body parsed by ParseSkippingRow, its shape checked there: the columns an update
// writes as they were sent, each name once (a name given twice keeps its first place and its
// last value, as the parser does), without the columns the service owns.
std::vector<std::pair<std::string, std::string>> SentRowChanges(const SkippedRow& row,
                                                                std::string_view body_text);
// The same row as the text an insert stores.
std::string SentRowText(const SkippedRow& row, std::string_view body_text);
// {column: value} conditions, at most 10.
const backend::Json& CheckedWhere(const backend::Json& body);
bool ValidUtf8NoControl(const std::string& text);
size_t CodePoints(const std::string& text);

}  // namespace backend_server
