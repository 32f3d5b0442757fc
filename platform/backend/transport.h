#pragma once
// Signed HTTP exchanges with the service over a small pool of kept-alive connections. Used by
// the worker (asynchronous calls) and directly on the caller's thread (synchronous calls).
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/backend/client_settings.h"
#include "platform/backend/json.h"
#include "platform/backend/result.h"

namespace httplib {
class Client;
}

namespace backend {

class Transport {
 public:
  explicit Transport(ClientSettings settings);
  ~Transport();

  // Blocks until the service answers, the time-out passes or Abort() is called.
  Result Send(const std::string& path, const Json& body, const std::string& token,
              double timeout_seconds);
  // The same with the body's JSON text made by the caller.
  Result SendText(const std::string& path, const std::string& text, const std::string& token,
                  double timeout_seconds);

  // Ends every exchange in flight (they answer with a failure) and refuses new ones.
  void Abort();

  const ClientSettings& Settings() const { return settings_; }
  // Connections opened so far (each reused while it stays open).
  int ConnectionsOpened() const { return opened_.load(); }

 private:
  struct Idle {
    std::unique_ptr<httplib::Client> client;
    std::chrono::steady_clock::time_point since;
  };
  // A kept connection when one is fresh enough (*reused true), else a new one.
  std::unique_ptr<httplib::Client> Take(bool* reused);
  void Give(std::unique_ptr<httplib::Client> client);

  ClientSettings settings_;
  std::mutex mutex_;
  std::vector<Idle> idle_;
  std::vector<httplib::Client*> in_flight_;
  bool aborted_ = false;
  std::atomic<int> opened_{0};
  // Server clock minus ours (seconds), learnt from every reply, so signatures stay in the
  // server's window whatever this machine's clock says.
  std::atomic<int64_t> clock_offset_{0};
};

}  // namespace backend
