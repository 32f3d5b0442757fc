// Schema, accounts, sessions and per-user rows of the SQLite store.
#include "services/backend/sqlite_store.h"

namespace backend_server {
namespace {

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
CREATE TABLE IF NOT EXISTS analytics_events(id INTEGER PRIMARY KEY, account_id INTEGER,
  name TEXT NOT NULL, params TEXT NOT NULL, created_ms INTEGER NOT NULL);
)sql";

constexpr const char* kAccountColumns =
    "id, in_date, COALESCE(custom_id, ''), nickname, login_type, COALESCE(federation_kind, ''), "
    "COALESCE(federation_subject, ''), email, blocked, deleted";

Json ParseStored(const std::string& text) {
  Json j = Json::parse(text, nullptr, false);
  return j.is_discarded() ? Json::object() : j;
}

}  // namespace

SqliteStore::SqliteStore(const std::string& path) : db_(path) {
  db_.Exec("PRAGMA journal_mode=WAL");
  db_.Exec("PRAGMA synchronous=NORMAL");
  db_.Exec(kSchema);
}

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

std::optional<Account> SqliteStore::AccountById(int64_t id) {
  std::lock_guard lock(mutex_);
  static const std::string sql =
      std::string("SELECT ") + kAccountColumns + " FROM accounts WHERE id = ?";
  auto st = db_.Prepare(sql.c_str());
  st.Bind(1, id);
  return OneAccount(st);
}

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
  if (a && password_hash) *password_hash = st.Text(10);
  return a;
}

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

WriteStatus SqliteStore::SetNickname(int64_t account, const std::string& nickname) {
  std::lock_guard lock(mutex_);
  auto st = db_.Prepare("UPDATE accounts SET nickname = ? WHERE id = ? AND deleted = 0");
  st.Bind(1, nickname).Bind(2, account);
  if (st.Run() == SQLITE_CONSTRAINT) return WriteStatus::Duplicate;
  return db_.Changes() > 0 ? WriteStatus::Ok : WriteStatus::Missing;
}

WriteStatus SqliteStore::LinkFederation(int64_t account, const std::string& kind,
                                        const std::string& subject, const std::string& email) {
  std::lock_guard lock(mutex_);
  auto st = db_.Prepare(
      "UPDATE accounts SET federation_kind = ?, federation_subject = ?, email = ?, "
      "login_type = ?, guest_key_hash = NULL WHERE id = ? AND deleted = 0");
  st.Bind(1, kind).Bind(2, subject).Bind(3, email).Bind(4, kind).Bind(5, account);
  if (st.Run() == SQLITE_CONSTRAINT) return WriteStatus::Duplicate;
  return db_.Changes() > 0 ? WriteStatus::Ok : WriteStatus::Missing;
}

void SqliteStore::SetEmail(int64_t account, const std::string& email) {
  std::lock_guard lock(mutex_);
  auto st = db_.Prepare("UPDATE accounts SET email = ? WHERE id = ?");
  st.Bind(1, email).Bind(2, account).Run();
}

bool SqliteStore::SetBlocked(int64_t account, bool blocked) {
  std::lock_guard lock(mutex_);
  auto st = db_.Prepare("UPDATE accounts SET blocked = ? WHERE id = ?");
  st.Bind(1, int64_t{blocked ? 1 : 0}).Bind(2, account).Run();
  return db_.Changes() > 0;
}

bool SqliteStore::MarkDeleted(int64_t account) {
  std::lock_guard lock(mutex_);
  // The guest key stays so that the device hears the account is gone; the names and the
  // federation identity are freed for new accounts.
  auto st = db_.Prepare(
      "UPDATE accounts SET deleted = 1, custom_id = NULL, nickname = NULL, "
      "federation_kind = NULL, federation_subject = NULL WHERE id = ?");
  st.Bind(1, account).Run();
  return db_.Changes() > 0;
}

void SqliteStore::AddSession(const std::string& token_hash, int64_t account, int64_t expires_ms) {
  std::lock_guard lock(mutex_);
  auto purge = db_.Prepare("DELETE FROM sessions WHERE account_id = ? AND expires_ms < ?");
  purge.Bind(1, account).Bind(2, expires_ms - int64_t{365} * 24 * 3600 * 1000).Run();
  auto st = db_.Prepare("INSERT INTO sessions(token_hash, account_id, expires_ms) VALUES(?,?,?)");
  st.Bind(1, token_hash).Bind(2, account).Bind(3, expires_ms).Run();
}

std::optional<int64_t> SqliteStore::SessionAccount(const std::string& token_hash, int64_t now_ms) {
  std::lock_guard lock(mutex_);
  auto st = db_.Prepare("SELECT account_id FROM sessions WHERE token_hash = ? AND expires_ms > ?");
  st.Bind(1, token_hash).Bind(2, now_ms);
  if (!st.Step()) return std::nullopt;
  return st.Int(0);
}

void SqliteStore::RemoveSession(const std::string& token_hash) {
  std::lock_guard lock(mutex_);
  auto st = db_.Prepare("DELETE FROM sessions WHERE token_hash = ?");
  st.Bind(1, token_hash).Run();
}

void SqliteStore::RemoveSessionsOf(int64_t account) {
  std::lock_guard lock(mutex_);
  auto st = db_.Prepare("DELETE FROM sessions WHERE account_id = ?");
  st.Bind(1, account).Run();
}

std::vector<StoredRow> SqliteStore::RowsOf(const std::string& table, int64_t owner) {
  std::lock_guard lock(mutex_);
  auto st = db_.Prepare(
      "SELECT in_date, data, updated_ms FROM rows WHERE table_name = ? AND owner_id = ? "
      "ORDER BY seq");
  st.Bind(1, table).Bind(2, owner);
  std::vector<StoredRow> out;
  while (st.Step()) {
    out.push_back(StoredRow{st.Text(0), table, owner, ParseStored(st.Text(1)), st.Int(2)});
  }
  return out;
}

std::optional<StoredRow> SqliteStore::RowByInDate(const std::string& in_date) {
  std::lock_guard lock(mutex_);
  auto st = db_.Prepare(
      "SELECT table_name, owner_id, data, updated_ms FROM rows WHERE in_date = ?");
  st.Bind(1, in_date);
  if (!st.Step()) return std::nullopt;
  return StoredRow{in_date, st.Text(0), st.Int(1), ParseStored(st.Text(2)), st.Int(3)};
}

bool SqliteStore::InsertRows(const std::vector<StoredRow>& rows) {
  std::lock_guard lock(mutex_);
  Transaction tx(db_);
  for (const auto& r : rows) {
    auto st = db_.Prepare(
        "INSERT INTO rows(in_date, table_name, owner_id, data, updated_ms) VALUES(?,?,?,?,?)");
    st.Bind(1, r.in_date).Bind(2, r.table).Bind(3, r.owner).Bind(4, r.data.dump());
    st.Bind(5, r.updated_ms);
    if (st.Run() != SQLITE_DONE) return false;  // rolled back by tx
  }
  tx.Commit();
  return true;
}

bool SqliteStore::UpdateRow(const std::string& in_date, int64_t owner, const Json& data,
                            int64_t now_ms) {
  std::lock_guard lock(mutex_);
  auto st = db_.Prepare(
      "UPDATE rows SET data = ?, updated_ms = ? WHERE in_date = ? AND owner_id = ?");
  st.Bind(1, data.dump()).Bind(2, now_ms).Bind(3, in_date).Bind(4, owner).Run();
  return db_.Changes() > 0;
}

}  // namespace backend_server
