#pragma once
// The HTTP front's connection handling. One thread at a time waits on every open connection
// (epoll) and gathers whole requests there, heads and bodies, so idle and slow clients hold a
// buffer, never a worker. The threads take turns at it (leader and followers): the one that
// gathers a complete request hands the waiting to an idle thread and serves that request
// itself, so a request changes threads only when every worker is busy, and then waits in a
// queue. Limits: open connections, in all and per client address, queued requests, time to send
// a head, time and least rate to send a body, idle time between requests. The deadlines are
// checked on time however busy the server is. Past a limit the client gets a clear answer (503
// with Retry-After, 408, 411, 413, 431) and the connection is closed; nobody else waits.
#include <openssl/ssl.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "services/backend/http_connection.h"

namespace backend_server {

struct GateLimits {
  int workers = 8;
  size_t max_connections = 1024;
  size_t max_connections_per_address = 256;
  size_t max_queued_requests = 1024;
  size_t max_head_bytes = 16 * 1024;
  uint64_t max_body_bytes = 1 << 20;  // the body's data, whatever its framing
  uint64_t max_body_wire_bytes = (2u << 20) + 4096;  // the body as sent, chunk framing included
  std::chrono::milliseconds head_timeout{10000};
  std::chrono::milliseconds body_timeout{10000};
  // After its first second a body must have come at least this fast on average.
  uint64_t min_body_bytes_per_second = 4096;
  std::chrono::milliseconds keep_alive{5000};
};

class HttpGate {
 public:
  // Serves one request whose head (`head_bytes` long) is in the connection's buffer. True
  // keeps the connection open for the next request. Runs on a worker.
  using Serve = std::function<bool(Connection&, size_t head_bytes)>;

  HttpGate(GateLimits limits, SSL_CTX* tls, Serve serve);
  ~HttpGate();
  HttpGate(const HttpGate&) = delete;
  HttpGate& operator=(const HttpGate&) = delete;

  void Start();
  // Closes every connection; requests in progress finish first.
  void Stop();
  // Takes an accepted socket (any thread).
  void Admit(int fd);

  size_t OpenConnections() const { return open_.load(); }
  size_t OpenConnectionsFrom(const std::string& address) const;
  size_t QueuedRequests() const;

 private:
  struct Waiting {
    std::unique_ptr<Connection> c;
    uint32_t events = 0;
  };

  using Ready = std::pair<std::unique_ptr<Connection>, size_t>;
  // Each thread: serves queued requests, takes its turn at waiting, or idles.
  void ThreadLoop();
  // The waiting turn: returns a request to serve on this thread once an idle thread has taken
  // the turn over, or nothing when stopping.
  Ready Gather();
  void ServeHere(std::unique_ptr<Connection> c, size_t head);
  void Take(std::unique_ptr<Connection> c);
  void Progress(int fd);
  // The body's part of Progress: true when the request is complete or the connection gone.
  bool GatherBody(int fd, Connection& c);
  void Sweep(Clock::time_point now);
  void Watch(int fd, uint32_t events);
  void Drop(int fd);
  void Refuse(int fd, const std::string& response);
  void Wake();
  void Release(std::unique_ptr<Connection> c);

  const GateLimits limits_;
  SSL_CTX* tls_;
  Serve serve_;
  int epoll_ = -1;
  int wake_ = -1;
  std::mutex stop_mutex_;  // Start and Stop may come from different threads
  std::atomic<bool> stopping_{false};
  std::atomic<size_t> open_{0};
  mutable std::mutex addresses_mutex_;
  std::unordered_map<std::string, size_t> per_address_;

  // Only the thread whose turn it is to wait.
  std::unordered_map<int, Waiting> waiting_;
  std::vector<Ready> gathered_;
  // Kept across turns: the waiting changes threads many times a second under traffic, and the
  // deadlines must still be checked.
  Clock::time_point next_sweep_{};

  std::mutex incoming_mutex_;
  std::vector<std::unique_ptr<Connection>> incoming_;

  mutable std::mutex ready_mutex_;
  std::condition_variable ready_cv_;
  std::deque<Ready> ready_;
  bool waiting_turn_taken_ = false;
  int idle_ = 0;
  int serving_ = 0;  // requests being served, the one the waiting thread keeps included

  std::vector<std::thread> threads_;
};

// A complete reply that the gate writes without a worker.
std::string CannedReply(int status, const char* reason, const char* code, const char* message,
                        int retry_after_seconds);

}  // namespace backend_server
