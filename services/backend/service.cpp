// Request routing, application and session checks, and the shared reply helpers.
#include "services/backend/service.h"

#include <sodium.h>

#include <chrono>
#include <cstring>
#include <exception>

#include "platform/backend/crypto_util.h"
#include "platform/backend/protocol.h"
#include "platform/backend/request_signature.h"
#include "platform/backend/time_format.h"
#include "platform/backend/typed_value.h"
#include "platform/log/log.h"
#include "services/backend/request_fields.h"
#include "services/backend/sqlite_db.h"

namespace backend_server {

namespace path = backend::path;

// Dispatch takes the first entry whose path equals the request's exactly. The fourth value is
// row_as_sent: the insert and update routes set it, so their row reaches the handler as text
// instead of as parsed JSON. A route's access decides whether Authenticate runs before its
// handler.
const Service::Route Service::kRoutes[] = {
    {path::kSignUp, &Service::SignUp, Access::Open},
    {path::kLogin, &Service::Login, Access::Open},
    {path::kGuestLogin, &Service::GuestLogin, Access::Open},
    {path::kFederationLogin, &Service::FederationLogin, Access::Open},
    {path::kFederationCheck, &Service::FederationCheck, Access::Open},
    {path::kTokenLogin, &Service::TokenLogin, Access::Session},
    {path::kServerTime, &Service::ServerTime, Access::Open},
    {path::kServerStatus, &Service::ServerStatus, Access::Open},
    {path::kServerVersion, &Service::ServerVersion, Access::Open},
    {path::kAnalyticsStatus, &Service::AnalyticsStatus, Access::Open},
    {path::kAnalyticsEvent, &Service::AnalyticsEvent, Access::OptionalSession},
    {path::kLogout, &Service::Logout, Access::Session},
    {path::kFederationLink, &Service::FederationLink, Access::Session},
    {path::kFederationEmail, &Service::FederationEmail, Access::Session},
    {path::kUserInfo, &Service::UserInfo, Access::Session},
    {path::kNickname, &Service::Nickname, Access::Session},
    {path::kTableSelect, &Service::TableSelect, Access::Session},
    {path::kTableInsert, &Service::TableInsert, Access::Session, true},
    {path::kTableUpdate, &Service::TableUpdate, Access::Session, true},
    {path::kTableTransaction, &Service::TableTransaction, Access::Session},
    {path::kChartList, &Service::ChartList, Access::Session},
    {path::kChartFile, &Service::ChartFile, Access::Session},
    {path::kRankTables, &Service::RankTables, Access::Session},
    {path::kRankList, &Service::RankList, Access::Session},
    {path::kRankMine, &Service::RankMine, Access::Session},
    {path::kRankScore, &Service::RankScore, Access::Session},
    {path::kNoticeList, &Service::NoticeList, Access::Session},
    {path::kChatChannels, &Service::ChatChannels, Access::Session},
    {path::kChatJoin, &Service::ChatJoin, Access::Session},
    {path::kChatPoll, &Service::ChatPoll, Access::Session},
    {path::kPostList, &Service::PostList, Access::Session},
    {path::kPostReceive, &Service::PostReceive, Access::Session},
};

// Wall-clock time rather than a steady clock, because it is compared with client timestamps and
// with session ends that are kept in the store.
int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The random suffix keeps two values made at the same moment apart.
std::string NewInDate(int64_t now_ms) {
  const backend::SystemTime t{std::chrono::milliseconds(now_ms)};
  return backend::FormatUtc(t) + "-" + backend::RandomHex(5);
}

// The members after settings_ are built from it and not from the parameter, which has been moved
// from by then.
Service::Service(Store& store, Settings settings)
    : store_(store), settings_(std::move(settings)),
      replay_(settings_.request_clock_skew_seconds, settings_.replay_cache_entries),
      sign_ins_(settings_),
      passwords_(settings_.password_checks_at_once, settings_.password_checks_queued),
      budget_(settings_.account_bytes_in_flight) {
  backend::EnsureSodium();
  // The nonces accepted before a restart, so their requests stay refused.
  const int64_t now = NowMs() / 1000;
  // Replay times are in seconds, unlike NowMs. Only nonces young enough to matter to the guard are
  // loaded, and the verdict is ignored because the call serves to fill it.
  for (const auto& [second, key] : store_.NoncesSince(now - replay_.WindowSeconds()))
    replay_.Check(second, key, now);
}

// Handle reads "message" back from this body for its log line.
Reply Service::Error(int status, const std::string& code, const std::string& message) {
  Reply r;
  r.status = status;
  r.body = Json{{"errorCode", code}, {"message", message}};
  return r;
}

std::string Reply::Text() const {
  // The replace handler puts U+FFFD in place of invalid UTF-8, where the default one would throw
  // while the reply is being written.
  if (!stream) return body.dump(-1, ' ', false, Json::error_handler_t::replace);
  std::string out;
  stream([&](std::string_view piece) {
    out.append(piece);
    return true;
  });
  return out;
}

Reply Service::RowBusy() {
  Reply r = Error(503, "ServiceUnavailable", "the row is being changed by other requests: try again");
  r.retry_after_seconds = 1;
  return r;
}

// Each part runs only while its list is empty; otherwise every call would add the same titles
// again under new random ids.
void Service::SeedDefaults() {
  if (store_.RankTables().empty()) {
    for (const char* title : {"Total_All", "Total_Demon", "Total_Runner"})
      store_.AddRankTable({backend::RandomHex(16), title, "UserRank"});
  }
  if (store_.Channels("Public").empty()) {
    store_.AddChannel({NewInDate(NowMs()), "Public", "Public-1", "127.0.0.1", 50000, 190, 0});
  }
}

// Turns whatever Dispatch throws into a reply. The handler for std::exception must stay last, as
// it would also catch the more specific types. A BadRequest's own text goes to the client; the
// other faults answer with a fixed text and leave their details to the log.
Reply Service::Handle(const Request& request) {
  try {
    Reply r = Dispatch(request);
    if (r.status >= 400) {
      // value() needs an object and throws on any other JSON type, so a reply of 400 or above must
      // have an object as its body.
      const std::string msg = r.body.value("message", "");
      slog::Info("[backend] " + std::to_string(r.status) + " " + request.path + ": " + msg);
    }
    return r;
  } catch (const BadRequest& e) {
    slog::Info(std::string("[backend] 400 ") + request.path + ": " + e.what());
    return Error(400, "BadParameterException", e.what());
  } catch (const Json::exception& e) {
    slog::Info(std::string("[backend] 400 ") + request.path + ": " + e.what());
    return Error(400, "BadParameterException", "bad request body");
  } catch (const SqliteError& e) {
    slog::Error(std::string("[backend] storage fault on ") + request.path + ": " + e.what());
    return Error(500, "ServerErrorException", "storage fault");
  } catch (const std::exception& e) {
    slog::Error(std::string("[backend] fault on ") + request.path + ": " + e.what());
    return Error(500, "ServerErrorException", "internal fault");
  }
}

// The order matters: the application check comes before the body is parsed, and the session check
// before the handler, so a handler on a Session route can rely on call.account being set.
Reply Service::Dispatch(const Request& request) {
  const Route* route = nullptr;
  for (const auto& r : kRoutes) {
    if (request.path == r.path) {
      route = &r;
      break;
    }
  }
  if (!route) return Error(404, "NotFoundException", "no such operation");
  Store::DurableWait nonce_stored;
  if (auto refused = CheckApplication(request, &nonce_stored)) return *refused;
  Call call;
  call.address = request.remote_address;
  // Neither way throws on broken JSON: both give a discarded value, which the is_object test below
  // refuses. With row_as_sent, "row" is null in call.body, and what was found out about it is in
  // call.row.
  call.body = route->row_as_sent ? ParseSkippingRow(request.body, &call.row)
                                 : Json::parse(request.body, nullptr, false);
  call.body_text = request.body;
  if (!call.body.is_object()) throw BadRequest("body must be a JSON object");
  // A row that was skipped is null here, so its own nesting does not count towards this limit.
  if (backend::JsonDepth(call.body, 32) > 32) throw BadRequest("body nested too deeply");
  if (route->access == Access::Session) {
    if (auto refused = Authenticate(request.authorization, call)) return *refused;
  } else if (route->access == Access::OptionalSession && !request.authorization.empty()) {
    // On an optional route a bad or expired session does not fail the request; the call goes on
    // without an account.
    if (Authenticate(request.authorization, call)) call.account.reset();
  }
  Reply reply = (this->*route->handler)(call);
  // Answered only once its nonce is stored, so the request stays refused after a restart; a
  // write of the request has already taken the nonce with it.
  nonce_stored();
  return reply;
}

// Returns nothing when the request may proceed, or else the reply to send. The signature is
// verified before the replay guard is asked, so only correctly signed requests take up its
// entries.
std::optional<Reply> Service::CheckApplication(const Request& request,
                                               Store::DurableWait* durable) {
  // Not 401: a guest device deletes its identity on 401, and a misconfigured client must not.
  auto refuse = [](const char* why) {
    return Error(403, "ForbiddenApplication", std::string("bad application id or request ") + why);
  };
  // sodium_memcmp reads the same number of bytes from both sides, so the sizes must be equal
  // first. Its running time does not depend on where the bytes differ.
  if (request.app_id.size() != settings_.app_id.size() ||
      sodium_memcmp(request.app_id.data(), settings_.app_id.data(), settings_.app_id.size()) != 0)
    return refuse("signature");
  // Eighteen digits stay below 10^18 and so fit in int64_t without overflow.
  if (request.timestamp.empty() || request.timestamp.size() > 18) return refuse("signature");
  int64_t ts = 0;
  for (char ch : request.timestamp) {
    if (ch < '0' || ch > '9') return refuse("signature");
    ts = ts * 10 + (ch - '0');
  }
  if (!backend::IsValidNonce(request.nonce)) return refuse("signature");
  const backend::SignedParts parts{request.app_id, ts,           request.nonce,        request.method,
                                   request.path,   request.authorization, request.body};
  if (!backend::VerifyRequestSignature(settings_.signature_key, parts, request.signature))
    return refuse("signature");
  const int64_t now = NowMs() / 1000;
  // Both ends are allowed: with a skew of 300 and now at 1000, timestamps from 700 to 1300 pass.
  if (ts < now - settings_.request_clock_skew_seconds ||
      ts > now + settings_.request_clock_skew_seconds)
    return refuse("time");
  const uint64_t key = ReplayGuard::KeyOf(request.nonce);
  switch (replay_.Check(ts, key, now)) {
    // The guard refuses repeats while the server runs, and the stored nonce does so after a
    // restart. Dispatch calls the returned wait before it lets the reply go.
    case ReplayGuard::Verdict::Fresh:
      *durable = store_.RememberNonce(ts, key, now - settings_.request_clock_skew_seconds);
      return std::nullopt;
    case ReplayGuard::Verdict::Replayed:
      return refuse("replayed");
    // A full guard turns the request away for a moment rather than letting it run under a nonce
    // that was not remembered.
    case ReplayGuard::Verdict::Full: {
      Reply busy = Error(503, "ServiceUnavailable", "server busy, try again shortly");
      busy.retry_after_seconds = 1;
      return busy;
    }
  }
  return refuse("signature");
}

std::optional<Reply> Service::LimitSignIn(const std::string& id, const Call& c) {
  // Zero means admitted; any other value is the wait handed to the client as retry_after_seconds.
  const int64_t wait = sign_ins_.Admit(id, c.address, NowMs());
  if (wait == 0) return std::nullopt;
  Reply r = Error(429, "TooManyRequestsException", "too many sign-in attempts: try later");
  r.retry_after_seconds = wait;
  return r;
}

std::optional<Reply> Service::AccountRefusal(const Account& a) const {
  // Deleted is tested first, so an account that is both deleted and blocked answers 401. A blocked
  // one gets 403, on which a guest device keeps its identity.
  if (a.deleted) return Error(401, "BadUnauthorizedException", "account does not exist");
  if (a.blocked)
    return Error(403, "ForbiddenException", "Forbidden blocked user: this account is blocked");
  return std::nullopt;
}

// Fills call.account only when every check has passed; call.token_hash is set earlier and remains
// after a refusal.
std::optional<Reply> Service::Authenticate(const std::string& authorization, Call& call) {
  constexpr const char* kBearer = "Bearer ";
  const size_t prefix = std::strlen(kBearer);
  // The prefix is 7 characters and the token 1 to 256, so a header longer than 263 is refused
  // before anything is hashed.
  if (authorization.size() <= prefix || authorization.compare(0, prefix, kBearer) != 0 ||
      authorization.size() > prefix + 256)
    return Error(401, "BadUnauthorizedException", "sign-in required");
  call.token_hash = backend::HashSecret(authorization.substr(prefix));
  auto account = store_.SessionOwner(call.token_hash, NowMs());
  if (!account) return Error(401, "BadUnauthorizedException", "session unknown or expired");
  // An owner with id 0 is a session that was found without a usable account, and it gets the same
  // answer as a deleted one.
  if (account->id == 0) return Error(401, "BadUnauthorizedException", "account does not exist");
  if (auto refused = AccountRefusal(*account)) return refused;
  call.account = std::move(account);
  return std::nullopt;
}

Reply Service::IssueSession(const Account& a, int status) {
  // The plain token leaves only in this reply. The store gets its hash, which Authenticate
  // computes again from the header to find the session.
  const std::string token = backend::RandomHex(32);
  store_.AddSession(backend::HashSecret(token), a.id,
                    NowMs() + settings_.session_ttl_seconds * 1000);
  Reply r;
  r.status = status;
  r.body = Json::object();
  r.body["access_token"] = token;
  r.body["inDate"] = a.in_date;
  r.body["nickname"] = a.nickname ? Json(*a.nickname) : Json(nullptr);
  r.body["loginType"] = a.login_type;
  return r;
}

// The resulting string carries its salt and cost parameters, so a changed password_cost affects
// new hashes only and older ones still verify.
std::string Service::MakeHash(const std::string& password) const {
  unsigned long long ops = crypto_pwhash_OPSLIMIT_INTERACTIVE;
  size_t mem = crypto_pwhash_MEMLIMIT_INTERACTIVE;
  if (settings_.password_cost == PasswordCost::Min) {
    ops = crypto_pwhash_OPSLIMIT_MIN;
    mem = crypto_pwhash_MEMLIMIT_MIN;
  } else if (settings_.password_cost == PasswordCost::Moderate) {
    ops = crypto_pwhash_OPSLIMIT_MODERATE;
    mem = crypto_pwhash_MEMLIMIT_MODERATE;
  }
  char out[crypto_pwhash_STRBYTES];
  // Fails when the memory for the chosen cost cannot be had. On success out is a NUL-terminated
  // string, which the return copies into a std::string.
  if (crypto_pwhash_str(out, password.data(), password.size(), ops, mem) != 0)
    throw std::runtime_error("password hashing ran out of memory");
  return out;
}

std::optional<std::string> Service::HashPassword(const std::string& password) {
  std::string hash;
  // Nothing is returned when the work was not run, which is different from a failed hash: MakeHash
  // throws for that.
  if (!passwords_.Run([&] { hash = MakeHash(password); })) return std::nullopt;
  return hash;
}

// Gives nothing when the check was not run, so the caller must tell that apart from a wrong
// password, which is false.
std::optional<bool> Service::CheckPassword(const std::string& hash, const std::string& password) {
  const std::string* against = &hash;
  // An empty hash stands for an unknown id. It is still verified against a hash of random text, so
  // the answer takes about as long as for a known id. If MakeHash throws, call_once leaves the
  // flag unset and the next call tries again.
  if (hash.empty()) {
    // Made once, at the first sign-in of an unknown id: a server start pays nothing for it.
    std::call_once(stand_in_once_, [this] { stand_in_hash_ = MakeHash(backend::RandomHex(16)); });
    against = &stand_in_hash_;
  }
  bool matches = false;
  if (!passwords_.Run([&] {
        matches = crypto_pwhash_str_verify(against->c_str(), password.data(), password.size()) == 0;
      }))
    return std::nullopt;
  // The second condition keeps an unknown id from ever matching, whatever the verification said.
  return matches && !hash.empty();
}

Reply Service::PasswordsBusy() {
  Reply r = Error(503, "ServiceUnavailable", "too many sign-ins at once: try again shortly");
  r.retry_after_seconds = 1;
  return r;
}

}  // namespace backend_server
