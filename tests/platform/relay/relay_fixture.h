#pragma once
// Clients on an in-process relay with a stepped clock. Each client records its reports as
// short lines ("joined room", "entered B", ...) so tests compare whole sequences.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/relay/client.h"
#include "services/relay/embedded/in_process_relay.h"

namespace relay_test {

inline constexpr const char* kAppId = "0f8fad5b-d9cb-469f-a165-70867728950e";

std::string Text(const relay::PropertyValue& v);

class Recorder : public relay::Callbacks {
 public:
  void OnConnected() override { Add("connected"); }
  void OnConnectedToMaster() override { Add("master"); }
  void OnDisconnected(relay::DisconnectCause cause) override {
    Add(std::string("disconnected: ") + relay::ToString(cause));
  }
  void OnJoinedLobby() override { Add("joined lobby"); }
  void OnLeftLobby() override { Add("left lobby"); }
  void OnRoomListUpdate(const std::vector<relay::RoomInfo>& rooms) override;
  void OnCreatedRoom() override { Add("created room"); }
  void OnCreateRoomFailed(relay::ErrorCode code, const std::string& message) override {
    Add("create failed " + std::to_string(int(code)) + " " + message);
  }
  void OnJoinedRoom() override { Add("joined room"); }
  void OnJoinRoomFailed(relay::ErrorCode code, const std::string& message) override {
    Add("join failed " + std::to_string(int(code)) + " " + message);
  }
  void OnLeftRoom() override { Add("left room"); }
  void OnPlayerEnteredRoom(const relay::Player& p) override { Add("entered " + p.nickname); }
  void OnPlayerLeftRoom(const relay::Player& p) override {
    Add("left " + p.nickname + (p.is_inactive ? " (inactive)" : ""));
  }
  void OnPlayerPropertiesUpdate(const relay::Player& target, const relay::Properties& changed) override;
  void OnMasterClientSwitched(const relay::Player& p) override { Add("master is " + p.nickname); }

  // The lines recorded since the last call.
  std::vector<std::string> Take() {
    std::vector<std::string> out = std::move(lines_);
    lines_.clear();
    return out;
  }
  bool Saw(const std::string& line) const;

 private:
  void Add(std::string line) { lines_.push_back(std::move(line)); }
  std::vector<std::string> lines_;
};

struct Peer {
  std::string nickname;
  std::unique_ptr<relay::Client> client;
  Recorder recorder;
  relay::Client* operator->() { return client.get(); }
};

class RelayFixture : public ::testing::Test {
 public:
  static relay_server::Settings DefaultSettings();

  explicit RelayFixture(relay_server::Settings settings = DefaultSettings());

  // A client that is not connected yet.
  Peer& NewPeer(const std::string& nickname);
  // A client signed in to the relay (its reports so far are taken).
  Peer& Connected(const std::string& nickname);
  // A client that created (or joined) the room, reports taken.
  Peer& InRoom(const std::string& nickname, const std::string& room, uint8_t max_players = 2);

  // Frames of dt_ms: the clock moves, then every live client runs Service().
  void Frames(int count = 3, int64_t dt_ms = 16);

  int64_t now_ = 1000;
  relay::InProcessRelay relay_;
  std::vector<std::unique_ptr<Peer>> peers_;
};

}  // namespace relay_test
