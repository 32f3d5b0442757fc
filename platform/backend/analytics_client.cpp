/*
 * Gates events behind one availability check that runs on its own thread. Init starts the check,
 * the atomic flags publish its outcome, and the LogEvent overloads all end in the Json one, which
 * drops the event or hands it to the client.
 */
#include "platform/backend/analytics_client.h"

#include "platform/backend/client.h"
#include "platform/log/log.h"

namespace backend {

AnalyticsClient::AnalyticsClient(Client& client) : client_(client) {}

AnalyticsClient::~AnalyticsClient() {
  // The check thread uses this object and the client, so destruction waits for it to finish.
  if (check_.joinable()) check_.join();
}

void AnalyticsClient::Init() {
  available_.store(false, std::memory_order_release);
  if (check_.joinable()) return;  // one check per process
  check_ = std::thread([this] {
    const Result r = client_.CheckAnalytics();
    if (r.IsSuccess()) {
      // Stored before check_done_, so a thread that sees CheckDone() true also sees the final
      // availability.
      available_.store(true, std::memory_order_release);
    } else {
      slog::Info("[analytics] unavailable: " + r.ToString());
    }
    check_done_.store(true, std::memory_order_release);
  });
}

bool AnalyticsClient::LogEvent(const std::string& name, const Json& params) {
  if (!IsAvailable()) {
    slog::Info("[analytics] not available; dropped event " + name);
    return false;
  }
  // Params that are not an object are replaced by an empty one. True means handed over, not
  // delivered.
  client_.SendEvent(name, params.is_object() ? params : Json::object(), [name](const Result& r) {
    if (!r.IsSuccess()) slog::Info("[analytics] event " + name + " not sent: " + r.ToString());
  });
  return true;
}

bool AnalyticsClient::LogEvent(const std::string& name) { return LogEvent(name, Json::object()); }

bool AnalyticsClient::LogEvent(const std::string& name, const std::string& param, int32_t value) {
  return LogEvent(name, Json{{param, value}});
}

bool AnalyticsClient::LogEvent(const std::string& name, const std::string& param, float value) {
  return LogEvent(name, Json{{param, value}});
}

bool AnalyticsClient::LogEvent(const std::string& name, const std::string& param,
                               const std::string& value) {
  return LogEvent(name, Json{{param, value}});
}

}  // namespace backend
