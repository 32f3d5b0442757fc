/*
 * Reports a dropped event in the log, with its name, parameter and value, while analytics is
 * unavailable.
 */
#include "client/framework/stubs/network_analytics.h"

#include "client/framework/debugb.h"

void NetworkAnalytics::LogEvent(std::string_view name, std::string_view parameterName, int value) {
  if (!available_) {
    Debugb::Log("[net] analytics unavailable, dropped ", name, " ", parameterName, "=", value);
    return;
  }
}
