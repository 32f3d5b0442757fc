#pragma once
// A quick look at a write's body before it is parsed: one pass that accepts only plain JSON (no
// \u escapes, no exponents, no integer longer than 300 digits, well-formed UTF-8, nothing a
// full parser could refuse) whose top level is an object with at most one "row", that row a
// plain object of at most 100 columns with plain names (1 to 64 bytes, no escapes), nested no
// deeper than 17. Such a body's row needs no parsing at all. Anything else, including every
// body that is refused, is left to the full parser, which decides: this scan never refuses.
#include <cstddef>
#include <string_view>

namespace backend_server {

struct PlainRow {
  bool present = false;
  size_t begin = 0;  // the row's value in the body's text
  size_t end = 0;
};

// True when `body` is plain as above; then *row says where its row is (if it has one).
bool ScanPlainBody(std::string_view body, PlainRow* row);

}  // namespace backend_server
