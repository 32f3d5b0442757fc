#pragma once
// The target of the game's remote calls. By default a call goes to every player of the room
// through the relay client; a subclass may replace RPC to deliver calls some other way (a
// match against the built-in opponent delivers them locally).
#include <optional>
#include <string>

#include "platform/relay/client.h"

namespace relay {

class NetworkView {
 public:
  explicit NetworkView(Client* client = nullptr) : client_(client) {}
  virtual ~NetworkView() = default;
  NetworkView(const NetworkView&) = delete;
  NetworkView& operator=(const NetworkView&) = delete;

  // One call by name with an optional text argument. Without a client, or outside a room,
  // nothing runs.
  virtual void RPC(const std::string& method_name, RpcTarget target,
                   std::optional<std::string> argument) {
    if (client_) client_->Rpc(method_name, std::move(argument), target);
  }

  void SetClient(Client* client) { client_ = client; }
  Client* GetClient() const { return client_; }

 private:
  Client* client_;
};

}  // namespace relay
