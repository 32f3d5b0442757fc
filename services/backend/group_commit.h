#pragma once
// Writes of many requests share one transaction. Each write joins the next batch and runs in a
// savepoint of its own, so one that fails leaves the others in; its caller returns only after
// that batch committed, so an acknowledged write is in the database's log. One caller at a time
// leads: it commits the batch that gathered while the previous one was committing, and the
// commit's costs (locks, log header, index pages) are shared by every write in it.
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <vector>

#include "services/backend/sqlite_db.h"

namespace backend_server {

class GroupCommit {
 public:
  // Runs on the writer connection inside the batch's transaction. False rolls back what it
  // did; an exception does the same and reaches its caller.
  using Work = std::function<bool(SqliteDb&)>;

  // `db_mutex` guards `db` for every other use of the connection.
  GroupCommit(SqliteDb& db, std::mutex& db_mutex) : db_(db), db_mutex_(db_mutex) {}

  // Returns what `work` returned, once the batch holding it committed. Throws what the work
  // threw, or the commit's failure (then nothing of the batch was kept).
  bool Run(Work work);

  // Batches committed so far, and writes waiting for the next one (for tests of the sharing).
  uint64_t Commits() const;
  size_t Waiting() const;

 private:
  struct Unit {
    Work work;
    bool kept = false;
    bool done = false;
    std::exception_ptr error;
  };
  void CommitBatch(const std::vector<Unit*>& batch);

  SqliteDb& db_;
  std::mutex& db_mutex_;
  mutable std::mutex mutex_;
  std::condition_variable done_cv_;
  std::vector<Unit*> pending_;
  bool leading_ = false;
  uint64_t commits_ = 0;
};

}  // namespace backend_server
