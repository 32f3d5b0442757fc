#pragma once
// A thin RAII layer over sqlite3: one connection, prepared statements cached by their SQL text,
// values only ever bound (never spliced into SQL).
#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace backend_server {

class SqliteError : public std::runtime_error {
 public:
  explicit SqliteError(const std::string& what, int code = 0)
      : std::runtime_error(what), code_(code) {}
  // SQLite's primary result code (SQLITE_CORRUPT, SQLITE_NOTADB, ...), 0 when unknown.
  int Code() const { return code_; }
  bool MeansDamaged() const { return code_ == SQLITE_CORRUPT || code_ == SQLITE_NOTADB; }

 private:
  int code_;
};

class Statement {
 public:
  explicit Statement(sqlite3_stmt* stmt) : stmt_(stmt) {}
  ~Statement() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& Bind(int index, const std::string& text);
  Statement& Bind(int index, int64_t value);
  Statement& BindNull(int index);
  Statement& BindOptional(int index, const std::string& text) {  // empty text -> NULL
    return text.empty() ? BindNull(index) : Bind(index, text);
  }
  // True while a row is available.
  bool Step();
  // Runs to the end; returns the SQLite result code (SQLITE_DONE or SQLITE_CONSTRAINT...).
  int Run();

  std::string Text(int column) const;
  // The column's text without a copy, valid until the next Step.
  std::string_view TextView(int column) const;
  std::optional<std::string> OptionalText(int column) const;
  int64_t Int(int column) const;

 private:
  sqlite3_stmt* stmt_;
};

class SqliteDb {
 public:
  // With `first`, a file database is created private to the user (0600) and an existing one
  // made so. Only the process's first connection may do that: opening and closing the file
  // beside SQLite would drop the locks of connections already open.
  explicit SqliteDb(const std::string& path, bool first = true);
  ~SqliteDb();
  SqliteDb(const SqliteDb&) = delete;
  SqliteDb& operator=(const SqliteDb&) = delete;

  void Exec(const char* sql);
  Statement Prepare(const char* sql);
  int64_t LastInsertId() const { return sqlite3_last_insert_rowid(db_); }
  int Changes() const { return sqlite3_changes(db_); }
  sqlite3* Handle() const { return db_; }

 private:
  sqlite3* db_ = nullptr;
  std::map<std::string, sqlite3_stmt*, std::less<>> cache_;  // found without a copy of the SQL
};

// BEGIN IMMEDIATE ... COMMIT, rolled back when left without Commit().
class Transaction {
 public:
  explicit Transaction(SqliteDb& db) : db_(db) { db_.Exec("BEGIN IMMEDIATE"); }
  ~Transaction() {
    if (!done_) {
      try {
        db_.Exec("ROLLBACK");
      } catch (...) {
      }
    }
  }
  void Commit() {
    db_.Exec("COMMIT");
    done_ = true;
  }

 private:
  SqliteDb& db_;
  bool done_ = false;
};

}  // namespace backend_server
