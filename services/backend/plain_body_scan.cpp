/*
 * Walks a body once, without recursion, to find the byte range of its top-level "row" value.
 * Scanner holds the position and consumes one token at a time; ScanPlainBody drives it through
 * three states (value, after value, key) and keeps a stack of open brackets. Anything unexpected
 * ends the walk with false, and the output may then be half filled, so it must not be used.
 */
#include "services/backend/plain_body_scan.h"

#include <cstdint>

namespace backend_server {
namespace {

constexpr int kMaxDepth = 64;        // the body's; deeper bodies are left to the parser
constexpr int kMaxRowLevel = 17;     // as the row's checks count: the row is 1, a value one more
constexpr int kMaxColumns = 100;
constexpr size_t kMaxColumnName = 64;
constexpr int kMaxIntegerDigits = 300;  // longer ones might not fit a double

class Scanner {
 public:
  explicit Scanner(std::string_view s) : s_(s) {}

  size_t At() const { return i_; }
  bool AtEnd() const { return i_ >= s_.size(); }
  // Past the end this gives '\0', which matches no token, so callers can compare without a bounds
  // check.
  char Cur() const { return i_ < s_.size() ? s_[i_] : '\0'; }
  void Next() { ++i_; }
  void Spaces() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\n' || s_[i_] == '\r' || s_[i_] == '\t'))
      ++i_;
  }

  // At a '"': the string's bytes between the quotes; false unless plain.
  bool String(std::string_view* raw, bool* escaped) {
    ++i_;
    const size_t first = i_;
    *escaped = false;
    while (i_ < s_.size()) {
      const auto c = static_cast<unsigned char>(s_[i_]);
      if (c == '"') {
        *raw = s_.substr(first, i_ - first);
        ++i_;
        return true;
      }
      if (c < 0x20) return false;
      if (c == '\\') {
        *escaped = true;
        if (i_ + 1 >= s_.size()) return false;
        switch (s_[i_ + 1]) {
          case '"': case '\\': case '/': case 'b': case 'f': case 'n': case 'r': case 't':
            // Both bytes go together, so the quote in \" does not end the string.
            i_ += 2;
            continue;
          default:  // \u and anything else
            return false;
        }
      }
      if (c < 0x80) {
        ++i_;
        continue;
      }
      if (!Utf8()) return false;
    }
    return false;
  }

  bool Number() {
    if (Cur() == '-') ++i_;
    // A leading zero stands alone: in 012 the scan stops at the 1, and the caller, finding neither
    // a comma nor a closing bracket there, returns false.
    if (Cur() == '0') {
      ++i_;
    } else if (Digit()) {
      int digits = 0;
      while (Digit()) {
        ++i_;
        if (++digits > kMaxIntegerDigits) return false;
      }
    } else {
      return false;
    }
    if (Cur() == '.') {
      ++i_;
      if (!Digit()) return false;
      while (Digit()) ++i_;
    }
    return Cur() != 'e' && Cur() != 'E';
  }

  bool Word(std::string_view w) {
    if (s_.substr(i_, w.size()) != w) return false;
    i_ += w.size();
    return true;
  }

 private:
  bool Digit() const { return Cur() >= '0' && Cur() <= '9'; }
  bool Continuation(size_t at, unsigned char lo = 0x80, unsigned char hi = 0xBF) const {
    if (at >= s_.size()) return false;
    const auto c = static_cast<unsigned char>(s_[at]);
    return c >= lo && c <= hi;
  }
  // One well-formed UTF-8 sequence of two to four bytes (no overlong form, no surrogate,
  // nothing past U+10FFFF).
  bool Utf8() {
    const auto c = static_cast<unsigned char>(s_[i_]);
    size_t n = 0;
    bool ok = false;
    if (c >= 0xC2 && c <= 0xDF) {
      n = 2;
      ok = Continuation(i_ + 1);
    } else if (c >= 0xE0 && c <= 0xEF) {
      n = 3;
      // The second byte's range narrows after some lead bytes: E0 80 would be overlong and ED A0
      // would begin a surrogate. Likewise below, F0 80 would be overlong and F4 90 would pass
      // U+10FFFF.
      const unsigned char lo = c == 0xE0 ? 0xA0 : 0x80;
      const unsigned char hi = c == 0xED ? 0x9F : 0xBF;
      ok = Continuation(i_ + 1, lo, hi) && Continuation(i_ + 2);
    } else if (c >= 0xF0 && c <= 0xF4) {
      n = 4;
      const unsigned char lo = c == 0xF0 ? 0x90 : 0x80;
      const unsigned char hi = c == 0xF4 ? 0x8F : 0xBF;
      ok = Continuation(i_ + 1, lo, hi) && Continuation(i_ + 2) && Continuation(i_ + 3);
    }
    if (ok) i_ += n;
    return ok;
  }

  std::string_view s_;
  size_t i_ = 0;
};

bool PlainColumnName(std::string_view raw, bool escaped) {
  if (escaped || raw.empty() || raw.size() > kMaxColumnName) return false;
  for (char c : raw) {
    // String() has already refused bytes below 0x20, which leaves DEL as the one ASCII control
    // character to exclude.
    if (c == 0x7f) return false;
  }
  return true;
}

}  // namespace

bool ScanPlainBody(std::string_view body, PlainRow* row) {
  *row = PlainRow{};
  Scanner s(body);
  s.Spaces();
  if (s.Cur() != '{') return false;
  char open[kMaxDepth];  // the containers open, innermost last
  int depth = 0;
  int row_level = 0;  // containers open inside the row, the row itself included
  int columns = 0;
  bool next_is_row = false;
  enum class Expect { Value, AfterValue, Key } expect = Expect::Value;
  for (;;) {
    s.Spaces();
    if (expect == Expect::Key) {
      if (s.Cur() != '"') return false;
      std::string_view raw;
      bool escaped = false;
      if (!s.String(&raw, &escaped)) return false;
      if (depth == 1) {
        if (escaped) return false;  // it might spell "row"
        // Set for keys of the outermost object only, and cleared when the value is read, so a
        // "row" nested deeper is an ordinary key.
        next_is_row = raw == "row";
      } else if (row_level == 1) {
        if (++columns > kMaxColumns || !PlainColumnName(raw, escaped)) return false;
      }
      s.Spaces();
      if (s.Cur() != ':') return false;
      s.Next();
      expect = Expect::Value;
      continue;
    }
    if (expect == Expect::AfterValue) {
      // AtEnd() rather than Cur(), which gives '\0' for a real NUL byte too.
      if (depth == 0) return s.AtEnd();
      const char inner = open[depth - 1];
      if (s.Cur() == ',') {
        s.Next();
        // A comma demands another item, so trailing commas fail: [1,] meets ] where a value must
        // start, and {"a":1,} meets } where a key must.
        expect = inner == '{' ? Expect::Key : Expect::Value;
        continue;
      }
      if (s.Cur() != (inner == '{' ? '}' : ']')) return false;
      s.Next();
      --depth;
      // Reaches 0 at the row's own closing brace, already stepped over, so end is one past it:
      // {"row":{"a":1}} gives begin 7 and end 14.
      if (row_level > 0 && --row_level == 0) row->end = s.At();
      continue;
    }
    // A value.
    const bool starts_row = next_is_row;
    next_is_row = false;
    const char c = s.Cur();
    if (starts_row) {
      // A row that is not an object, or a second "row" key, leaves the body to the parser.
      if (c != '{' || row->present) return false;
      row->present = true;
      row->begin = s.At();
      columns = 0;
    }
    if (c == '{' || c == '[') {
      if (depth == kMaxDepth) return false;
      if (row_level > 0 || starts_row) {
        if (row_level + 1 > kMaxRowLevel) return false;
        ++row_level;
      }
      open[depth++] = c;
      s.Next();
      s.Spaces();
      // Empty containers are settled here because the key state accepts nothing but a quote and
      // the value state has no case for a closing bracket.
      if (s.Cur() == (c == '{' ? '}' : ']')) {  // empty
        s.Next();
        --depth;
        if (row_level > 0 && --row_level == 0) row->end = s.At();
        expect = Expect::AfterValue;
      } else {
        expect = c == '{' ? Expect::Key : Expect::Value;
      }
      continue;
    }
    // A scalar counts one level below its container: with 16 containers open in the row it is at
    // level 17 and passes, with 17 it fails, so the seventeenth can only be empty.
    if (row_level > 0 && row_level + 1 > kMaxRowLevel) return false;
    bool ok = false;
    if (c == '"') {
      std::string_view raw;
      bool escaped = false;
      ok = s.String(&raw, &escaped);
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      ok = s.Number();
    } else if (c == 't') {
      ok = s.Word("true");
    } else if (c == 'f') {
      ok = s.Word("false");
    } else if (c == 'n') {
      ok = s.Word("null");
    }
    if (!ok) return false;
    expect = Expect::AfterValue;
  }
}

}  // namespace backend_server
