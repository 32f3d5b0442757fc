// Fuzz target for the relay's message decoders and the server's handling of what they accept.
// A decoded message must encode back to one that decodes to the same value, and the room
// logic must take any decodable message from a signed-in session without failing.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/log/log.h"
#include "services/relay/relay_rooms.h"

namespace {

struct NullOutbox : relay_server::Outbox {
  void Send(relay_server::SessionId, const relay_server::Bytes& bytes) override {
    if (!relay_server::DecodeServerMessage(bytes)) std::abort();  // the server must speak its own protocol
  }
  void Close(relay_server::SessionId) override {}
};

relay_server::RelayRooms& Rooms() {
  static NullOutbox outbox;
  static int64_t now = 0;
  static relay_server::RelayRooms rooms(
      [] {
        relay_server::Settings s;
        s.app_id = "fuzz";
        s.rate_limit_per_second = 1000000;
        s.max_message_bytes = 1 << 20;
        return s;
      }(),
      [] { return now += 7; }, outbox);
  return rooms;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace relay_server;
  slog::SetLevel(slog::Level::Off);
  const std::span<const uint8_t> in(data, size);
  if (auto m = DecodeClientMessage(in)) {
    auto again = DecodeClientMessage(Encode(*m));
    if (!again || !(*again == *m)) std::abort();
  }
  if (auto m = DecodeServerMessage(in)) {
    auto again = DecodeServerMessage(Encode(*m));
    if (!again || !(*again == *m)) std::abort();
  }
  // Two signed-in sessions in one room; the second sends the input.
  RelayRooms& rooms = Rooms();
  const SessionId a = rooms.Open(), b = rooms.Open();
  rooms.Receive(a, Encode(ClientMessage(c2s::Hello{"fuzz", "a"})));
  rooms.Receive(a, Encode(ClientMessage(c2s::CreateRoom{"r", 2, 100, true, true, {}, {}})));
  rooms.Receive(b, Encode(ClientMessage(c2s::Hello{"fuzz", "b"})));
  rooms.Receive(b, Encode(ClientMessage(c2s::JoinLobby{})));
  rooms.Receive(b, in);
  rooms.Tick();
  rooms.Closed(b);
  rooms.Closed(a);
  return 0;
}
