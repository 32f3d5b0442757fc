#include "services/backend/row_skipping_parse.h"

#include <algorithm>

#include "services/backend/plain_body_scan.h"
#include "services/backend/request_fields.h"

namespace backend_server {
namespace {

using backend::Json;

class RowSkippingSax {
 public:
  RowSkippingSax(Json& out, SkippedRow& row) : dom_(out, false), row_(row) {}

  bool null() { return Value([&] { return dom_.null(); }); }
  bool boolean(bool v) { return Value([&] { return dom_.boolean(v); }); }
  bool number_integer(Json::number_integer_t v) {
    return Value([&] { return dom_.number_integer(v); });
  }
  bool number_unsigned(Json::number_unsigned_t v) {
    return Value([&] { return dom_.number_unsigned(v); });
  }
  bool number_float(Json::number_float_t v, const Json::string_t& s) {
    return Value([&] { return dom_.number_float(v, s); });
  }
  bool string(Json::string_t& v) { return Value([&] { return dom_.string(v); }); }
  bool binary(Json::binary_t& v) { return Value([&] { return dom_.binary(v); }); }

  bool start_object(std::size_t n) { return Open(false, [&] { return dom_.start_object(n); }); }
  bool start_array(std::size_t n) { return Open(true, [&] { return dom_.start_array(n); }); }
  bool end_object() { return Close([&] { return dom_.end_object(); }); }
  bool end_array() { return Close([&] { return dom_.end_array(); }); }

  bool key(Json::string_t& k) {
    if (level_ == 1) {  // a column of the row (an object's keys sit one level in)
      if (++columns_ > 100) Fail("row has too many columns");
      else if (!IsColumnName(k)) Fail("bad column name");
      return true;
    }
    if (level_ > 1) return true;
    if (depth_ == 1 && k == "row") {
      // Given twice, the last one counts, as when the whole body is parsed.
      next_is_row_ = true;
      row_.present = true;
      row_.error.clear();
      columns_ = 0;
      deepest_ = 0;
    }
    return dom_.key(k);
  }

  template <class Exception>
  bool parse_error(std::size_t position, const std::string& token, const Exception& e) {
    return dom_.parse_error(position, token, e);
  }

 private:
  template <class Forward>
  bool Value(Forward forward) {
    if (next_is_row_) {
      next_is_row_ = false;
      Fail("row must be an object");
      return dom_.null();
    }
    if (level_ > 0) {
      Reach(level_ + 1);
      return true;
    }
    return forward();
  }
  template <class Forward>
  bool Open(bool array, Forward forward) {
    ++depth_;
    if (next_is_row_) {
      next_is_row_ = false;
      if (array) Fail("row must be an object");
      level_ = 1;
      Reach(1);
      return true;
    }
    if (level_ > 0) {
      Reach(++level_);
      return true;
    }
    return forward();
  }
  template <class Forward>
  bool Close(Forward forward) {
    --depth_;
    if (level_ == 0) return forward();
    if (--level_ == 0) return dom_.null();  // the row's place in the body
    return true;
  }
  // Depth as JsonDepth counts it: the row is 1, a value inside a container one more.
  void Reach(int level) {
    deepest_ = std::max(deepest_, level);
    if (deepest_ > 17) Fail("row is nested too deeply");
  }
  // The body is still read to its end, so that a broken body answers as one.
  void Fail(const char* why) {
    if (row_.error.empty()) row_.error = why;
  }

  nlohmann::detail::json_sax_dom_parser<Json> dom_;
  SkippedRow& row_;
  int depth_ = 0;  // containers open in the whole body
  int level_ = 0;  // containers open in the row (the row itself is 1); 0 outside it
  bool next_is_row_ = false;
  int columns_ = 0;
  int deepest_ = 0;
};

}  // namespace

Json ParseSkippingRow(std::string_view text, SkippedRow* row) {
  *row = SkippedRow{};
  // The common body, plain JSON with a clean row, needs only the rest parsed: the row's value
  // gives way to null, as below. Every other body goes through the full parse.
  PlainRow plain;
  if (ScanPlainBody(text, &plain)) {
    row->present = plain.present;
    if (!plain.present) return Json::parse(text, nullptr, false);
    std::string rest;
    rest.reserve(text.size() - (plain.end - plain.begin) + 4);
    rest.append(text.substr(0, plain.begin)).append("null").append(text.substr(plain.end));
    return Json::parse(rest, nullptr, false);
  }
  Json out;
  RowSkippingSax sax(out, *row);
  if (!Json::sax_parse(text, &sax)) return Json(Json::value_t::discarded);
  return out;
}

}  // namespace backend_server
