/*
 * Looks for the blank line that ends a head and reports its length, a place to resume from, or
 * that the limit is passed.
 */
#include "services/backend/request_head.h"

namespace backend_server {

HeadScan ScanHead(std::string_view bytes, size_t from, size_t max_head_bytes) {
  HeadScan s;
  const size_t end = bytes.find("\r\n\r\n", from);
  if (end != std::string_view::npos) {
    s.length = end + 4;
    s.kind = s.length > max_head_bytes ? HeadScan::TooLarge : HeadScan::Complete;
    return s;
  }
  // With max_head_bytes bytes here and no terminator among them, the finished head could only be
  // longer than the limit.
  if (bytes.size() >= max_head_bytes) {
    s.kind = HeadScan::TooLarge;
    return s;
  }
  // The terminator may straddle the next read.
  s.resume_at = bytes.size() > 3 ? bytes.size() - 3 : 0;
  return s;
}

}  // namespace backend_server
