#include "services/relay/embedded/relay_process.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <vector>

namespace relay {

bool LoopbackUdpPortFree(uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool free = ::bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
  ::close(fd);
  return free;
}

pid_t StartRelayProcess(const RelayProcessOptions& o, std::string* error) {
  std::string scratch;
  if (!error) error = &scratch;
  if (::access(o.program.c_str(), X_OK) != 0) {
    *error = "no relay program at " + o.program.string();
    return -1;
  }
  // Everything the child needs is made before the fork: after it only exec-safe calls run.
  const std::string port = std::to_string(o.port);
  const std::string idle = std::to_string(o.exit_when_idle_seconds);
  std::vector<std::string> args = {o.program.string(), "--port", port, "--bind", "127.0.0.1",
                                   "--app-id", o.app_id, "--exit-when-idle-seconds", idle};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int log = o.log_file.empty()
                      ? ::open("/dev/null", O_WRONLY | O_CLOEXEC)
                      : ::open(o.log_file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  const int null_in = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  int out[2];
  if (log < 0 || null_in < 0 || ::pipe2(out, O_CLOEXEC) != 0) {
    if (log >= 0) ::close(log);
    if (null_in >= 0) ::close(null_in);
    *error = "cannot make the relay's pipes";
    return -1;
  }
  int id_pipe[2];
  if (::pipe2(id_pipe, O_CLOEXEC) != 0) {
    ::close(out[0]);
    ::close(out[1]);
    ::close(log);
    ::close(null_in);
    *error = "cannot make the relay's pipes";
    return -1;
  }
  const pid_t child = ::fork();
  if (child == 0) {
    // Twice forked, so the relay belongs to no game: init reaps it, and a game's signals and
    // exit never reach it.
    ::setsid();
    const pid_t relay = ::fork();
    if (relay != 0) {
      if (relay > 0) (void)!::write(id_pipe[1], &relay, sizeof relay);
      ::_exit(relay > 0 ? 0 : 1);
    }
    ::dup2(null_in, 0);
    ::dup2(out[1], 1);
    ::dup2(log, 2);
    // Nothing else of the game goes with it (a lock file held open would outlive the game).
    if (::close_range(3, ~0u, 0) != 0)
      for (int fd = 3; fd < 1024; ++fd) ::close(fd);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(id_pipe[1]);
  ::close(log);
  ::close(null_in);
  if (child < 0) {
    ::close(out[0]);
    ::close(id_pipe[0]);
    *error = "cannot start the relay program";
    return -1;
  }
  ::waitpid(child, nullptr, 0);
  pid_t relay = -1;
  if (::read(id_pipe[0], &relay, sizeof relay) != static_cast<ssize_t>(sizeof relay)) relay = -1;
  ::close(id_pipe[0]);
  // Its first line says where it listens; the pipe closing first means it stopped.
  std::string line;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(o.start_timeout_ms);
  while (relay > 0 && line.find('\n') == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd p{out[0], POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    char buf[256];
    const ssize_t n = ::read(out[0], buf, sizeof buf);
    if (n <= 0) break;
    line.append(buf, static_cast<size_t>(n));
  }
  ::close(out[0]);  // its later output, if any, goes nowhere
  if (relay > 0 && line.rfind("listening ", 0) == 0) return relay;
  if (relay > 0) ::kill(relay, SIGTERM);  // not listening in time: it is of no use

  *error = line.empty() ? "the relay program did not start listening on port " + port
                        : "the relay program said: " + line.substr(0, line.find('\n'));
  return -1;
}

}  // namespace relay
