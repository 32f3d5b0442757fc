#pragma once
// Stand-in for the relay client manager until its own subsystem replaces it: the match flags
// and an Init that clears them, which start-up and the backend-failure path rely on, and the
// connection to the relay the game program found or started (see apps/game/services.h).
#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/frame_hook.h"

namespace relay {
class Client;
}

enum class StateMatchType { None = 0 };

struct RelayEndpoint {
  std::string host;
  uint16_t port = 0;  // 0: no relay
  std::string app_id;
};

class NetworkRelayManager : public engine::Component {
 public:
  using Endpoint = RelayEndpoint;
  // Set by the game program before start-up.
  static inline Endpoint endpoint;

  NetworkRelayManager();
  ~NetworkRelayManager() override;
  const char* TypeName() const override { return "NetworkRelayManager"; }

  // Clears the match flags; the first call also connects to the relay endpoint.
  void Init();
  // The relay client (nullptr when no endpoint is set).
  relay::Client* Client() const { return client_.get(); }

  bool IsMatching = false;
  bool IsTraining = false;
  bool IsAIAutoMatch = false;
  bool IsSolo = false;
  bool IsGameEnd = false;
  StateMatchType matchState = StateMatchType::None;
  std::string errorText;
  int initCount = 0;

 protected:
  // Registers the pump: callbacks of the relay reach the game only from it, once per frame, in the
  // frame's network phase (before any component's FixedUpdate or Update).
  void Awake() override;

 private:
  std::unique_ptr<relay::Client> client_;
  engine::FrameHook pump_;  // last: removed before the client goes
};
