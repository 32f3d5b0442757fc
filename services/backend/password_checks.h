#pragma once
// Password hashing and checking (libsodium's crypto_pwhash) takes tens of megabytes and a good
// part of a core each time, by design. So at most `at_once` run together and at most `queued`
// wait for their turn (each waiting on its worker); past that the caller is told at once to
// come back, and the server's memory stays bounded however many sign-ins arrive.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

namespace backend_server {

class PasswordChecks {
 public:
  PasswordChecks(int at_once, int queued);

  // Runs `check` when its turn comes; false, without running it, when the queue is full.
  bool Run(const std::function<void()>& check);

  // Checks run so far, and checks waiting for a turn now.
  uint64_t Ran() const;
  int Waiting() const;

 private:
  const int at_once_;
  const int queued_;
  mutable std::mutex mutex_;
  std::condition_variable turn_;
  int running_ = 0;
  int waiting_ = 0;
  uint64_t ran_ = 0;
};

}  // namespace backend_server
