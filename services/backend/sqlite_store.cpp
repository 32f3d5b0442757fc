// Schema, accounts, sessions and per-user rows of the SQLite store.
#include "services/backend/sqlite_store.h"

#include <algorithm>

namespace backend_server {
namespace {

// Run in full at each open, so every statement has to tolerate a database that already holds its
// tables. IF NOT EXISTS leaves an existing table as it is, so a column added here would not reach
// older databases by itself. SQLite treats NULLs as distinct under UNIQUE, which lets many
// accounts have no custom_id, nickname or guest key. The rows_owner index ends in seq, so one
// owner's rows of a table come out in insertion order without a sort.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS accounts(
  id INTEGER PRIMARY KEY, in_date TEXT NOT NULL UNIQUE, login_type TEXT NOT NULL,
  custom_id TEXT UNIQUE, password_hash TEXT, guest_key_hash TEXT UNIQUE,
  federation_kind TEXT, federation_subject TEXT, email TEXT NOT NULL DEFAULT '',
  nickname TEXT UNIQUE, blocked INTEGER NOT NULL DEFAULT 0, deleted INTEGER NOT NULL DEFAULT 0,
  created_ms INTEGER NOT NULL, UNIQUE(federation_kind, federation_subject));
CREATE TABLE IF NOT EXISTS sessions(token_hash TEXT PRIMARY KEY, account_id INTEGER NOT NULL,
  expires_ms INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS sessions_account ON sessions(account_id);
CREATE TABLE IF NOT EXISTS rows(seq INTEGER PRIMARY KEY, in_date TEXT NOT NULL UNIQUE,
  table_name TEXT NOT NULL, owner_id INTEGER NOT NULL, data TEXT NOT NULL,
  updated_ms INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS rows_owner ON rows(table_name, owner_id, seq);
CREATE TABLE IF NOT EXISTS chart_files(file_id TEXT PRIMARY KEY, chart_name TEXT NOT NULL,
  rows TEXT NOT NULL, size INTEGER NOT NULL, created_ms INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS charts(seq INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE,
  file_id TEXT NOT NULL, version INTEGER NOT NULL, size INTEGER NOT NULL,
  updated_ms INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS notices(seq INTEGER PRIMARY KEY, in_date TEXT NOT NULL UNIQUE,
  data TEXT NOT NULL, created_ms INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS chat_channels(seq INTEGER PRIMARY KEY, in_date TEXT NOT NULL UNIQUE,
  grp TEXT NOT NULL, alias TEXT NOT NULL, address TEXT NOT NULL, port INTEGER NOT NULL,
  max_users INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS chat_members(channel TEXT NOT NULL, account_id INTEGER NOT NULL,
  PRIMARY KEY(channel, account_id));
CREATE TABLE IF NOT EXISTS broadcasts(id INTEGER PRIMARY KEY, subject TEXT NOT NULL,
  message TEXT NOT NULL, created_ms INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS posts(seq INTEGER PRIMARY KEY, in_date TEXT NOT NULL UNIQUE,
  title TEXT NOT NULL, content TEXT NOT NULL, author TEXT NOT NULL, created_ms INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS post_receipts(post TEXT NOT NULL, account_id INTEGER NOT NULL,
  PRIMARY KEY(post, account_id));
CREATE TABLE IF NOT EXISTS rank_tables(seq INTEGER PRIMARY KEY, uuid TEXT NOT NULL UNIQUE,
  title TEXT NOT NULL UNIQUE, table_name TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS rank_scores(uuid TEXT NOT NULL, owner_id INTEGER NOT NULL,
  row_in_date TEXT NOT NULL, class_type TEXT NOT NULL, score INTEGER NOT NULL,
  updated_ms INTEGER NOT NULL, PRIMARY KEY(uuid, owner_id));
CREATE INDEX IF NOT EXISTS rank_order ON rank_scores(uuid, score DESC, updated_ms, owner_id);
CREATE TABLE IF NOT EXISTS row_usage(owner_id INTEGER PRIMARY KEY, row_count INTEGER NOT NULL,
  bytes INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS nonces(second INTEGER NOT NULL, key INTEGER NOT NULL,
  PRIMARY KEY(second, key)) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS analytics_events(id INTEGER PRIMARY KEY, account_id INTEGER,
  name TEXT NOT NULL, params TEXT NOT NULL, created_ms INTEGER NOT NULL);
)sql";

// OneAccount reads these ten columns by position, so their order and number must change together
// with it and with the joined list below. Queries that need one more column append it as index 10.
// The nickname stays nullable because an account without one is reported as nullopt.
constexpr const char* kAccountColumns =
    "id, in_date, COALESCE(custom_id, ''), nickname, login_type, COALESCE(federation_kind, ''), "
    "COALESCE(federation_subject, ''), email, blocked, deleted";
// The same ten columns for a LEFT JOIN. Email, blocked and deleted are NOT NULL in the table, yet
// an unmatched join row still gives NULL for them, hence the extra COALESCE.
constexpr const char* kJoinedAccountColumns =
    "a.id, a.in_date, COALESCE(a.custom_id, ''), a.nickname, a.login_type, "
    "COALESCE(a.federation_kind, ''), COALESCE(a.federation_subject, ''), COALESCE(a.email, ''), "
    "COALESCE(a.blocked, 0), COALESCE(a.deleted, 0)";

// Checkpoint once the log holds this many pages (SQLite's own default threshold).
constexpr int kCheckpointPages = 1000;

// SQLite calls this on the committing thread after each commit to the log, so it just signals and
// leaves the checkpoint to the other thread. Anything but SQLITE_OK would surface as an error of
// the statement that committed.
int OnWalCommit(void* store_cv, sqlite3*, const char*, int pages) {
  // Notifying without checkpoint_mutex_ can miss a checkpointer that is not waiting yet. That
  // costs little, since its wait ends after a second anyway.
  if (pages >= kCheckpointPages) static_cast<std::condition_variable*>(store_cv)->notify_one();
  return SQLITE_OK;
}

}  // namespace

// Sets up the writer connection first, then the schema, then the checkpointer. A negative cache
// size is clamped before the cast, because -1 as size_t would become the largest possible size.
// For an in-memory store a second connection would open a different, empty database, so in_memory_
// turns off both the reader pool and the checkpointer.
SqliteStore::SqliteStore(const std::string& path, int64_t session_cache_entries,
                         int64_t session_cache_ms)
    : path_(path), in_memory_(path.empty() || path == ":memory:"), db_(path),
      sessions_(static_cast<size_t>(std::max<int64_t>(session_cache_entries, 0)), session_cache_ms) {
  // In WAL mode readers keep their snapshot while the writer commits, which the pool of reader
  // connections depends on.
  db_.Exec("PRAGMA journal_mode=WAL");
  // With NORMAL in WAL mode SQLite syncs around checkpoints and not at every commit, so that cost
  // moves to the thread that checkpoints.
  db_.Exec("PRAGMA synchronous=NORMAL");
  // Has to be asked before the schema runs, which creates row_usage and would make the answer
  // always true. The lambda's scope also resets the query before the tables are created.
  const bool had_usage = [&] {
    auto st = db_.Prepare("SELECT 1 FROM sqlite_master WHERE name = 'row_usage'");
    return st.Step();
  }();
  db_.Exec(kSchema);
  // The cast to BLOB makes LENGTH count bytes, as text.size() does in InsertRows and UpdateRow. On
  // plain TEXT it counts characters, so "é" would add 1 here but 2 there, and the totals would
  // drift apart.
  if (!had_usage) {
    // A database of an older version: count what its accounts keep already.
    db_.Exec("INSERT OR REPLACE INTO row_usage(owner_id, row_count, bytes) SELECT owner_id, "
             "COUNT(*), SUM(LENGTH(CAST(data AS BLOB))) FROM rows GROUP BY owner_id");
  }
  if (!in_memory_) {
    db_.Exec("PRAGMA wal_autocheckpoint=0");
    sqlite3_wal_hook(db_.Handle(), &OnWalCommit, &checkpoint_cv_);
    // Started last, when every member the thread uses exists. If something after it threw, the
    // destruction of a joinable std::thread would terminate the process.
    checkpointer_ = std::thread([this] { Checkpoints(); });
  }
}

// Flushes, then stops the checkpointer, then joins it. The flush comes first because its commit
// can still fire the WAL hook, and because the checkpointer's final pass can then copy those pages
// too. No other thread may be using the store by now.
SqliteStore::~SqliteStore() {
  try {
    commits_.Flush();  // nonces queued without a write yet
  } catch (...) {
  }
  {
    // Setting the flag under the mutex keeps it from falling between the checkpointer's test of
    // stopping_ and the start of its wait, where the notify would be lost and shutdown would take
    // up to a second longer.
    std::lock_guard lock(checkpoint_mutex_);
    stopping_ = true;
  }
  checkpoint_cv_.notify_all();
  // An in-memory store never started the thread, so there is nothing to join.
  if (checkpointer_.joinable()) checkpointer_.join();
}

// Body of the checkpointer thread. It wakes on a signal from OnWalCommit or after a second, and
// checkpoints in either case, so a log that stays below the threshold is copied back as well.
void SqliteStore::Checkpoints() {
  // Its own connection: a passive checkpoint waits for no writer and holds up none, so its
  // fsyncs stay off the request path.
  std::unique_ptr<SqliteDb> db;
  // An exception leaving a thread's function would end the process, so a failure to open ends just
  // this thread.
  try {
    db = std::make_unique<SqliteDb>(path_, false);
  } catch (const SqliteError&) {
    return;
  }
  std::unique_lock lock(checkpoint_mutex_);
  while (!stopping_) {
    // No predicate is needed, as a spurious wakeup merely checkpoints early and the loop tests
    // stopping_ again.
    checkpoint_cv_.wait_for(lock, std::chrono::seconds(1));
    // Released during the disk work so that the destructor can set stopping_ without waiting for
    // it.
    lock.unlock();
    // A passive checkpoint copies as much as current readers allow. The result is ignored because
    // whatever is left over is tried again in the next round.
    sqlite3_wal_checkpoint_v2(db->Handle(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    lock.lock();
  }
  lock.unlock();
  // One last pass for commits made since the previous round, such as the destructor's flush.
  sqlite3_wal_checkpoint_v2(db->Handle(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

bool SqliteStore::QuickCheck() {
  std::lock_guard lock(mutex_);
  try {
    auto st = db_.Prepare("PRAGMA quick_check");
    return st.Step() && st.Text(0) == "ok";
  } catch (const SqliteError&) {
    return false;
  }
}

// Borrows an idle reader connection or opens a new one when the pool is empty, so the pool grows
// to the highest number of simultaneous reads and keeps that size.
SqliteStore::Read::Read(SqliteStore& s) : s_(s) {
  if (s.in_memory_) {
    // Holds the writer's mutex for the whole read. The mutex is not recursive, so code running
    // under a Read must not call a method that locks it or starts another Read.
    shared_ = std::unique_lock(s.mutex_);
    db_ = &s.db_;
    return;
  }
  {
    // The lock covers just the pop. Opening a connection happens after it is released, so a slow
    // open does not hold up other readers.
    std::lock_guard lock(s.readers_mutex_);
    if (!s.readers_.empty()) {
      own_ = std::move(s.readers_.back());
      s.readers_.pop_back();
    }
  }
  if (!own_) {
    own_ = std::make_unique<SqliteDb>(s.path_, false);
    // Makes SQLite refuse writes here, since a write through a reader would bypass mutex_ and the
    // shared transactions.
    own_->Exec("PRAGMA query_only=1");
  }
  db_ = own_.get();
}

// Puts the connection back for the next read. Callers declare their Statement after the Read, so
// it is destroyed first and has reset itself; otherwise the next borrower would get a connection
// with a query still open on it. For an in-memory store shared_ simply unlocks.
SqliteStore::Read::~Read() {
  if (!own_) return;
  std::lock_guard lock(s_.readers_mutex_);
  s_.readers_.push_back(std::move(own_));
}

// Takes one step and leaves the statement on that row, so a caller can still read columns it
// appended from index 10 on.
std::optional<Account> SqliteStore::OneAccount(Statement& st) {
  if (!st.Step()) return std::nullopt;
  Account a;
  a.id = st.Int(0);
  a.in_date = st.Text(1);
  a.custom_id = st.Text(2);
  a.nickname = st.OptionalText(3);
  a.login_type = st.Text(4);
  a.federation_kind = st.Text(5);
  a.federation_subject = st.Text(6);
  a.email = st.Text(7);
  a.blocked = st.Int(8) != 0;
  a.deleted = st.Int(9) != 0;
  return a;
}

// Empty optional fields go in as NULL and so never collide under UNIQUE. Any constraint failure is
// reported as Duplicate, and `out` is then left untouched.
WriteStatus SqliteStore::CreateAccount(const NewAccount& a, Account* out) {
  std::lock_guard lock(mutex_);
  auto st = db_.Prepare(
      "INSERT INTO accounts(in_date, login_type, custom_id, password_hash, guest_key_hash, "
      "federation_kind, federation_subject, email, created_ms) VALUES(?,?,?,?,?,?,?,?,?)");
  st.Bind(1, a.in_date).Bind(2, a.login_type).BindOptional(3, a.custom_id);
  st.BindOptional(4, a.password_hash).BindOptional(5, a.guest_key_hash);
  st.BindOptional(6, a.federation_kind).BindOptional(7, a.federation_subject);
  st.Bind(8, a.email).Bind(9, a.created_ms);
  if (st.Run() == SQLITE_CONSTRAINT) return WriteStatus::Duplicate;
  // Filled from the arguments without reading the row back; the nickname and flags match the
  // table's defaults. The id is right because mutex_ is still held, so no other insert on this
  // connection can have come between.
  if (out) {
    out->id = db_.LastInsertId();
    out->in_date = a.in_date;
    out->custom_id = a.custom_id;
    out->nickname.reset();
    out->login_type = a.login_type;
    out->federation_kind = a.federation_kind;
    out->federation_subject = a.federation_subject;
    out->email = a.email;
    out->blocked = out->deleted = false;
  }
  return WriteStatus::Ok;
}

// Finds deleted and blocked accounts too, so callers must look at the flags. The SQL is built
// once, and its text is also the key of the connection's statement cache.
std::optional<Account> SqliteStore::AccountById(int64_t id) {
  Read read(*this);
  auto& db = read.db();
  static const std::string sql =
      std::string("SELECT ") + kAccountColumns + " FROM accounts WHERE id = ?";
  auto st = db.Prepare(sql.c_str());
  st.Bind(1, id);
  return OneAccount(st);
}

// Like AccountById it returns deleted accounts, but it reads through the writer connection and so
// waits for writes in progress.
std::optional<Account> SqliteStore::AccountByInDate(const std::string& in_date) {
  std::lock_guard lock(mutex_);
  static const std::string sql =
      std::string("SELECT ") + kAccountColumns + " FROM accounts WHERE in_date = ?";
  auto st = db_.Prepare(sql.c_str());
  st.Bind(1, in_date);
  return OneAccount(st);
}

std::optional<Account> SqliteStore::AccountByCustomId(const std::string& custom_id,
                                                      std::string* password_hash) {
  std::lock_guard lock(mutex_);
  static const std::string sql = std::string("SELECT ") + kAccountColumns +
                                 ", COALESCE(password_hash, '') FROM accounts "
                                 "WHERE custom_id = ? AND deleted = 0";
  auto st = db_.Prepare(sql.c_str());
  st.Bind(1, custom_id);
  auto a = OneAccount(st);
  // Valid because OneAccount left the statement on the row. An account without a password gives an
  // empty string, and without a match the output keeps its old value.
  if (a && password_hash) *password_hash = st.Text(10);
  return a;
}

// Has no deleted filter, unlike the lookups by custom id and federation: MarkDeleted keeps the
// guest key, and this is how its holder gets an account marked deleted instead of nothing.
std::optional<Account> SqliteStore::AccountByGuestKey(const std::string& key_hash) {
  std::lock_guard lock(mutex_);
  static const std::string sql =
      std::string("SELECT ") + kAccountColumns + " FROM accounts WHERE guest_key_hash = ?";
  auto st = db_.Prepare(sql.c_str());
  st.Bind(1, key_hash);
  return OneAccount(st);
}

std::optional<Account> SqliteStore::AccountByFederation(const std::string& kind,
                                                        const std::string& subject) {
  std::lock_guard lock(mutex_);
  static const std::string sql = std::string("SELECT ") + kAccountColumns +
                                 " FROM accounts WHERE federation_kind = ? AND "
                                 "federation_subject = ? AND deleted = 0";
  auto st = db_.Prepare(sql.c_str());
  st.Bind(1, kind).Bind(2, subject);
  return OneAccount(st);
}

// SQLite counts matched rows as changed, so setting the nickname an account already has returns
// Ok. Missing means no such account or a deleted one.
WriteStatus SqliteStore::SetNickname(int64_t account, const std::string& nickname) {
  std::lock_guard lock(mutex_);
  auto st = db_.Prepare("UPDATE accounts SET nickname = ? WHERE id = ? AND deleted = 0");
  st.Bind(1, nickname).Bind(2, account);
  const int rc = st.Run();
  // Dropped after the update, since a SessionOwner call running between an earlier drop and the
  // write could cache the old nickname again.
  sessions_.ForgetAccount(account);
  if (rc == SQLITE_CONSTRAINT) return WriteStatus::Duplicate;
  return db_.Changes() > 0 ? WriteStatus::Ok : WriteStatus::Missing;
}

// Turns the account into a federated one. The kind also becomes its login_type, and clearing
// guest_key_hash means the old guest key no longer finds it. An identity already linked to another
// account violates the UNIQUE pair and gives Duplicate, with nothing changed.
WriteStatus SqliteStore::LinkFederation(int64_t account, const std::string& kind,
                                        const std::string& subject, const std::string& email) {
  std::lock_guard lock(mutex_);
  auto st = db_.Prepare(
      "UPDATE accounts SET federation_kind = ?, federation_subject = ?, email = ?, "
      "login_type = ?, guest_key_hash = NULL WHERE id = ? AND deleted = 0");
  st.Bind(1, kind).Bind(2, subject).Bind(3, email).Bind(4, kind).Bind(5, account);
  const int rc = st.Run();
  sessions_.ForgetAccount(account);
  if (rc == SQLITE_CONSTRAINT) return WriteStatus::Duplicate;
  return db_.Changes() > 0 ? WriteStatus::Ok : WriteStatus::Missing;
}

void SqliteStore::SetEmail(int64_t account, const std::string& email) {
  std::lock_guard lock(mutex_);
  auto st = db_.Prepare("UPDATE accounts SET email = ? WHERE id = ?");
  st.Bind(1, email).Bind(2, account).Run();
  sessions_.ForgetAccount(account);
}

// Sessions are not removed; the flag reaches their users through the Account that SessionOwner
// returns. The result is true whenever the id exists, even if the flag already had this value.
bool SqliteStore::SetBlocked(int64_t account, bool blocked) {
  std::lock_guard lock(mutex_);
  auto st = db_.Prepare("UPDATE accounts SET blocked = ? WHERE id = ?");
  st.Bind(1, int64_t{blocked ? 1 : 0}).Bind(2, account).Run();
  sessions_.ForgetAccount(account);
  return db_.Changes() > 0;
}

// A soft delete: the account row, its sessions and its stored rows remain, and SessionOwner goes
// on returning the account with deleted set.
bool SqliteStore::MarkDeleted(int64_t account) {
  std::lock_guard lock(mutex_);
  // The guest key stays so that the device hears the account is gone; the names and the
  // federation identity are freed for new accounts.
  auto st = db_.Prepare(
      "UPDATE accounts SET deleted = 1, custom_id = NULL, nickname = NULL, "
      "federation_kind = NULL, federation_subject = NULL WHERE id = ?");
  st.Bind(1, account).Run();
  sessions_.ForgetAccount(account);
  return db_.Changes() > 0;
}

void SqliteStore::AddSession(const std::string& token_hash, int64_t account, int64_t expires_ms) {
  std::lock_guard lock(mutex_);
  auto purge = db_.Prepare("DELETE FROM sessions WHERE account_id = ? AND expires_ms < ?");
  // There is no clock argument, so the cutoff is derived from the new expiry. A 365-day session
  // puts it at the present, a 30-day one at 335 days ago. Lifetimes must stay within 365 days, or
  // sessions still valid would fall under it. The int64_t matters, as 31,536,000,000 ms does not
  // fit in 32 bits.
  purge.Bind(1, account).Bind(2, expires_ms - int64_t{365} * 24 * 3600 * 1000).Run();
  auto st = db_.Prepare("INSERT INTO sessions(token_hash, account_id, expires_ms) VALUES(?,?,?)");
  st.Bind(1, token_hash).Bind(2, account).Bind(3, expires_ms).Run();
}

// Reads past the session cache and does not look at the account itself, so the id may belong to a
// blocked or deleted one. A session expiring exactly at now_ms counts as expired.
std::optional<int64_t> SqliteStore::SessionAccount(const std::string& token_hash, int64_t now_ms) {
  Read read(*this);
  auto& db = read.db();
  auto st = db.Prepare("SELECT account_id FROM sessions WHERE token_hash = ? AND expires_ms > ?");
  st.Bind(1, token_hash).Bind(2, now_ms);
  if (!st.Step()) return std::nullopt;
  return st.Int(0);
}

std::optional<Account> SqliteStore::SessionOwner(const std::string& token_hash, int64_t now_ms) {
  if (auto cached = sessions_.Find(token_hash, now_ms)) return cached;
  // Taken before the database is read and handed to Put, so that a change to the account or
  // session made in the meantime can be told from the older state this read may have seen.
  const uint64_t generation = sessions_.Generation();
  Read read(*this);
  // A session without its account reads NULL columns: an id of 0.
  static const std::string sql = std::string("SELECT ") + kJoinedAccountColumns +
                                 ", s.expires_ms FROM sessions s LEFT JOIN accounts a ON "
                                 "a.id = s.account_id WHERE s.token_hash = ? AND s.expires_ms > ?";
  auto st = read.db().Prepare(sql.c_str());
  st.Bind(1, token_hash).Bind(2, now_ms);
  auto owner = OneAccount(st);
  // Column 10 is the session's expiry, appended after the ten account columns.
  if (owner) sessions_.Put(token_hash, *owner, st.Int(10), now_ms, generation);
  return owner;
}

void SqliteStore::RemoveSession(const std::string& token_hash) {
  std::lock_guard lock(mutex_);
  auto st = db_.Prepare("DELETE FROM sessions WHERE token_hash = ?");
  st.Bind(1, token_hash).Run();
  sessions_.Forget(token_hash);
}

void SqliteStore::RemoveSessionsOf(int64_t account) {
  std::lock_guard lock(mutex_);
  auto st = db_.Prepare("DELETE FROM sessions WHERE account_id = ?");
  st.Bind(1, account).Run();
  sessions_.ForgetAccount(account);
}

// Copies each row, because the views VisitRows passes are valid only until its next step.
std::vector<StoredRow> SqliteStore::RowsOf(const std::string& table, int64_t owner) {
  std::vector<StoredRow> out;
  VisitRows(table, owner, [&](const RowView& row) {
    out.push_back(StoredRow{std::string(row.in_date), table, owner, std::string(row.text),
                            row.updated_ms});
    return true;
  });
  return out;
}

// One query serves the whole walk, so the visitor sees a single snapshot. It runs while the
// connection is held, and for an in-memory store while mutex_ is held, so there it must not call
// back into the store. Returning false ends the walk early.
void SqliteStore::VisitRows(const std::string& table, int64_t owner,
                            const std::function<bool(const RowView&)>& visit) {
  Read read(*this);
  auto st = read.db().Prepare(
      "SELECT in_date, data, updated_ms FROM rows WHERE table_name = ? AND owner_id = ? "
      "ORDER BY seq");
  st.Bind(1, table).Bind(2, owner);
  bool first = true;
  while (st.Step()) {
    if (first && row_read_hook_) row_read_hook_(owner);
    first = false;
    if (!visit(RowView{st.TextView(0), st.TextView(1), st.Int(2)})) return;
  }
}

// Looks up by in_date alone, which is unique across tables and owners. The caller has to compare
// row.owner with whoever is asking.
std::optional<StoredRow> SqliteStore::RowByInDate(const std::string& in_date) {
  Read read(*this);
  auto st = read.db().Prepare(
      "SELECT table_name, owner_id, data, updated_ms FROM rows WHERE in_date = ?");
  st.Bind(1, in_date);
  if (!st.Step()) return std::nullopt;
  StoredRow row{in_date, st.Text(0), st.Int(1), st.Text(2), st.Int(3)};
  if (row_read_hook_) row_read_hook_(row.owner);
  return row;
}

namespace {

struct Usage {
  int64_t rows = 0;
  int64_t bytes = 0;
};

// An owner without a usage row has stored nothing yet, so zeros are the correct answer. Quota
// checks call this in the same transaction as the write, so no other write can slip in between.
Usage UsageOf(SqliteDb& db, int64_t owner) {
  auto st = db.Prepare("SELECT row_count, bytes FROM row_usage WHERE owner_id = ?");
  st.Bind(1, owner);
  if (!st.Step()) return {};
  return {st.Int(0), st.Int(1)};
}

// Adds differences to the totals, creating the row on first use. With 3 rows and 120 bytes
// recorded, a call with 0 and -20 leaves 3 rows and 100 bytes.
void AddUsage(SqliteDb& db, int64_t owner, int64_t rows, int64_t bytes) {
  auto st = db.Prepare(
      "INSERT INTO row_usage(owner_id, row_count, bytes) VALUES(?, ?, ?) ON CONFLICT(owner_id) "
      "DO UPDATE SET row_count = row_count + excluded.row_count, bytes = bytes + excluded.bytes");
  st.Bind(1, owner).Bind(2, rows).Bind(3, bytes).Run();
}

}  // namespace

// Writes all rows or none. The quota is checked and charged for the first row's owner, so every
// row in one call must belong to the same owner.
RowWrite SqliteStore::InsertRows(const std::vector<StoredRow>& rows, const RowQuota& quota) {
  if (rows.empty()) return RowWrite::Ok;
  int64_t bytes = 0;
  for (const auto& r : rows) bytes += static_cast<int64_t>(r.text.size());
  const int64_t owner = rows.front().owner;
  RowWrite result = RowWrite::Ok;
  commits_.Run([&](SqliteDb& db) {
    const Usage used = UsageOf(db, owner);
    // Reaching a limit exactly is allowed. With max_rows 100 and 98 used, two more rows fit, while
    // three make 101 and are refused.
    if (used.rows + static_cast<int64_t>(rows.size()) > quota.max_rows ||
        used.bytes + bytes > quota.max_bytes) {
      result = RowWrite::OverQuota;
      return false;
    }
    for (const auto& r : rows) {
      auto st = db.Prepare(
          "INSERT INTO rows(in_date, table_name, owner_id, data, updated_ms) VALUES(?,?,?,?,?)");
      st.Bind(1, r.in_date).Bind(2, r.table).Bind(3, r.owner).Bind(4, r.text);
      st.Bind(5, r.updated_ms);
      if (st.Run() != SQLITE_DONE) {
        result = RowWrite::Missing;
        return false;  // the rows written before it are rolled back too
      }
    }
    // Charged in the same transaction as the rows, so the totals and the rows are kept or undone
    // together.
    AddUsage(db, owner, static_cast<int64_t>(rows.size()), bytes);
    return true;
  });
  return result;
}

RowWrite SqliteStore::UpdateRow(const std::string& in_date, int64_t owner, const std::string& seen,
                                const std::string& text, int64_t now_ms, const RowQuota& quota) {
  RowWrite result = RowWrite::Ok;
  commits_.Run([&](SqliteDb& db) {
    // Compare and set: the stored text is the version. The old size is the seen text's, so
    // nothing of the row is read back.
    auto st = db.Prepare(
        "UPDATE rows SET data = ?, updated_ms = ? WHERE in_date = ? AND owner_id = ? AND data = ?");
    st.Bind(1, text).Bind(2, now_ms).Bind(3, in_date).Bind(4, owner).Bind(5, seen).Run();
    // Changed also covers a row that does not exist or belongs to someone else, since the UPDATE
    // matches none of these.
    if (db.Changes() == 0) {
      result = RowWrite::Changed;
      return false;
    }
    const int64_t grow = static_cast<int64_t>(text.size()) - static_cast<int64_t>(seen.size());
    // Checked just for growth, so an owner already over the limit can still shrink a row. Going
    // from 100 to 130 bytes with 980 of 1000 used would reach 1010 and is refused.
    if (grow > 0 && UsageOf(db, owner).bytes + grow > quota.max_bytes) {
      result = RowWrite::OverQuota;
      return false;  // the update is rolled back with its savepoint
    }
    if (grow != 0) AddUsage(db, owner, 0, grow);
    return true;
  });
  return result;
}

// Queues the insert and returns at once; calling the returned function waits for the batch that
// carries it. The lambdas outlive this call, so they capture the arguments by value, and the
// returned function must not be called after the store is gone.
Store::DurableWait SqliteStore::RememberNonce(int64_t unix_time, uint64_t key,
                                              int64_t forget_before) {
  auto ticket = commits_.Queue([this, unix_time, key, forget_before](SqliteDb& db) {
    // Expired nonces go at most once a second, in whichever batch comes first.
    if (forget_before > nonces_forgotten_before_) {
      auto purge = db.Prepare("DELETE FROM nonces WHERE second < ?");
      purge.Bind(1, forget_before).Run();
      nonces_forgotten_before_ = forget_before;
    }
    // A nonce that is already stored is ignored without an error, so this call does not tell the
    // caller about repeats.
    auto st = db.Prepare("INSERT OR IGNORE INTO nonces(second, key) VALUES(?, ?)");
    // SQLite integers are signed, so keys from 2^63 up are stored as negative numbers; the largest
    // key becomes -1. NoncesSince casts them back unchanged.
    st.Bind(1, unix_time).Bind(2, static_cast<int64_t>(key)).Run();
    return true;
  });
  return [this, ticket = std::move(ticket)] { commits_.Wait(ticket); };
}

// The lower bound is inclusive and so complements the purge, which deletes seconds strictly below
// its own bound. On a file database, nonces still queued do not appear until their batch commits.
std::vector<std::pair<int64_t, uint64_t>> SqliteStore::NoncesSince(int64_t unix_time) {
  Read read(*this);
  auto st = read.db().Prepare("SELECT second, key FROM nonces WHERE second >= ?");
  st.Bind(1, unix_time);
  std::vector<std::pair<int64_t, uint64_t>> out;
  while (st.Step()) out.emplace_back(st.Int(0), static_cast<uint64_t>(st.Int(1)));
  return out;
}

}  // namespace backend_server
