#pragma once
// Shared pieces of the relay benchmarks: a host serviced on its own thread whose time on a core
// and waiting for one can be read, loopback addresses, and the figures kept for the final
// ratio lines.
#include <enet/enet.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <thread>

namespace relay_bench {

inline constexpr const char* kApp = "bench-app";

inline ENetAddress Loopback(uint16_t port) {
  ENetAddress a{};
  enet_address_set_host_ip(&a, "127.0.0.1");
  a.port = port;
  return a;
}

inline uint16_t PortOf(ENetHost* host) {
  ENetAddress a{};
  enet_socket_get_address(host->socket, &a);
  return a.port;
}

// A thread's seconds on a core and seconds ready to run but waiting for a free core (the
// scheduler's own account), so that a busy machine shows apart from an idle thread.
struct ThreadTimes {
  double on_core = 0;
  double waiting = 0;
};

inline ThreadTimes TimesOfThread(long tid) {
  ThreadTimes t;
  const std::string path = "/proc/self/task/" + std::to_string(tid) + "/schedstat";
  if (FILE* f = std::fopen(path.c_str(), "r")) {
    unsigned long long run = 0, wait = 0;
    if (std::fscanf(f, "%llu %llu", &run, &wait) == 2) t = {double(run) * 1e-9, double(wait) * 1e-9};
    std::fclose(f);
  }
  return t;
}

inline long ThisThreadId() { return static_cast<long>(::syscall(SYS_gettid)); }

// Runs `step` on a thread until stopped; its CPU time can be read from outside.
class ServiceThread {
 public:
  explicit ServiceThread(std::function<void()> step)
      : thread_([this, step = std::move(step)] {
          tid_ = ThisThreadId();
          while (!stop_.load(std::memory_order_relaxed)) step();
        }) {
    pthread_getcpuclockid(thread_.native_handle(), &clock_);
    while (tid_.load() == 0) std::this_thread::yield();
  }
  ~ServiceThread() { Stop(); }
  void Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  double CpuSeconds() const {
    timespec ts{};
    clock_gettime(clock_, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
  }
  ThreadTimes Times() const { return TimesOfThread(tid_); }

 private:
  std::atomic<long> tid_{0};
  std::atomic<bool> stop_{false};
  std::thread thread_;
  clockid_t clock_{};
};

// Figures of this run, by name, for the ratio lines printed after the benchmarks.
inline std::map<std::string, double>& Figures() {
  static std::map<std::string, double> figures;
  return figures;
}

}  // namespace relay_bench
