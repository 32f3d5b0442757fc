#pragma once
// What the relay's ENet client and server agree on about ENet itself.
#include <cstddef>

#include "platform/relay/protocol.h"

namespace relay {

// enet_initialize once per process (safe to call from any thread, any number of times).
bool InitEnet();

// Largest ENet packet accepted at all; the server's own message limit is usually far lower and
// is checked by the room logic, so an oversized message is dropped without breaking the link.
inline constexpr size_t kEnetMaxPacketBytes = wire::kMaxCallArgumentBytes + 4096;

}  // namespace relay
