#pragma once
// The game's analytics events. Fire-and-forget: an event raised before the analytics client
// reported itself available (its check runs off the main thread) is dropped with a log line.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/backend/json.h"
#include "platform/engine/component.h"

namespace backend {
class AnalyticsClient;
}

class NetworkAnalytics : public engine::Component {
 public:
  const char* TypeName() const override { return "NetworkAnalytics"; }

  // Starts the availability check over the backend client's connection.
  void Init();
  bool IsAvailable() const;
  // True once the check has finished, whatever it found.
  bool CheckDone() const;

  // Each returns false when the event was dropped.
  bool LogEvent(const std::string& name);
  bool LogEvent(const std::string& name, const std::string& parameter, int32_t value);
  bool LogEvent(const std::string& name, const std::string& parameter, float value);
  bool LogEvent(const std::string& name, const std::string& parameter, const std::string& value);
  bool LogEvent(const std::string& name, const backend::Json& parameters);

  // "card1" .. "card12": the deck's card ids in order, 0 past its end.
  static backend::Json EquipCardParameters(const std::vector<int64_t>& deck);
  // Whole elapsed seconds, truncated toward zero.
  static int32_t ElapseSecond(double seconds);

 private:
  // The analytics client lives with the backend client it sends through; none without it.
  static backend::AnalyticsClient* Client();
};
