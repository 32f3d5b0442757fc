#pragma once
// Finding the end of an HTTP request head in bytes read so far, within a size limit.
#include <cstddef>
#include <string_view>

namespace backend_server {

struct HeadScan {
  enum Kind { Incomplete, Complete, TooLarge } kind = Incomplete;
  size_t length = 0;    // Complete: bytes of the head, its blank line included
  size_t resume_at = 0; // Incomplete: where the next scan may start
};

// `bytes` starts at the head's first byte; `from` is an earlier scan's resume_at.
HeadScan ScanHead(std::string_view bytes, size_t from, size_t max_head_bytes);

}  // namespace backend_server
