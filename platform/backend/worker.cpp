/*
 * Runs submitted jobs one at a time on a background thread and passes each job's returned step
 * back through a second queue, which Poll drains on its caller's thread. One mutex guards both
 * queues and the stop flag; wake_ announces jobs to the thread and ready_ announces steps to
 * WaitReady.
 */
#include "platform/backend/worker.h"

#include <chrono>
#include <exception>

#include "platform/log/log.h"

namespace backend {

// thread_ is declared last in the class, so the mutex, conditions and queues exist before Run can
// use them.
Worker::Worker() : thread_([this] { Run(); }) {}

Worker::~Worker() { Stop(); }

void Worker::Submit(Job job) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void Worker::Post(MainStep step) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    done_.push_back(std::move(step));
  }
  ready_.notify_all();
}

size_t Worker::Poll() {
  size_t ready;
  {
    std::lock_guard lock(mutex_);
    ready = done_.size();
  }
  size_t ran = 0;
  while (ran < ready) {
    MainStep step;
    {
      // The lock covers only the pop, so a step may call Submit or Post without deadlocking on the
      // non-recursive mutex.
      std::lock_guard lock(mutex_);
      if (done_.empty()) break;
      step = std::move(done_.front());
      done_.pop_front();
    }
    ++ran;
    // A throwing completion propagates to the caller; the remaining steps stay queued.
    if (step) step();
  }
  return ran;
}

bool Worker::WaitReady(double seconds) {
  std::unique_lock lock(mutex_);
  return ready_.wait_for(lock, std::chrono::duration<double>(seconds),
                         [this] { return stopping_ || !done_.empty(); }) &&
         !done_.empty();
}

void Worker::Stop() {
  {
    std::lock_guard lock(mutex_);
    if (stopping_ && !thread_.joinable()) return;
    stopping_ = true;
    jobs_.clear();
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
  std::lock_guard lock(mutex_);
  done_.clear();
}

void Worker::Run() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (stopping_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    MainStep step;
    try {
      step = job();
    } catch (const std::exception& e) {
      slog::Error(std::string("[backend] request failed in worker: ") + e.what());
    }
    {
      std::lock_guard lock(mutex_);
      // The step is empty after a throw as well as after a job that returned nothing.
      if (stopping_ || !step) continue;
      done_.push_back(std::move(step));
    }
    ready_.notify_all();
  }
}

}  // namespace backend
