#pragma once
// Store on one SQLite database in WAL mode. Writes go through one connection behind a mutex,
// the frequent ones (rows, nonces) in transactions shared by concurrent requests;
// the hot reads (sessions, accounts, rows, charts) use a pool of reader connections, so one
// account's large reads never hold up another's requests. WAL checkpoints run on a thread of
// their own, off the request path. The database files are private to the user (0600): they hold
// password and token hashes and e-mail addresses.
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "services/backend/group_commit.h"
#include "services/backend/session_cache.h"
#include "services/backend/sqlite_db.h"
#include "services/backend/store.h"

namespace backend_server {

class SqliteStore : public Store {
 public:
  // ":memory:" gives a private in-memory database (tests, fuzzing).
  // The session cache's size and age limit are the settings' `session_cache_*` (their defaults
  // here too).
  explicit SqliteStore(const std::string& path, int64_t session_cache_entries = 65536,
                       int64_t session_cache_ms = 2000);
  ~SqliteStore() override;

  // A full-database consistency check (PRAGMA quick_check); false when damaged.
  bool QuickCheck();

  // Tests: runs inside every read of an account's rows (and of one row by its in-date), once
  // its first row is read, while the read holds its connection and snapshot. Set before the store is shared between threads.
  void SetRowReadHook(std::function<void(int64_t owner)> hook) { row_read_hook_ = std::move(hook); }

  WriteStatus CreateAccount(const NewAccount& a, Account* out) override;
  std::optional<Account> AccountById(int64_t id) override;
  std::optional<Account> AccountByInDate(const std::string& in_date) override;
  std::optional<Account> AccountByCustomId(const std::string& custom_id,
                                           std::string* password_hash) override;
  std::optional<Account> AccountByGuestKey(const std::string& key_hash) override;
  std::optional<Account> AccountByFederation(const std::string& kind,
                                             const std::string& subject) override;
  WriteStatus SetNickname(int64_t account, const std::string& nickname) override;
  WriteStatus LinkFederation(int64_t account, const std::string& kind, const std::string& subject,
                             const std::string& email) override;
  void SetEmail(int64_t account, const std::string& email) override;
  bool SetBlocked(int64_t account, bool blocked) override;
  bool MarkDeleted(int64_t account) override;

  void AddSession(const std::string& token_hash, int64_t account, int64_t expires_ms) override;
  std::optional<int64_t> SessionAccount(const std::string& token_hash, int64_t now_ms) override;
  std::optional<Account> SessionOwner(const std::string& token_hash, int64_t now_ms) override;
  void RemoveSession(const std::string& token_hash) override;
  void RemoveSessionsOf(int64_t account) override;

  std::vector<StoredRow> RowsOf(const std::string& table, int64_t owner) override;
  void VisitRows(const std::string& table, int64_t owner,
                 const std::function<bool(const RowView&)>& visit) override;
  std::optional<StoredRow> RowByInDate(const std::string& in_date) override;
  RowWrite InsertRows(const std::vector<StoredRow>& rows, const RowQuota& quota) override;
  RowWrite UpdateRow(const std::string& in_date, int64_t owner, const std::string& seen,
                     const std::string& text, int64_t now_ms, const RowQuota& quota) override;

  std::vector<ChartEntry> Charts() override;
  std::optional<Json> ChartFile(const std::string& file_id) override;
  ChartEntry PublishChart(const std::string& name, const std::string& file_id, const Json& rows,
                          int64_t size, int64_t now_ms) override;

  std::optional<std::string> Value(const std::string& key) override;
  void SetValue(const std::string& key, const std::string& value) override;

  void AddNotice(const std::string& in_date, const Json& notice, int64_t now_ms) override;
  std::vector<Json> LatestNotices(int limit) override;

  void AddChannel(const ChatChannel& channel) override;
  std::vector<ChatChannel> Channels(const std::string& group) override;
  bool JoinChannel(int64_t account, const std::string& channel_in_date) override;
  int64_t AddBroadcast(const std::string& subject, const std::string& message,
                       int64_t now_ms) override;
  std::vector<Broadcast> BroadcastsAfter(int64_t after_id, int limit) override;
  int64_t LastBroadcastId() override;

  void AddPost(const Post& post) override;
  std::vector<Post> PostsFor(int64_t account) override;
  std::optional<Post> TakePost(int64_t account, const std::string& post_in_date) override;

  void AddRankTable(const RankTable& table) override;
  std::vector<RankTable> RankTables() override;
  void SetScore(const std::string& uuid, int64_t owner, const std::string& row_in_date,
                const std::string& class_type, int64_t score, int64_t now_ms) override;
  std::vector<RankEntry> Ranking(const std::string& uuid, int limit, int offset) override;
  std::optional<RankEntry> RankOf(const std::string& uuid, int64_t owner) override;

  DurableWait RememberNonce(int64_t unix_time, uint64_t key, int64_t forget_before) override;
  std::vector<std::pair<int64_t, uint64_t>> NoncesSince(int64_t unix_time) override;

  void AddEvent(std::optional<int64_t> account, const std::string& name, const Json& params,
                int64_t now_ms) override;
  int64_t EventCount(const std::string& name) override;
  std::vector<Json> EventParams(const std::string& name) override;

 private:
  std::optional<Account> OneAccount(Statement& st);

  // A reader connection for the length of one read (the writer itself for ":memory:").
  class Read {
   public:
    explicit Read(SqliteStore& s);
    ~Read();
    SqliteDb& db() { return *db_; }

   private:
    SqliteStore& s_;
    std::unique_ptr<SqliteDb> own_;
    SqliteDb* db_;
    std::unique_lock<std::mutex> shared_;
  };
  void Checkpoints();

  const std::string path_;
  const bool in_memory_;
  std::function<void(int64_t)> row_read_hook_;
  std::mutex mutex_;  // the writer connection
  SqliteDb db_;
  int64_t nonces_forgotten_before_ = 0;  // written only inside commits_
  // The hot writes (rows, nonces) share transactions.
  GroupCommit commits_{db_, mutex_};
  // Session owners lately read; every account or session write here drops what it changes.
  SessionCache sessions_;
  std::mutex readers_mutex_;
  std::vector<std::unique_ptr<SqliteDb>> readers_;

  std::mutex checkpoint_mutex_;
  std::condition_variable checkpoint_cv_;
  bool checkpoint_due_ = false;
  bool stopping_ = false;
  std::thread checkpointer_;
};

}  // namespace backend_server
