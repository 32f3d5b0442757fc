#pragma once
// HTTP front of the service: cpp-httplib parses each request, our gate (http_gate.h) owns the
// connections and their limits, and every POST goes to Service::Handle. Serves TLS when the
// settings name a certificate and key.
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "services/backend/settings.h"
#include "services/backend/tls_context.h"

namespace backend_server {

class Service;
struct Request;
class HttpGate;
class Connection;

class HttpServer {
 public:
  HttpServer(Service& service, const Settings& settings);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Binds the configured address (port 0: a free one). Returns the port, or -1 (logged).
  int Bind();
  // Serves until Stop(). Returns false when it could not serve.
  bool Run();
  // Safe from any thread.
  void Stop();
  bool IsRunning() const;

  // Serves a socket the caller connected as if it had been accepted (an in-process client, as
  // the fuzz target is: no connect, no accept thread). Once running.
  void Admit(int fd);

  // Requests gathered and waiting for a worker.
  size_t QueuedRequests() const;
  // Tests: runs on the worker before each request is handled. Set before Run().
  void SetRequestHook(std::function<void(const Request&)> hook) { hook_ = std::move(hook); }

 private:
  class Parser;
  bool ServeOne(Connection& c, size_t head_bytes);

  Service& service_;
  Settings settings_;
  std::function<void(const Request&)> hook_;
  std::unique_ptr<Parser> parser_;
  std::unique_ptr<HttpGate> gate_;
  TlsContext tls_;
  int port_;
  bool usable_ = true;
  std::atomic<bool> stop_requested_{false};
  std::atomic<bool> run_started_{false};
  std::atomic<bool> run_done_{false};
};

}  // namespace backend_server
