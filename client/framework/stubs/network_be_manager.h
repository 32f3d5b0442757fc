#pragma once
// Stand-in for the backend client until its own subsystem replaces it: it keeps the one
// failure handler start-up gives it, so the backend-failure path runs end to end, and can
// load the local charts in place of the chart patch.
#include <filesystem>
#include <functional>
#include <string>

#include "platform/engine/component.h"

class NetworkBEManager : public engine::Component {
 public:
  using FailureHandler = std::function<void(const std::string& operation, const std::string& reply)>;

  const char* TypeName() const override { return "NetworkBEManager"; }

  void Init(FailureHandler handler);
  bool IsInitialized() const { return initialized_; }
  const FailureHandler& Handler() const { return handler_; }
  // A backend operation failed: the handler gets its name and the reply.
  void ReportFailure(const std::string& operation, const std::string& reply) const {
    if (handler_) handler_(operation, reply);
  }

  // Until the backend client exists: a chart folder loaded into the chart store on the frame
  // after Init (the game program points it at content/charts; empty: nothing is loaded).
  static inline std::filesystem::path localChartFolder;

 private:
  FailureHandler handler_;
  bool initialized_ = false;
};
