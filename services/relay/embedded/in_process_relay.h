#pragma once
// A relay inside this process, for tests: the same room logic as skylatch-relay, reached by
// transports that pass encoded messages through memory. Clients still get everything only
// from their own Service(). Single-threaded, driven by the clock the test injects.
#include <functional>
#include <memory>

#include "platform/relay/transport.h"
#include "services/relay/relay_rooms.h"

namespace relay {

class InProcessRelay {
 public:
  InProcessRelay(relay_server::Settings settings, std::function<int64_t()> now_ms);
  ~InProcessRelay();  // open links see their link lost
  InProcessRelay(const InProcessRelay&) = delete;
  InProcessRelay& operator=(const InProcessRelay&) = delete;

  std::unique_ptr<Transport> MakeTransport();
  relay_server::RelayRooms& Rooms();
  // Runs the relay's time-outs (links also do this whenever they are polled).
  void Tick();
  void Shutdown();
  // A stalled relay neither reads nor answers; messages wait until it resumes.
  void SetStalled(bool stalled);

  struct Core;

 private:
  std::shared_ptr<Core> core_;
};

}  // namespace relay
