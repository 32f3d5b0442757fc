#pragma once
// Stand-in for the backend client until its own subsystem replaces it: it keeps the one
// failure handler start-up gives it, so the backend-failure path runs end to end, and can
// load the local charts in place of the chart patch. With client settings from the game
// program it also initialises the real backend client and polls it once per frame.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/backend/client_settings.h"

#include "platform/engine/component.h"
#include "platform/engine/frame_hook.h"

namespace backend {
class Client;
}

class NetworkBEManager : public engine::Component {
 public:
  NetworkBEManager();
  ~NetworkBEManager() override;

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
  // The backend the game program found or started (see apps/game/services.h).
  static inline std::optional<backend::ClientSettings> clientSettings;
  // The backend client (nullptr without settings or when it could not initialise).
  backend::Client* Client() const { return client_.get(); }

 protected:
  // Registers the pump: completions of the backend client run only from it, once per frame, in the
  // frame's network phase (before any component's FixedUpdate or Update).
  void Awake() override;

 private:
  std::unique_ptr<backend::Client> client_;
  FailureHandler handler_;
  bool initialized_ = false;
  engine::FrameHook pump_;  // last: removed before the client goes
};
