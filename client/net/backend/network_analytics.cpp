/*
 * Forwards game events to the analytics client owned by the backend manager. That client is looked
 * up through FacadeManager on every call and not stored, so without a backend manager an event is
 * dropped and false returned. Init must run after the backend manager's own Init, which creates
 * the client; it also installs the hook through which the data layer logs events.
 */
#include "client/net/backend/network_analytics.h"

#include <cmath>
#include <limits>

#include "client/data/data_hooks.h"
#include "client/data/debugb.h"
#include "client/framework/facade_manager.h"
#include "client/net/backend/network_be_manager.h"
#include "platform/backend/analytics_client.h"

backend::AnalyticsClient* NetworkAnalytics::Client() {
  NetworkBEManager* be = FacadeManager::NetBE.Get();
  return be ? be->Analytics() : nullptr;
}

void NetworkAnalytics::Init() {
  backend::AnalyticsClient* client = Client();
  if (!client) {
    Debugb::Warn("[net] analytics: no backend client; every event is dropped");
    return;
  }
  client->Init();
  // The hook captures nothing and finds the component at each call, so an event logged after the
  // component is gone does nothing.
  DataHooks::logEvent = [](std::string_view name, std::string_view parameter, int value) {
    if (NetworkAnalytics* a = FacadeManager::NetAnalytics.Get())
      a->LogEvent(std::string(name), std::string(parameter), static_cast<int32_t>(value));
  };
}

bool NetworkAnalytics::IsAvailable() const { return Client() && Client()->IsAvailable(); }
bool NetworkAnalytics::CheckDone() const { return Client() && Client()->CheckDone(); }

bool NetworkAnalytics::LogEvent(const std::string& name) {
  if (!Client()) {
    Debugb::Info("[net] analytics: no client; dropped event " + name);
    return false;
  }
  return Client()->LogEvent(name);
}
bool NetworkAnalytics::LogEvent(const std::string& name, const std::string& parameter, int32_t value) {
  return Client() && Client()->LogEvent(name, parameter, value);
}
bool NetworkAnalytics::LogEvent(const std::string& name, const std::string& parameter, float value) {
  return Client() && Client()->LogEvent(name, parameter, value);
}
bool NetworkAnalytics::LogEvent(const std::string& name, const std::string& parameter, const std::string& value) {
  return Client() && Client()->LogEvent(name, parameter, value);
}
bool NetworkAnalytics::LogEvent(const std::string& name, const backend::Json& parameters) {
  return Client() && Client()->LogEvent(name, parameters);
}

backend::Json NetworkAnalytics::EquipCardParameters(const std::vector<int64_t>& deck) {
  backend::Json params = backend::Json::object();
  // The event has 12 card keys whatever the deck's size: 3 cards fill card1 to card3 and leave
  // card4 to card12 at 0, while entries past the twelfth are left out.
  for (size_t i = 0; i < 12; ++i) params["card" + std::to_string(i + 1)] = i < deck.size() ? deck[i] : int64_t{0};
  return params;
}

// 59.9 gives 59 and -1.5 gives -1. NaN and infinities give 0, and larger values are clamped before
// the cast, because converting a double outside the integer's range is undefined.
int32_t NetworkAnalytics::ElapseSecond(double seconds) {
  if (!std::isfinite(seconds)) return 0;
  const double t = std::trunc(seconds);
  if (t >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (t <= std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(t);
}
