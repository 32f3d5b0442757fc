#pragma once
// The backend-as-a-service client the game calls. Asynchronous calls run on a worker inside the
// client and their completions run on the main thread only from Poll(), once per frame. The few
// calls the game makes while it waits (marked "blocks") run on the caller's thread with the short
// time-out of ClientSettings::sync_timeout_seconds.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/backend/client_settings.h"
#include "platform/backend/device_state.h"
#include "platform/backend/json.h"
#include "platform/backend/result.h"

namespace backend {

class Transport;
class Worker;

using Callback = std::function<void(const Result&)>;

// Names the game uses for its per-user tables and the owner column the service fills.
inline constexpr const char* kOwnerColumn = "owner_inDate";

struct TableInsert {
  std::string table;
  Json row;
};

class Client {
 public:
  Client();
  ~Client();
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  // Blocks (local only: no request). False when the settings are unusable; then every call
  // fails and Poll() has nothing to deliver.
  bool Initialize(const ClientSettings& settings);
  bool IsInitialized() const { return initialized_; }
  // What the player should be told about this device's sign-in state ("" when nothing).
  std::string DeviceNotice() const { return device_.Notice(); }
  const ClientSettings& Settings() const { return settings_; }

  // Runs the completions that were ready when called. Main thread, once per frame.
  void Poll();
  // Blocks until a completion is ready for Poll() or `seconds` pass (for callers that have
  // nothing else to do meanwhile: tools, benchmarks). True when one is ready.
  bool WaitForCompletion(double seconds);
  // Runs `step` in a later Poll() (for platform stand-ins that answer on the main thread).
  void PostToMain(std::function<void()> step);

  // --- Sign-in ------------------------------------------------------------------------
  void CustomSignUp(const std::string& id, const std::string& password, Callback done);
  void CustomLogin(const std::string& id, const std::string& password, Callback done);
  // Signs in with this device's guest identity, making one on first use. 200 an existing
  // account, 201 a new one, 401 the account behind the identity is gone.
  void GuestLogin(Callback done);
  bool HasGuestInfo() const;
  void DeleteGuestInfo();
  // Blocks.
  Result FederationLogin(const std::string& token, const std::string& kind,
                         const std::string& channel = {});
  // Blocks. 200 when an account is federated with the token's identity, else 404.
  Result CheckUserInBackend(const std::string& token, const std::string& kind);
  // Makes the signed-in account a federated one.
  void ChangeCustomToFederation(const std::string& token, const std::string& kind, Callback done);
  void UpdateFederationEmail(const std::string& token, const std::string& kind, Callback done);
  // Signs in again with the session token kept from the last sign-in.
  void TokenLogin(Callback done);
  bool HasStoredToken() const;
  void Logout(Callback done);

  // What the client holds of the signed-in user (empty when none).
  std::string UserInDate() const;
  std::string UserNickname() const;

  void CreateNickname(const std::string& nickname, Callback done);
  // Reply member "row": {"inDate", "nickname" (null when none), "loginType", ...}.
  void GetUserInfo(Callback done);

  // --- Per-user tables ----------------------------------------------------------------
  // Rows of the signed-in account only, whatever `where` says; `where` is {column: value}.
  void GetMyData(const std::string& table, const Json& where, int limit, Callback done);
  // Blocks. `columns` empty selects every column.
  Result GetMyDataSync(const std::string& table, const Json& where,
                       const std::vector<std::string>& columns, int limit);
  void Insert(const std::string& table, const Json& row, Callback done);
  Result InsertSync(const std::string& table, const Json& row);  // blocks
  // Replaces the given columns of the first own row matching `where`; InDate() names it.
  void Update(const std::string& table, const Json& where, const Json& row, Callback done);
  // Up to 10 inserts written as a whole or not at all.
  void TransactionInsert(const std::vector<TableInsert>& inserts, Callback done);

  // --- Charts -------------------------------------------------------------------------
  // Rows: "chartName", "selectedChartFileId", "version", "size".
  void GetChartList(Callback done);
  void GetChartContents(const std::string& file_id, Callback done);
  // Downloads a chart file and keeps it locally under `chart_name` before `done` runs.
  void DownloadChart(const std::string& file_id, const std::string& chart_name, Callback done);
  // The kept chart as JSON text {"rows":[{"column":"text",...}]}, or "" when none is kept.
  std::string LoadLocalChartText(const std::string& chart_name) const;
  // Letters, digits and '_', 1 to 64 characters.
  static bool IsValidChartName(const std::string& name);

  // --- Server -------------------------------------------------------------------------
  void GetServerTime(Callback done);     // "utcTime"
  void GetServerStatus(Callback done);   // "serverStatus"
  void GetLatestVersion(Callback done);  // "version", "type"

  // --- Ranking ------------------------------------------------------------------------
  void GetRankTableList(Callback done);  // rows: "title", "uuid", "table"
  Result GetRankList(const std::string& uuid, int limit, int offset);  // blocks
  Result GetMyRank(const std::string& uuid);                           // blocks
  // Blocks. Writes `row` ("Score", other columns) to the own row `row_in_date` of `table`
  // and enters its "Score" in the rank table.
  Result UpdateUserScore(const std::string& uuid, const std::string& table,
                         const std::string& row_in_date, const Json& row);

  // --- Notices, chat, posts -------------------------------------------------------------
  void GetNoticeList(int limit, Callback done);
  void GetChatChannels(const std::string& group, Callback done);
  Result JoinChannel(const std::string& group, const std::string& channel_in_date,
                     const std::string& address, int port);  // blocks
  // Called from Poll() for each broadcast a chat poll brought, in order.
  void SetChatNotificationHandler(
      std::function<void(const std::string& subject, const std::string& message)> handler);
  void PollChat();
  void GetPostList(Callback done);  // "fromAdmin": tagged rows, oldest first
  void ReceiveAdminPost(const std::string& post_in_date, Callback done);

  // --- Analytics ----------------------------------------------------------------------
  void SendEvent(const std::string& name, const Json& params, Callback done);
  // Blocks; safe from any thread (the analytics availability check runs off the main thread).
  Result CheckAnalytics();

 private:
  using Hook = std::function<void(const Result&)>;
  void Async(const char* path, Json body, Callback done, Hook hook = {});
  // With the body's JSON text made already (a large row, written once instead of copied).
  void AsyncText(const char* path, std::string body_text, Callback done, Hook hook = {});
  // Runs one exchange on the worker; the step the main thread runs with its result.
  std::function<void()> Finished(const std::string& path, const std::function<Result()>& exchange,
                                 const Hook& hook, const Callback& done);
  Result Sync(const char* path, Json body, Hook hook = {});
  void FailLater(Callback done, const char* code, const std::string& message);
  void AdoptSession(const Result& r);
  void ForgetSession();

  ClientSettings settings_;
  bool initialized_ = false;
  DeviceState device_;
  std::unique_ptr<Transport> transport_;
  std::unique_ptr<Worker> worker_;

  mutable std::mutex user_mutex_;
  std::string in_date_;
  std::string nickname_;
  int64_t chat_cursor_ = 0;
  std::function<void(const std::string&, const std::string&)> chat_handler_;
};

}  // namespace backend
