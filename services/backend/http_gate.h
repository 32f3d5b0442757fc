#pragma once
// The HTTP front's connection handling. One thread at a time waits on every open connection
// (epoll) and gathers request heads there, so idle and slow clients hold no worker. The threads
// take turns at it (leader and followers): the one that gathers a complete head hands the waiting
// to an idle thread and serves that request itself, so a request changes threads only when every
// worker is busy, and then waits in a queue. Limits: open connections, queued requests, time to
// send a head, idle time between requests. Past a limit the client gets a clear answer (503 with
// Retry-After, 408, 431) and the connection is closed; nobody else waits.
#include <openssl/ssl.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "services/backend/http_connection.h"

namespace backend_server {

struct GateLimits {
  int workers = 8;
  size_t max_connections = 1024;
  size_t max_queued_requests = 1024;
  size_t max_head_bytes = 16 * 1024;
  std::chrono::milliseconds head_timeout{10000};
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

  // Only the thread whose turn it is to wait.
  std::unordered_map<int, Waiting> waiting_;
  std::vector<Ready> gathered_;

  std::mutex incoming_mutex_;
  std::vector<std::unique_ptr<Connection>> incoming_;

  mutable std::mutex ready_mutex_;
  std::condition_variable ready_cv_;
  std::deque<Ready> ready_;
  bool waiting_turn_taken_ = false;
  int idle_ = 0;

  std::vector<std::thread> threads_;
};

// A complete reply that the gate writes without a worker.
std::string CannedReply(int status, const char* reason, const char* code, const char* message,
                        int retry_after_seconds);

}  // namespace backend_server
