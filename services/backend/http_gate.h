#pragma once
// The HTTP front's connection handling. One thread waits on every open connection (epoll) and
// gathers each request head there, so idle and slow clients hold no worker; a fixed pool of
// workers then serves complete heads. Limits: open connections, queued requests, time to send a
// head, idle time between requests. Past a limit the client gets a clear answer (503 with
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

  void PollLoop();
  void WorkerLoop();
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

  // Poller thread only.
  std::unordered_map<int, Waiting> waiting_;

  std::mutex incoming_mutex_;
  std::vector<std::unique_ptr<Connection>> incoming_;

  mutable std::mutex ready_mutex_;
  std::condition_variable ready_cv_;
  std::deque<std::pair<std::unique_ptr<Connection>, size_t>> ready_;

  std::thread poller_;
  std::vector<std::thread> workers_;
};

// A complete reply that the gate writes without a worker.
std::string CannedReply(int status, const char* reason, const char* code, const char* message,
                        int retry_after_seconds);

}  // namespace backend_server
