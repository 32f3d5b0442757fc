#pragma once
// Transport to a skylatch-relay over ENet. Single-threaded: the link is polled from the
// client's Service() and sends go out at once.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/relay/transport.h"

namespace relay {

// host: a name or address (the relay's own default is 127.0.0.1); timeout_ms bounds how
// long an unacknowledged link is kept by ENet itself.
std::unique_ptr<Transport> MakeEnetTransport(std::string host, uint16_t port,
                                             uint32_t timeout_ms = 10000);

}  // namespace relay
