// Feeds raw bytes to the service's HTTP front as one connection: request heads, bodies of every
// transfer encoding, pipelined requests, limits. Every answer must be a whole HTTP reply (or
// none), and the server must go on serving. The connection is a socket pair handed straight to
// the front, which serves on one thread: each input costs two thread switches, not a TCP
// connection through the accept thread and a worker.
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>

#include "platform/backend/crypto_util.h"
#include "platform/log/log.h"
#include "services/backend/http_server.h"
#include "services/backend/service.h"
#include "services/backend/sqlite_store.h"

namespace {

struct World {
  backend_server::SqliteStore store{":memory:"};
  backend_server::Settings settings;
  std::unique_ptr<backend_server::Service> service;
  std::unique_ptr<backend_server::HttpServer> server;
  std::thread serving;
  int port = -1;

  World() {
    slog::SetLevel(slog::Level::Off);
    settings.port = 0;
    settings.app_id = backend::GenerateApplicationKey();
    settings.signature_key = backend::GenerateApplicationKey();
    settings.password_cost = backend_server::PasswordCost::Min;
    settings.threads = 1;
    // Small limits, so short inputs reach them.
    settings.max_body_bytes = 4096;
    settings.max_head_bytes = 2048;
    settings.header_timeout_ms = 500;
    settings.body_timeout_ms = 500;
    service = std::make_unique<backend_server::Service>(store, settings);
    server = std::make_unique<backend_server::HttpServer>(*service, settings);
    port = server->Bind();
    if (port <= 0) __builtin_trap();
    serving = std::thread([this] { server->Run(); });
    while (!server->IsRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~World() {
    server->Stop();
    serving.join();
  }
};

// One end of a new connection to the front; the front holds the other.
int Connect(backend_server::HttpServer& server) {
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) __builtin_trap();
  timeval tv{3, 0};
  setsockopt(ends[0], SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  setsockopt(ends[0], SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
  server.Admit(ends[1]);
  return ends[0];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World world;
  const int fd = Connect(*world.server);
  // The server may refuse and close before taking everything; that is an answer too.
  (void)send(fd, data, size, MSG_NOSIGNAL);
  shutdown(fd, SHUT_WR);
  std::string reply;
  char buf[4096];
  for (;;) {
    const ssize_t n = recv(fd, buf, sizeof buf, 0);
    if (n <= 0) break;
    reply.append(buf, static_cast<size_t>(n));
  }
  close(fd);
  if (!reply.empty() && !reply.starts_with("HTTP/1.1 ")) __builtin_trap();
  // Still serving: a well-formed request gets its answer (checked now and then: a wedged front
  // stays wedged).
  static unsigned inputs = 0;
  if (inputs++ % 32 != 0) return 0;
  const int probe = Connect(*world.server);
  const std::string ping =
      "POST /v1/server/time HTTP/1.1\r\nConnection: close\r\nContent-Length: 2\r\n\r\n{}";
  (void)send(probe, ping.data(), ping.size(), MSG_NOSIGNAL);
  char head[12] = {};
  const ssize_t got = recv(probe, head, sizeof head, MSG_WAITALL);
  close(probe);
  if (got != sizeof head || std::string(head, 9) != "HTTP/1.1 ") __builtin_trap();
  return 0;
}
