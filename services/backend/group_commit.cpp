#include "services/backend/group_commit.h"

namespace backend_server {

GroupCommit::~GroupCommit() { Flush(); }

GroupCommit::Ticket GroupCommit::Queue(Work work) {
  auto unit = std::make_shared<Unit>(std::move(work));
  std::lock_guard lock(mutex_);
  pending_.push_back(unit);
  return unit;
}

bool GroupCommit::Wait(const Ticket& unit) {
  std::unique_lock lock(mutex_);
  unit->waited = true;
  while (!unit->done) {
    if (leading_) unit->woken.wait(lock);
    else Lead(lock);
  }
  unit->waited = false;
  if (unit->error) std::rethrow_exception(unit->error);
  return unit->kept;
}

void GroupCommit::Flush() {
  std::unique_lock lock(mutex_);
  while (leading_ || !pending_.empty()) {
    if (leading_) flushed_cv_.wait(lock);
    else Lead(lock);
  }
}

void GroupCommit::Lead(std::unique_lock<std::mutex>& lock) {
  leading_ = true;
  std::vector<Ticket> batch;
  batch.swap(pending_);
  committing_ = batch.size();
  lock.unlock();
  CommitBatch(batch);
  lock.lock();
  leading_ = false;
  committing_ = 0;
  ++commits_;
  for (const Ticket& u : batch) u->done = true;
  // The writes that gathered meanwhile: one of their waiting callers leads the next batch (a
  // write queued without a caller waiting yet is led by whoever waits first).
  Ticket next;
  for (const Ticket& u : pending_) {
    if (u->waited) {
      next = u;
      break;
    }
  }
  // Woken outside the lock, so that nobody wakes only to wait for it; the tickets held here
  // keep their condition variables alive.
  lock.unlock();
  for (const Ticket& u : batch) u->woken.notify_one();
  if (next) next->woken.notify_one();
  flushed_cv_.notify_all();
  lock.lock();
}

uint64_t GroupCommit::Commits() const {
  std::lock_guard lock(mutex_);
  return commits_;
}

size_t GroupCommit::Committing() const {
  std::lock_guard lock(mutex_);
  return committing_;
}

size_t GroupCommit::Waiting() const {
  std::lock_guard lock(mutex_);
  return pending_.size();
}

void GroupCommit::CommitBatch(const std::vector<Ticket>& batch) {
  std::lock_guard db_lock(db_mutex_);
  auto exec = [this](const char* sql) {
    // A refused COMMIT (a deferred constraint) comes back as a code, not an exception.
    const int rc = db_.Prepare(sql).Run();
    if (rc != SQLITE_DONE) throw SqliteError(std::string(sql) + " refused", rc);
  };
  try {
    exec("BEGIN IMMEDIATE");
    for (const Ticket& u : batch) {
      exec("SAVEPOINT one_write");
      try {
        u->kept = u->work(db_);
      } catch (...) {
        u->error = std::current_exception();
        u->kept = false;
      }
      if (!u->kept) exec("ROLLBACK TO one_write");
      exec("RELEASE one_write");
    }
    exec("COMMIT");
  } catch (...) {
    // The transaction itself failed (SQLite may have ended it already): nothing of it is kept.
    const std::exception_ptr failed = std::current_exception();
    if (!sqlite3_get_autocommit(db_.Handle())) {
      try {
        exec("ROLLBACK");
      } catch (...) {
      }
    }
    for (const Ticket& u : batch) {
      u->kept = false;
      if (!u->error) u->error = failed;
    }
  }
}

}  // namespace backend_server
