/*
 * Decides from a request's head how its body is delimited and, for a chunked body, finds where it
 * ends without decoding or copying it. ReadFraming takes the complete head once and answers with a
 * length, chunked, or a refusal that carries its HTTP status. ChunkScan::Scan is then called on
 * the same growing buffer; its state, position and counters persist between calls, so chunk data
 * already passed is not walked again.
 */
#include "services/backend/request_body.h"

#include <string>

namespace backend_server {
namespace {

constexpr size_t kMaxChunkLine = 1024;  // a size line with its extensions, or one trailer

// Folds only the ASCII letters, whatever the locale, because header names and the values compared
// here ignore case.
bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

std::string_view Trimmed(std::string_view v) {
  while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
  while (!v.empty() && (v.back() == ' ' || v.back() == '\t')) v.remove_suffix(1);
  return v;
}

BodyFraming Refuse(int status, const char* reason, const char* message) {
  BodyFraming f;
  f.kind = BodyFraming::Refused;
  f.status = status;
  f.reason = reason;
  f.message = message;
  return f;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// Collects and counts the relevant headers over the whole head before deciding, so their order
// does not matter and a repeated one is noticed. The size limit applies here only to a declared
// length; a chunked body is measured by Scan.
BodyFraming ReadFraming(std::string_view head, uint64_t max_body_bytes) {
  int lengths = 0;
  int encodings = 0;
  std::string_view length_text;
  std::string_view encoding;
  bool expect_continue = false;
  std::string_view method;
  size_t at = head.find("\r\n");
  // Without a space in the request line the inner find gives npos and method becomes the whole
  // head, which cannot equal "POST".
  if (at != std::string_view::npos) method = head.substr(0, head.substr(0, at).find(' '));
  while (at != std::string_view::npos && at + 2 < head.size()) {
    const size_t start = at + 2;
    at = head.find("\r\n", start);
    const std::string_view line = head.substr(start, (at == std::string_view::npos ? head.size() : at) - start);
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;  // the parser refuses the head itself
    const std::string_view name = line.substr(0, colon);
    const std::string_view value = Trimmed(line.substr(colon + 1));
    if (SameText(name, "Content-Length")) {
      ++lengths;
      length_text = value;
    } else if (SameText(name, "Transfer-Encoding")) {
      ++encodings;
      encoding = value;
    } else if (SameText(name, "Expect")) {
      expect_continue = SameText(value, "100-continue");
    }
  }
  BodyFraming f;
  f.expect_continue = expect_continue;
  if (encodings > 0) {
    if (lengths > 0 || encodings > 1 || !SameText(encoding, "chunked"))
      return Refuse(400, "Bad Request", "request body framing not understood");
    f.kind = BodyFraming::Chunked;
    return f;
  }
  if (lengths == 0) {
    // A POST always names its body's length; anything else has none.
    if (method == "POST") return Refuse(411, "Length Required", "request body length missing");
    return f;
  }
  // Nineteen digits reach at most 9999999999999999999, which still fits in 64 unsigned bits, so
  // the sum below cannot wrap before it is compared with the limit.
  if (lengths > 1 || length_text.empty() || length_text.size() > 19)
    return Refuse(400, "Bad Request", "request body length not understood");
  uint64_t n = 0;
  for (char c : length_text) {
    if (c < '0' || c > '9') return Refuse(400, "Bad Request", "request body length not understood");
    n = n * 10 + static_cast<uint64_t>(c - '0');
  }
  if (n > max_body_bytes) return Refuse(413, "Payload Too Large", "request body too large");
  f.length = n;
  return f;
}

// Runs the states until the bytes run out or a verdict is reached. The caller must pass the same
// body from its first byte each time, since at_ is an offset into it.
ChunkScan::Result ChunkScan::Scan(std::string_view body, uint64_t max_data, size_t* end) {
  for (;;) {
    switch (state_) {
      case State::SizeLine:
      case State::Trailer: {
        // An unfinished line leaves at_ at its start, so the next call sees the line whole once
        // its CRLF has arrived.
        const size_t eol = body.find("\r\n", at_);
        if (eol == std::string_view::npos)
          return body.size() - at_ > kMaxChunkLine ? Result::Bad : Result::Incomplete;
        const std::string_view line = body.substr(at_, eol - at_);
        if (line.size() > kMaxChunkLine) return Result::Bad;
        at_ = eol + 2;
        if (state_ == State::Trailer) {
          if (!line.empty()) continue;  // a trailer field: skipped
          *end = at_;
          return Result::Complete;
        }
        uint64_t size = 0;
        size_t digits = 0;
        while (digits < line.size() && HexDigit(line[digits]) >= 0) {
          // At most 15 hex digits, leading zeros included, keep size below 2^60.
          if (digits >= 15) return Result::Bad;
          size = size * 16 + static_cast<uint64_t>(HexDigit(line[digits]));
          ++digits;
        }
        if (digits == 0) return Result::Bad;
        const std::string_view rest = Trimmed(line.substr(digits));
        // After the digits only blanks or an extension may follow: "1a;x=y" is a chunk of 26
        // bytes, while "1ag" is Bad.
        if (!rest.empty() && rest.front() != ';') return Result::Bad;
        if (size == 0) {
          state_ = State::Trailer;
          continue;
        }
        data_ += size;
        if (data_ > max_data) return Result::TooLarge;
        left_ = size;
        state_ = State::Data;
        continue;
      }
      case State::Data: {
        const uint64_t here = body.size() - at_;
        // With 10 bytes left and 4 here, left_ drops to 6 and at_ moves to the end of the buffer;
        // the next call goes on from there.
        if (here < left_) {
          left_ -= here;
          at_ = body.size();
          return Result::Incomplete;
        }
        at_ += static_cast<size_t>(left_);
        left_ = 0;
        state_ = State::DataEnd;
        continue;
      }
      case State::DataEnd:
        // The CRLF after the data may arrive split, so nothing is judged until both of its bytes
        // are here.
        if (body.size() - at_ < 2) return Result::Incomplete;
        if (body.substr(at_, 2) != "\r\n") return Result::Bad;
        at_ += 2;
        state_ = State::SizeLine;
        continue;
    }
  }
}

}  // namespace backend_server
