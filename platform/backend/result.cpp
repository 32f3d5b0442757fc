/*
 * Turns an HTTP reply, or an error raised on this side, into the one Result that callers read.
 * FromReply() first decides whether the body is a JSON object, then copies out the known members
 * and keeps the whole object as the value. LocalFailure() starts from a default Result, which is
 * why such failures carry status "0".
 */
#include "platform/backend/result.h"

#include "platform/backend/typed_value.h"

namespace backend {

Result Result::FromReply(int http_status, std::string_view body, int64_t retry_after_seconds) {
  Result r;
  r.retry_after_ = retry_after_seconds > 0 ? retry_after_seconds : 0;
  // With exceptions off, bad JSON gives a discarded value, which also fails the is_object() test
  // below.
  Json parsed = Json::parse(body, nullptr, false);
  const bool ok_status = http_status >= 200 && http_status < 300;
  if (!parsed.is_object()) {
    if (ok_status) return LocalFailure("MalformedResponse", "reply is not a JSON object (HTTP " +
                                                                std::to_string(http_status) + ")");
    r.status_ = std::to_string(http_status);
    r.retry_after_ = retry_after_seconds > 0 ? retry_after_seconds : 0;
    r.error_code_ = "HttpError";
    r.message_ = "HTTP " + r.status_;
    return r;
  }
  r.status_ = std::to_string(http_status);
  r.success_ = ok_status;
  // A member of the wrong type is treated as absent; get() would throw on it.
  if (parsed.contains("errorCode") && parsed["errorCode"].is_string())
    r.error_code_ = parsed["errorCode"].get<std::string>();
  if (parsed.contains("message") && parsed["message"].is_string())
    r.message_ = parsed["message"].get<std::string>();
  if (parsed.contains("rows")) r.flat_rows_ = FlattenRows(parsed["rows"]);
  if (parsed.contains("inDate") && parsed["inDate"].is_string())
    r.in_date_ = parsed["inDate"].get<std::string>();
  // Must come last, as the move empties the object the lines above read from.
  r.value_ = std::move(parsed);
  return r;
}

Result Result::LocalFailure(std::string error_code, std::string message) {
  Result r;
  r.error_code_ = std::move(error_code);
  r.message_ = std::move(message);
  return r;
}

std::string Result::ToString() const {
  return "status " + status_ + (success_ ? " ok" : " failed") +
         (error_code_.empty() ? "" : " " + error_code_) + (message_.empty() ? "" : ": " + message_);
}

}  // namespace backend
