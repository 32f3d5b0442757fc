#pragma once
// A request body parsed without building its "row": the row of an insert or an update is
// written as the text it came in, so only its shape is checked while the rest of the body is
// parsed as usual. The checks are those of CheckedRow (an object of at most 100 columns with
// valid names, nested no deeper than 17).
#include <string>
#include <string_view>

#include "platform/backend/json.h"

namespace backend_server {

struct SkippedRow {
  bool present = false;
  std::string error;  // the reason the row is refused; empty when it is fine
};

// The body with "row" (when present) as null; a discarded value when the text is no JSON.
backend::Json ParseSkippingRow(std::string_view text, SkippedRow* row);

}  // namespace backend_server
