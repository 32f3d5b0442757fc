#pragma once
// Stand-in for the analytics client until its own subsystem replaces it. No analytics
// service is wired yet, so it stays unavailable and drops every event with a log line.
#include <string_view>

#include "platform/engine/component.h"

class NetworkAnalytics : public engine::Component {
 public:
  const char* TypeName() const override { return "NetworkAnalytics"; }
  void Init() { available_ = false; }
  bool IsAvailable() const { return available_; }
  void LogEvent(std::string_view name, std::string_view parameterName, int value);

 private:
  bool available_ = false;
};
