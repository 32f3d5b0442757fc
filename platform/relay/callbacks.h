#pragma once
// The relay client's reports. Derive, override what you need and register the object with
// Client::AddCallbackTarget. Every report is delivered from Client::Service() on the caller's
// thread, never from another thread and never while another report is running. A target that
// is destroyed unregisters itself.
#include <string>
#include <vector>

#include "platform/relay/types.h"

namespace relay {

class Client;

class Callbacks {
 public:
  Callbacks() = default;
  virtual ~Callbacks();
  Callbacks(const Callbacks&) = delete;
  Callbacks& operator=(const Callbacks&) = delete;

  virtual void OnConnected() {}
  // Signed in; also after every room left.
  virtual void OnConnectedToMaster() {}
  virtual void OnDisconnected(DisconnectCause /*cause*/) {}
  virtual void OnJoinedLobby() {}
  virtual void OnLeftLobby() {}
  // Rooms of the lobby that changed, in creation order; on joining the lobby, every listed room.
  virtual void OnRoomListUpdate(const std::vector<RoomInfo>& /*rooms*/) {}
  virtual void OnCreatedRoom() {}
  virtual void OnCreateRoomFailed(ErrorCode /*code*/, const std::string& /*message*/) {}
  virtual void OnJoinedRoom() {}
  virtual void OnJoinRoomFailed(ErrorCode /*code*/, const std::string& /*message*/) {}
  virtual void OnLeftRoom() {}
  virtual void OnPlayerEnteredRoom(const Player& /*player*/) {}
  virtual void OnPlayerLeftRoom(const Player& /*player*/) {}
  // One key per update; the setter hears its own changes too.
  virtual void OnPlayerPropertiesUpdate(const Player& /*target*/, const Properties& /*changed*/) {}
  virtual void OnMasterClientSwitched(const Player& /*new_master*/) {}

 private:
  friend class Client;
  Client* client_ = nullptr;
};

}  // namespace relay
