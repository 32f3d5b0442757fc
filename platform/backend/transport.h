#pragma once
// One signed HTTP exchange with the service. Used by the worker (asynchronous calls) and
// directly on the caller's thread (synchronous calls).
#include <atomic>
#include <memory>
#include <mutex>
#include <string>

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

  // Ends every exchange in flight (they answer with a failure) and refuses new ones.
  void Abort();

  const ClientSettings& Settings() const { return settings_; }

 private:
  ClientSettings settings_;
  std::mutex mutex_;
  std::vector<httplib::Client*> in_flight_;
  bool aborted_ = false;
};

}  // namespace backend
