#pragma once
// Paths of the service's operations. Every request is a POST of one JSON object; every reply is
// one JSON object. Errors answer {"errorCode": ..., "message": ...} with the HTTP status.
namespace backend::path {

// Open to any signed request.
inline constexpr const char* kSignUp = "/v1/auth/signup";
inline constexpr const char* kLogin = "/v1/auth/login";
inline constexpr const char* kGuestLogin = "/v1/auth/guest";
inline constexpr const char* kFederationLogin = "/v1/auth/federation";
inline constexpr const char* kFederationCheck = "/v1/auth/federation/check";
inline constexpr const char* kTokenLogin = "/v1/auth/token";  // with the kept session token
inline constexpr const char* kServerTime = "/v1/server/time";
inline constexpr const char* kServerStatus = "/v1/server/status";
inline constexpr const char* kServerVersion = "/v1/server/version";
inline constexpr const char* kAnalyticsStatus = "/v1/analytics/status";
inline constexpr const char* kAnalyticsEvent = "/v1/analytics/event";  // session optional

// Need a session ("Authorization: Bearer <token>").
inline constexpr const char* kLogout = "/v1/auth/logout";
inline constexpr const char* kFederationLink = "/v1/auth/federation/link";
inline constexpr const char* kFederationEmail = "/v1/auth/federation/email";
inline constexpr const char* kUserInfo = "/v1/user/me";
inline constexpr const char* kNickname = "/v1/user/nickname";
inline constexpr const char* kTableSelect = "/v1/table/select";
inline constexpr const char* kTableInsert = "/v1/table/insert";
inline constexpr const char* kTableUpdate = "/v1/table/update";
inline constexpr const char* kTableTransaction = "/v1/table/transaction";
inline constexpr const char* kChartList = "/v1/chart/list";
inline constexpr const char* kChartFile = "/v1/chart/file";
inline constexpr const char* kRankTables = "/v1/rank/tables";
inline constexpr const char* kRankList = "/v1/rank/list";
inline constexpr const char* kRankMine = "/v1/rank/me";
inline constexpr const char* kRankScore = "/v1/rank/score";
inline constexpr const char* kNoticeList = "/v1/notice/list";
inline constexpr const char* kChatChannels = "/v1/chat/channels";
inline constexpr const char* kChatJoin = "/v1/chat/join";
inline constexpr const char* kChatPoll = "/v1/chat/poll";
inline constexpr const char* kPostList = "/v1/post/list";
inline constexpr const char* kPostReceive = "/v1/post/receive";

}  // namespace backend::path
