// A relay client in its own process, so a test can kill it outright: relay_test_peer PORT
// APP_ID ROOM NICKNAME. Joins ROOM, prints "in room", then keeps servicing until the hang guard
// ends it (the test kills it long before).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/relay/client.h"
#include "platform/relay/enet_transport.h"
#include "tests/support/hang_guard.h"

int main(int argc, char** argv) {
  if (argc != 5) return 2;
  const auto port = static_cast<uint16_t>(std::atoi(argv[1]));
  relay::Client client(relay::MakeEnetTransport("127.0.0.1", port));
  if (!client.Connect(argv[2], argv[4])) return 1;
  bool joined = false, announced = false;
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(test_support::kHangGuardSeconds);
  while (std::chrono::steady_clock::now() < until) {
    client.Service();
    if (client.GetState() == relay::Client::State::Master && !joined) joined = client.JoinRoom(argv[3]);
    if (client.InRoom() && !announced) {
      announced = true;
      std::printf("in room\n");
      std::fflush(stdout);
    }
    if (client.GetState() == relay::Client::State::Disconnected) return 1;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return 0;
}
