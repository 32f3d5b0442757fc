#pragma once
// The service's request handling, apart from HTTP: one request (path, headers, body) in, one
// reply (status, JSON body) out. The HTTP server and the fuzz target both call Handle().
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "services/backend/account_budget.h"
#include "services/backend/password_checks.h"
#include "services/backend/replay_guard.h"
#include "services/backend/row_skipping_parse.h"
#include "services/backend/settings.h"
#include "services/backend/sign_in_limiter.h"
#include "services/backend/store.h"

namespace backend_server {

struct Request {
  std::string method = "POST";
  std::string path;
  std::string body;
  std::string app_id;
  std::string timestamp;
  std::string nonce;
  std::string signature;
  std::string authorization;
  std::string remote_address;  // the client's address, for limits per address
};

struct Reply {
  int status = 200;
  Json body = Json::object();
  int64_t retry_after_seconds = 0;  // sent as Retry-After when > 0
  // A large reply's body, made while it is sent: when set it writes the body's JSON text in
  // pieces (`body` is not used) and returns false once a write failed.
  using Write = std::function<bool(std::string_view)>;
  std::function<bool(const Write&)> stream = nullptr;
  // The body's text, whichever way it is made (tests, the fuzz target).
  std::string Text() const;
};

class Service {
 public:
  Service(Store& store, Settings settings);

  // Never throws: bad input answers 4xx, storage faults 500.
  Reply Handle(const Request& request);

  // Rank tables and the public chat channel, when the store has none yet.
  void SeedDefaults();

  Store& GetStore() { return store_; }
  const Settings& GetSettings() const { return settings_; }
  // The password hashing and checking, bounded in how many run at once.
  PasswordChecks& Passwords() { return passwords_; }
  // The stored bytes each account's requests hold now.
  AccountBudget& Budget() { return budget_; }

  // Reply helpers, also used by the handlers.
  static Reply Error(int status, const std::string& code, const std::string& message);
  // 503 with Retry-After: the row kept changing under an update.
  static Reply RowBusy();
  // 503 with Retry-After: every password check is taken and their queue is full.
  static Reply PasswordsBusy();
  // How often an update reads, merges and writes again when its row changed meanwhile.
  static constexpr int kUpdateAttempts = 16;

 private:
  struct Call {
    Json body;
    std::string_view body_text;  // the request's body as it came, parsed into `body`
    SkippedRow row;              // routes that write "row" as sent: it is checked, not parsed
    std::optional<Account> account;  // the authenticated account, when the route has one
    std::string token_hash;
    std::string address;
  };
  enum class Access { Open, Session, OptionalSession };
  using Handler = Reply (Service::*)(Call&);
  struct Route {
    const char* path;
    Handler handler;
    Access access;
    bool row_as_sent = false;  // the body's "row" is stored as its text (ParseSkippingRow)
  };
  static const Route kRoutes[];

  Reply Dispatch(const Request& request);
  // Refuses a request that is not the application's, or a replay. An accepted request's
  // nonce is stored; *durable returns once it is.
  std::optional<Reply> CheckApplication(const Request& request, Store::DurableWait* durable);
  // 429 while the id or the address is over its sign-in limit; otherwise counts the attempt.
  std::optional<Reply> LimitSignIn(const std::string& id, const Call& c);
  // 401 when the token is unknown or expired, 403 when the account is blocked.
  std::optional<Reply> Authenticate(const std::string& authorization, Call& call);
  Reply IssueSession(const Account& a, int status);
  // Nothing when the password checks are all taken and their queue is full.
  std::optional<std::string> HashPassword(const std::string& password);
  // Whether `password` matches `hash`; an empty hash (no such account) is checked against a
  // stand-in of the same cost, so the answer takes as long as for a wrong password. Nothing
  // when the checks are all taken.
  std::optional<bool> CheckPassword(const std::string& hash, const std::string& password);
  std::string MakeHash(const std::string& password) const;
  std::optional<Reply> AccountRefusal(const Account& a) const;

  // Handlers, by area.
  Reply SignUp(Call& c);
  Reply Login(Call& c);
  Reply GuestLogin(Call& c);
  Reply FederationLogin(Call& c);
  Reply FederationCheck(Call& c);
  Reply TokenLogin(Call& c);
  Reply Logout(Call& c);
  Reply FederationLink(Call& c);
  Reply FederationEmail(Call& c);
  Reply UserInfo(Call& c);
  Reply Nickname(Call& c);

  Reply TableSelect(Call& c);
  Reply TableInsert(Call& c);
  Reply TableUpdate(Call& c);
  Reply TableTransaction(Call& c);

  Reply ChartList(Call& c);
  Reply ChartFile(Call& c);
  Reply ServerTime(Call& c);
  Reply ServerStatus(Call& c);
  Reply ServerVersion(Call& c);
  Reply RankTables(Call& c);
  Reply RankList(Call& c);
  Reply RankMine(Call& c);
  Reply RankScore(Call& c);
  Reply NoticeList(Call& c);
  Reply ChatChannels(Call& c);
  Reply ChatJoin(Call& c);
  Reply ChatPoll(Call& c);
  Reply PostList(Call& c);
  Reply PostReceive(Call& c);
  Reply AnalyticsStatus(Call& c);
  Reply AnalyticsEvent(Call& c);

  Store& store_;
  Settings settings_;
  ReplayGuard replay_;
  SignInLimiter sign_ins_;
  PasswordChecks passwords_;
  AccountBudget budget_;
  std::once_flag stand_in_once_;
  std::string stand_in_hash_;
};

int64_t NowMs();
// A new creation-time key: the UTC time stamp with a random suffix.
std::string NewInDate(int64_t now_ms);

}  // namespace backend_server
