#pragma once
// How the client reaches a relay. A Transport opens one Link per connection; a Link carries
// whole relay messages reliably and in order and reports what happened when polled. Links
// never call back: the client polls them from Service().
#include <memory>
#include <vector>

#include "platform/relay/protocol.h"

namespace relay {

using wire::Bytes;

struct LinkEvent {
  enum class Kind { Connected, Message, Closed };
  Kind kind = Kind::Message;
  Bytes bytes;                   // Message
  bool was_connected = false;    // Closed: the link had been up
};

class Link {
 public:
  virtual ~Link() = default;  // closes the link (the relay sees the client leave)
  virtual void Send(const Bytes& message) = 0;
  virtual void Poll(std::vector<LinkEvent>& out) = 0;
};

class Transport {
 public:
  virtual ~Transport() = default;
  // A new link, connecting; nullptr when none can be made (for example no socket).
  virtual std::unique_ptr<Link> Open() = 0;
};

}  // namespace relay
