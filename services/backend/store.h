#pragma once
// The service's storage, kept narrow so that another database (PostgreSQL) can replace the
// SQLite one: whole records in, whole records out, no SQL outside the implementation. Row
// ownership is a parameter of every row operation; the service passes the authenticated account.
#include <cstdint>
#include <climits>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend/json.h"

namespace backend_server {

using Json = backend::Json;

struct Account {
  int64_t id = 0;
  std::string in_date;
  std::string custom_id;
  std::optional<std::string> nickname;
  std::string login_type;  // "custom", "guest", "google", "facebook"
  std::string federation_kind;
  std::string federation_subject;
  std::string email;
  bool blocked = false;
  bool deleted = false;
};

struct NewAccount {
  std::string in_date;
  std::string login_type;
  std::string custom_id;       // empty: none
  std::string password_hash;
  std::string guest_key_hash;  // empty: none
  std::string federation_kind;
  std::string federation_subject;
  std::string email;
  int64_t created_ms = 0;
};

enum class WriteStatus { Ok, Duplicate, Missing };

// A per-user row. The client's columns travel as their JSON text, so the service parses and
// dumps them once per request and never while the store holds a lock.
struct StoredRow {
  std::string in_date;
  std::string table;
  int64_t owner = 0;
  std::string text;  // a JSON object: the client's columns only
  int64_t updated_ms = 0;
};

// What one account may keep over all its tables.
struct RowQuota {
  int64_t max_rows = INT64_MAX;
  int64_t max_bytes = INT64_MAX;
};

enum class RowWrite { Ok, Missing, OverQuota };

struct ChartEntry {
  std::string name;
  std::string file_id;
  int64_t version = 0;
  int64_t size = 0;
  int64_t updated_ms = 0;
};

struct ChatChannel {
  std::string in_date;
  std::string group;
  std::string alias;
  std::string address;
  int port = 0;
  int max_users = 0;
  int joined = 0;
};

struct Broadcast {
  int64_t id = 0;
  std::string subject;
  std::string message;
  int64_t created_ms = 0;
};

struct Post {
  std::string in_date;
  std::string title;
  std::string content;
  std::string author;
  int64_t created_ms = 0;
};

struct RankTable {
  std::string uuid;
  std::string title;
  std::string table;
};

struct RankEntry {
  int64_t owner = 0;
  std::optional<std::string> nickname;
  std::string row_in_date;
  std::string class_type;
  int64_t score = 0;
  int64_t rank = 0;  // 1-based position
};

class Store {
 public:
  virtual ~Store() = default;

  // Accounts. Lookups by secret take the secret's hash, never the secret.
  virtual WriteStatus CreateAccount(const NewAccount& a, Account* out) = 0;
  virtual std::optional<Account> AccountById(int64_t id) = 0;
  virtual std::optional<Account> AccountByInDate(const std::string& in_date) = 0;
  virtual std::optional<Account> AccountByCustomId(const std::string& custom_id,
                                                   std::string* password_hash) = 0;
  virtual std::optional<Account> AccountByGuestKey(const std::string& key_hash) = 0;
  virtual std::optional<Account> AccountByFederation(const std::string& kind,
                                                     const std::string& subject) = 0;
  virtual WriteStatus SetNickname(int64_t account, const std::string& nickname) = 0;
  // Makes the account federated (it stops being a guest account).
  virtual WriteStatus LinkFederation(int64_t account, const std::string& kind,
                                     const std::string& subject, const std::string& email) = 0;
  virtual void SetEmail(int64_t account, const std::string& email) = 0;
  virtual bool SetBlocked(int64_t account, bool blocked) = 0;
  virtual bool MarkDeleted(int64_t account) = 0;

  // Sessions, by token hash.
  virtual void AddSession(const std::string& token_hash, int64_t account, int64_t expires_ms) = 0;
  virtual std::optional<int64_t> SessionAccount(const std::string& token_hash, int64_t now_ms) = 0;
  // The session's account in one read: nullopt when the session is unknown or expired; an
  // Account with id 0 when the session outlived its account.
  virtual std::optional<Account> SessionOwner(const std::string& token_hash, int64_t now_ms) = 0;
  virtual void RemoveSession(const std::string& token_hash) = 0;
  virtual void RemoveSessionsOf(int64_t account) = 0;

  // Per-user table rows, oldest first.
  virtual std::vector<StoredRow> RowsOf(const std::string& table, int64_t owner) = 0;
  virtual std::optional<StoredRow> RowByInDate(const std::string& in_date) = 0;
  // All of them or none; every row has the same owner.
  virtual RowWrite InsertRows(const std::vector<StoredRow>& rows, const RowQuota& quota) = 0;
  // Missing when no row with that in-date belongs to `owner`.
  virtual RowWrite UpdateRow(const std::string& in_date, int64_t owner, const std::string& text,
                             int64_t now_ms, const RowQuota& quota) = 0;

  // Charts: a published file is kept; publishing selects it for its chart name.
  virtual std::vector<ChartEntry> Charts() = 0;
  virtual std::optional<Json> ChartFile(const std::string& file_id) = 0;
  // Returns the chart's entry after publishing (version raised only for a new file id).
  virtual ChartEntry PublishChart(const std::string& name, const std::string& file_id,
                                  const Json& rows, int64_t size, int64_t now_ms) = 0;

  // Small named values: server status, version, update kind.
  virtual std::optional<std::string> Value(const std::string& key) = 0;
  virtual void SetValue(const std::string& key, const std::string& value) = 0;

  // Notices (newest first).
  virtual void AddNotice(const std::string& in_date, const Json& notice, int64_t now_ms) = 0;
  virtual std::vector<Json> LatestNotices(int limit) = 0;

  // Chat channels and broadcast notifications.
  virtual void AddChannel(const ChatChannel& channel) = 0;
  virtual std::vector<ChatChannel> Channels(const std::string& group) = 0;
  virtual bool JoinChannel(int64_t account, const std::string& channel_in_date) = 0;
  virtual int64_t AddBroadcast(const std::string& subject, const std::string& message,
                               int64_t now_ms) = 0;
  virtual std::vector<Broadcast> BroadcastsAfter(int64_t after_id, int limit) = 0;
  virtual int64_t LastBroadcastId() = 0;

  // Administrator posts, each received once per account.
  virtual void AddPost(const Post& post) = 0;
  virtual std::vector<Post> PostsFor(int64_t account) = 0;
  virtual std::optional<Post> TakePost(int64_t account, const std::string& post_in_date) = 0;

  // Rank tables and each account's score on them.
  virtual void AddRankTable(const RankTable& table) = 0;
  virtual std::vector<RankTable> RankTables() = 0;
  virtual void SetScore(const std::string& uuid, int64_t owner, const std::string& row_in_date,
                        const std::string& class_type, int64_t score, int64_t now_ms) = 0;
  virtual std::vector<RankEntry> Ranking(const std::string& uuid, int limit, int offset) = 0;
  virtual std::optional<RankEntry> RankOf(const std::string& uuid, int64_t owner) = 0;

  // Nonces of accepted requests, so that a request captured before a restart is still refused
  // after it. Nonces whose time stamp is before `forget_before` (unix seconds) are dropped on
  // the way. Remember returns at once, the nonce going with the next write; the nonce is stored
  // durably once the returned wait has returned (it throws when it could not be stored).
  using DurableWait = std::function<void()>;
  virtual DurableWait RememberNonce(int64_t unix_time, uint64_t key, int64_t forget_before) = 0;
  // Every nonce kept with a time stamp at or after `unix_time`.
  virtual std::vector<std::pair<int64_t, uint64_t>> NoncesSince(int64_t unix_time) = 0;

  virtual void AddEvent(std::optional<int64_t> account, const std::string& name,
                        const Json& params, int64_t now_ms) = 0;
  virtual int64_t EventCount(const std::string& name) = 0;
  // The parameters of every stored event of that name, oldest first.
  virtual std::vector<Json> EventParams(const std::string& name) = 0;
};

}  // namespace backend_server
