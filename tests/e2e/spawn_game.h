#pragma once
// Starts the game program as a child process with both its output streams in one log file,
// and finds it a free relay port.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/spawn_with_log.h"

namespace e2e {

// args[0] is the program; the child's pid, or -1 when it could not be started.
inline pid_t SpawnGame(std::vector<std::string> args, const std::filesystem::path& log) {
  return test_support::SpawnWithLog(std::move(args), log);
}

// A UDP port nothing is bound to now (the relay speaks UDP), or 0: a port made from the pid
// can be another test's at the same moment on a shared machine.
inline int FreeUdpPort() {
  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  int port = 0;
  if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
    port = ntohs(a.sin_port);
  if (fd >= 0) close(fd);
  return port;
}

}  // namespace e2e
