#pragma once
// Analytics event client. Events are fire-and-forget and are dropped (one log line) until the
// availability check, which completes off the main thread, has reported the service available.
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include "platform/backend/json.h"

namespace backend {

class Client;

// Names of the predefined events.
inline constexpr const char* kEventLogin = "login";
inline constexpr const char* kEventSignUp = "sign_up";

class AnalyticsClient {
 public:
  // `client` must outlive this object.
  explicit AnalyticsClient(Client& client);
  ~AnalyticsClient();
  AnalyticsClient(const AnalyticsClient&) = delete;
  AnalyticsClient& operator=(const AnalyticsClient&) = delete;

  // Marks analytics unavailable and starts the check; its continuation only sets the flag.
  void Init();
  bool IsAvailable() const { return available_.load(std::memory_order_acquire); }
  // True once the check has finished, whatever it found (tests wait on this).
  bool CheckDone() const { return check_done_.load(std::memory_order_acquire); }

  // Each returns false when the event was dropped.
  bool LogEvent(const std::string& name);
  bool LogEvent(const std::string& name, const std::string& param, int32_t value);
  bool LogEvent(const std::string& name, const std::string& param, float value);
  bool LogEvent(const std::string& name, const std::string& param, const std::string& value);
  // `params`: an object of name -> number or text, in the order given.
  bool LogEvent(const std::string& name, const Json& params);

 private:
  Client& client_;
  std::atomic<bool> available_{false};
  std::atomic<bool> check_done_{false};
  std::thread check_;
};

}  // namespace backend
