#pragma once
// One worker thread that runs the client's requests in the order they were made, and a queue
// of finished work that only Poll() (the main thread) runs.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace backend {

class Worker {
 public:
  using MainStep = std::function<void()>;
  // Runs on the worker; returns what the main thread runs afterwards (may be empty).
  using Job = std::function<MainStep()>;

  Worker();
  ~Worker();
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

  void Submit(Job job);
  // Queues a step for the main thread without any worker work.
  void Post(MainStep step);
  // Runs the main-thread steps that were ready when it was called (steps queued while it
  // runs wait for the next call, so no completion runs in the frame of its request).
  // Returns how many ran.
  size_t Poll();
  // Blocks until a main-thread step is ready or `seconds` pass; true when one is ready.
  bool WaitReady(double seconds);
  // Stops the thread after the job in progress; queued jobs and steps are dropped.
  void Stop();

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable ready_;
  std::deque<Job> jobs_;
  std::deque<MainStep> done_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace backend
