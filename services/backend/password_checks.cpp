/*
 * Admits callers to a fixed number of slots under one mutex, then runs each check on the caller's
 * own thread with the mutex released, so other callers can queue or be turned away meanwhile.
 */
#include "services/backend/password_checks.h"

namespace backend_server {

PasswordChecks::PasswordChecks(int at_once, int queued) : at_once_(at_once), queued_(queued) {}

bool PasswordChecks::Run(const std::function<void()>& check) {
  {
    std::unique_lock lock(mutex_);
    if (running_ >= at_once_) {
      if (waiting_ >= queued_) return false;
      ++waiting_;
      turn_.wait(lock, [this] { return running_ < at_once_; });
      --waiting_;
    }
    ++running_;
  }
  // The destructor gives the slot back, so a check that throws still frees it and wakes a waiter.
  struct Done {
    PasswordChecks& self;
    ~Done() {
      {
        std::lock_guard lock(self.mutex_);
        --self.running_;
        ++self.ran_;
      }
      self.turn_.notify_one();
    }
  } done{*this};
  check();
  return true;
}

int PasswordChecks::Waiting() const {
  std::lock_guard lock(mutex_);
  return waiting_;
}

uint64_t PasswordChecks::Ran() const {
  std::lock_guard lock(mutex_);
  return ran_;
}

}  // namespace backend_server
