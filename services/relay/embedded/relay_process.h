#pragma once
// The relay program started by a game for the games on its machine: a process of its own, so
// that it outlives the window that started it while another game still plays through it. It
// stops by itself once no game has been connected for a while.
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace relay {

struct RelayProcessOptions {
  std::filesystem::path program;  // skylatch-relay
  uint16_t port = 27150;
  std::string app_id;
  uint32_t exit_when_idle_seconds = 30;
  std::filesystem::path log_file;  // its log lines (appended); empty: none kept
  uint32_t start_timeout_ms = 5000;  // how long to wait for it to listen
};

// Starts the relay detached from this process (its own session, not this process's child) and
// waits until it listens. The relay's process id, or -1 with the reason in *error (the program
// is missing, or it could not listen: another relay may have taken the port meanwhile).
pid_t StartRelayProcess(const RelayProcessOptions& options, std::string* error);

// Whether a UDP socket could bind 127.0.0.1:port now (nobody, a relay included, holds it).
bool LoopbackUdpPortFree(uint16_t port);

}  // namespace relay
