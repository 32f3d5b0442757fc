/*
 * Wraps one SQLite connection and its prepared statements, turning SQLite's result codes into
 * exceptions. SqliteDb opens the connection and caches statements by SQL text; the Statement it
 * hands out binds values, steps and reads columns. The connection is opened without SQLite's own
 * mutex, so two threads must not use it at the same time.
 */
#include "services/backend/sqlite_db.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace backend_server {

Statement& Statement::Bind(int index, const std::string& text) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's string may be a temporary.
  sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  return *this;
}

Statement& Statement::Bind(int index, int64_t value) {
  sqlite3_bind_int64(stmt_, index, value);
  return *this;
}

Statement& Statement::BindNull(int index) {
  sqlite3_bind_null(stmt_, index);
  return *this;
}

bool Statement::Step() {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  // The low byte is the primary code, so callers need not know the extended ones.
  throw SqliteError(std::string("sqlite step: ") + sqlite3_errmsg(sqlite3_db_handle(stmt_)),
                    rc & 0xff);
}

// Steps past any rows to the end. A constraint violation is returned, not thrown, so callers must
// check the result: a unique conflict, 2067, comes back as 19, SQLITE_CONSTRAINT.
int Statement::Run() {
  int rc;
  while ((rc = sqlite3_step(stmt_)) == SQLITE_ROW) {
  }
  if (rc != SQLITE_DONE && (rc & 0xff) != SQLITE_CONSTRAINT)
    throw SqliteError(std::string("sqlite run: ") + sqlite3_errmsg(sqlite3_db_handle(stmt_)),
                      rc & 0xff);
  return rc & 0xff;
}

std::string Statement::Text(int column) const {
  const auto* p = sqlite3_column_text(stmt_, column);
  // NULL and empty text both come back empty; OptionalText tells them apart.
  if (!p) return {};
  return std::string(reinterpret_cast<const char*>(p),
                     static_cast<size_t>(sqlite3_column_bytes(stmt_, column)));
}

// The view points into SQLite's memory and dies when the statement is stepped, reset or finalized;
// use Text to keep the value.
std::string_view Statement::TextView(int column) const {
  const auto* p = sqlite3_column_text(stmt_, column);
  if (!p) return {};
  return std::string_view(reinterpret_cast<const char*>(p),
                          static_cast<size_t>(sqlite3_column_bytes(stmt_, column)));
}

std::optional<std::string> Statement::OptionalText(int column) const {
  // The type is asked first, because reading the column as text may convert it.
  if (sqlite3_column_type(stmt_, column) == SQLITE_NULL) return std::nullopt;
  return Text(column);
}

int64_t Statement::Int(int column) const { return sqlite3_column_int64(stmt_, column); }

namespace {

// SQLite gives the -wal and -shm files the main file's mode, so making that one private is
// enough for new databases; files of an older installation are made private too.
void MakePrivate(const std::string& path) {
  if (path.empty() || path == ":memory:" || path.starts_with("file:")) return;
  // Creating the file with mode 0600 before SQLite opens it means it never exists with wider
  // access; the chmod below handles files already there.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd >= 0) ::close(fd);
  for (const char* suffix : {"", "-wal", "-shm"}) ::chmod((path + suffix).c_str(), 0600);
}

}  // namespace

SqliteDb::SqliteDb(const std::string& path, bool first) {
  if (first) MakePrivate(path);
  if (sqlite3_open_v2(path.c_str(), &db_,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                      nullptr) != SQLITE_OK) {
    // A failed open usually still leaves a handle, which holds the message and must be closed. The
    // text is copied before that.
    std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    throw SqliteError("cannot open database " + path + ": " + why, SQLITE_CANTOPEN);
  }
  // Waits up to five seconds for another connection's lock before reporting busy.
  sqlite3_busy_timeout(db_, 5000);
  sqlite3_extended_result_codes(db_, 1);
}

SqliteDb::~SqliteDb() {
  // Statements go first: sqlite3_close refuses to close a connection that still has any.
  for (auto& [sql, stmt] : cache_) sqlite3_finalize(stmt);
  sqlite3_close(db_);
}

void SqliteDb::Exec(const char* sql) {
  char* err = nullptr;
  const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &err);
  if (rc != SQLITE_OK) {
    std::string why = err ? err : "unknown";
    sqlite3_free(err);
    throw SqliteError("sqlite exec: " + why, rc & 0xff);
  }
}

// Calls with the same SQL share one sqlite3_stmt, so two such Statements must not be in use
// together. A failed prepare throws before anything is cached.
Statement SqliteDb::Prepare(const char* sql) {
  auto it = cache_.find(std::string_view(sql));
  if (it == cache_.end()) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK)
      throw SqliteError(std::string("sqlite prepare: ") + sqlite3_errmsg(db_),
                        sqlite3_errcode(db_) & 0xff);
    it = cache_.emplace(sql, stmt).first;
  }
  return Statement(it->second);
}

}  // namespace backend_server
