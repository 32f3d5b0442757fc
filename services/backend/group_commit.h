#pragma once
// Writes of many requests share one transaction. Each write joins the next batch and runs in a
// savepoint of its own, so one that fails leaves the others in; its caller hears back only after
// that batch committed, so an acknowledged write is in the database's log. One caller at a time
// leads: it commits the batch that gathered while the previous one was committing, and the
// commit's costs (locks, log header, index pages) are shared by every write in it. A commit
// wakes only the callers of its own writes, and one caller waiting in the next batch to lead
// it, never everyone who waits.
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "services/backend/sqlite_db.h"

namespace backend_server {

class GroupCommit {
 public:
  // Runs on the writer connection inside the batch's transaction. False rolls back what it
  // did; an exception does the same and reaches whoever waits for it.
  using Work = std::function<bool(SqliteDb&)>;
  class Unit;
  using Ticket = std::shared_ptr<Unit>;

  // `db_mutex` guards `db` for every other use of the connection.
  GroupCommit(SqliteDb& db, std::mutex& db_mutex) : db_(db), db_mutex_(db_mutex) {}
  ~GroupCommit();

  // Joins the next batch and returns at once.
  Ticket Queue(Work work);
  // Returns once the ticket's batch committed (leading it when nobody does): what its work
  // returned. Throws what the work threw, or the commit's failure (then nothing of the batch
  // was kept).
  bool Wait(const Ticket& ticket);
  bool Run(Work work) { return Wait(Queue(std::move(work))); }
  // Commits whatever is queued.
  void Flush();

  // Batches committed so far, writes in the batch being committed, and writes waiting for the
  // next one (for tests of the sharing).
  uint64_t Commits() const;
  size_t Committing() const;
  size_t Waiting() const;

 private:
  // Takes the pending writes and commits them; called with `lock` held, returns with it held.
  void Lead(std::unique_lock<std::mutex>& lock);
  void CommitBatch(const std::vector<Ticket>& batch);

  SqliteDb& db_;
  std::mutex& db_mutex_;
  mutable std::mutex mutex_;
  std::condition_variable flushed_cv_;  // Flush: a batch ended
  std::vector<Ticket> pending_;
  bool leading_ = false;
  size_t committing_ = 0;
  uint64_t commits_ = 0;
};

class GroupCommit::Unit {
 public:
  explicit Unit(Work w) : work(std::move(w)) {}
  Work work;
  bool kept = false;
  bool done = false;
  std::exception_ptr error;

 private:
  friend class GroupCommit;
  bool waited = false;  // its caller is in Wait
  std::condition_variable woken;  // done, or its caller is to lead the next batch
};

}  // namespace backend_server
