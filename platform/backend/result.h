#pragma once
// The one answer of every backend call: what the game reads of the service's reply.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/backend/json.h"

namespace backend {

class Result {
 public:
  Result() = default;

  // From an HTTP reply. 2xx with a JSON object body is a success; a 2xx whose body is not a
  // JSON object is a failure with status "0" (the reply cannot be trusted to mean success).
  // `retry_after_seconds` is the reply's Retry-After (429 and 503 answers).
  static Result FromReply(int http_status, std::string_view body, int64_t retry_after_seconds = 0);
  // A failure that never reached (or never came back from) the service: status "0".
  static Result LocalFailure(std::string error_code, std::string message);

  bool IsSuccess() const { return success_; }
  // Decimal HTTP status as text ("200", "201", "400", "401", "403", "404", "409", "5xx"), or
  // "0" when the service gave no usable answer.
  const std::string& StatusCode() const { return status_; }
  const std::string& ErrorCode() const { return error_code_; }
  const std::string& Message() const { return message_; }
  // The reply's JSON object (an empty object on failure without a body).
  const Json& ReturnValue() const { return value_; }
  // The reply's "rows" with the per-value type tags removed (an empty array when none).
  const Json& FlatRows() const { return flat_rows_; }
  bool HasRows() const { return !flat_rows_.empty(); }
  // The in-date of the row a write touched (reply member "inDate"), else empty.
  const std::string& InDate() const { return in_date_; }
  // Seconds the service asked to wait before trying again ("429" too many sign-ins, "503"
  // busy), else 0.
  int64_t RetryAfterSeconds() const { return retry_after_; }

  // Log-safe one-line form (never includes the request, so no secret).
  std::string ToString() const;

 private:
  bool success_ = false;
  std::string status_ = "0";
  std::string error_code_;
  std::string message_;
  Json value_ = Json::object();
  Json flat_rows_ = Json::array();
  std::string in_date_;
  int64_t retry_after_ = 0;
};

}  // namespace backend
