#pragma once
// Shared pieces of the relay benchmarks: a host serviced on its own thread with a readable
// CPU clock, loopback addresses, and the figures kept for the final ratio lines.
#include <enet/enet.h>
#include <pthread.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <cstdint>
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

// Runs `step` on a thread until stopped; its CPU time can be read from outside.
class ServiceThread {
 public:
  explicit ServiceThread(std::function<void()> step)
      : thread_([this, step = std::move(step)] {
          while (!stop_.load(std::memory_order_relaxed)) step();
        }) {
    pthread_getcpuclockid(thread_.native_handle(), &clock_);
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

 private:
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
