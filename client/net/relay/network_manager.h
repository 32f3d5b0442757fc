#pragma once
// The earlier web client, of which only two behaviours remain: it attaches a socket component
// that is never connected, and it stamps every frame with the local time and a frame counter,
// which head the logging facade's lines. Its protocol records are reached by nothing and are
// not kept.
#include <cstdint>

#include "client/framework/relay_manager_base.h"
#include "platform/rx/disposable.h"

class NetworkSocket : public engine::Component {
 public:
  const char* TypeName() const override { return "NetworkSocket"; }
};

class NetworkManager : public LegacyNetBase {
 public:
  const char* TypeName() const override { return "NetworkManager"; }
  void Init() override;

  int64_t FrameTick = 0;     // local date and time of the frame, in 100 ns ticks
  int64_t FrameCounter = 0;  // frames since the stamp started
  bool NoSendPacket = false;
  NetworkSocket* SocketIO = nullptr;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  rx::Disposable stamp_;
};
