#pragma once
// How a request's body is framed (read from its head), and where a chunked body ends in the
// bytes read so far. The HTTP front gathers whole requests with these before a worker sees
// them, so its framing must be the request parser's: one Content-Length, or a
// Transfer-Encoding of exactly "chunked", never both.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace backend_server {

struct BodyFraming {
  enum Kind { Length, Chunked, Refused } kind = Length;
  uint64_t length = 0;          // Length: the body's bytes (0 when the head names none)
  bool expect_continue = false;  // the client waits for "100 Continue" before its body
  // Refused: the answer (400, 411, 413) and its reason.
  int status = 0;
  const char* reason = "";
  const char* message = "";
};

// `head` is the whole head, its blank line included.
BodyFraming ReadFraming(std::string_view head, uint64_t max_body_bytes);

// A chunked body's scan, resumed as more of it arrives.
struct ChunkScan {
  enum class Result { Incomplete, Complete, TooLarge, Bad };
  // `body` starts at the body's first byte and holds what has arrived so far. Complete sets
  // *end to the body's length in bytes, its last chunk and trailers included. TooLarge: the
  // chunks' data passed `max_data` bytes.
  Result Scan(std::string_view body, uint64_t max_data, size_t* end);

 private:
  enum class State { SizeLine, Data, DataEnd, Trailer };
  State state_ = State::SizeLine;
  size_t at_ = 0;      // bytes of the body scanned so far
  uint64_t left_ = 0;  // Data: bytes of the current chunk still to come
  uint64_t data_ = 0;  // data bytes of the chunks so far
};

}  // namespace backend_server
