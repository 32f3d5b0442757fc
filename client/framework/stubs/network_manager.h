#pragma once
// Stand-in for the legacy web client until its own subsystem replaces it: a component whose
// Init adds the socket component to its own object and does nothing else.
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

class NetworkSocket : public engine::Component {
 public:
  const char* TypeName() const override { return "NetworkSocket"; }
};

class NetworkManager : public engine::Component {
 public:
  const char* TypeName() const override { return "NetworkManager"; }
  void Init() { Owner()->AddComponent<NetworkSocket>(); }
  // The legacy client's frame counter (read by the logging facade's unused GetString).
  int64_t frameCount = 0;
};
