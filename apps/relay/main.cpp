// skylatch-relay: the relay server as its own program. Settings are described in
// services/relay/settings.h (config file, environment, command line); the application id has
// no default and must be given. SIGINT and SIGTERM stop it cleanly: every client is told the
// server shuts down before the socket closes.
#include <atomic>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/log/log.h"
#include "services/relay/relay_host.h"

namespace {

std::atomic<bool> g_stop{false};

void OnSignal(int) { g_stop.store(true); }

void PrintUsage() {
  std::fprintf(stderr,
               "usage: skylatch-relay [--config FILE] [--port N] [--bind ADDR] [--app-id ID]\n"
               "                      [--player-timeout-ms N] [--max-message-bytes N]\n"
               "                      [--rate-limit N] [--max-peers N] [--max-rooms N] [--hosts N]\n"
               "                      [--max-peers-per-address N] [--hello-timeout-ms N]\n"
               "                      [--max-properties-per-actor N] [--max-actor-property-bytes N]\n"
               "                      [--max-room-property-bytes N] [--max-snapshot-bytes N]\n"
               "The application id may also come from SKYLATCH_RELAY_APP_ID or the config file\n"
               "(default $XDG_CONFIG_HOME/skylatch/relay.json).\n");
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  for (const std::string& a : args) {
    if (a == "--help" || a == "-h") {
      PrintUsage();
      return 0;
    }
  }
  std::string error;
  auto settings = relay_server::LoadSettings(args, relay_server::ProcessEnv(), &error);
  if (!settings) {
    slog::Error("[relay] " + error);
    PrintUsage();
    return 2;
  }
  auto host = relay_server::RelayHost::Create(*settings, &error);
  if (!host) {
    slog::Error("[relay] " + error);
    return 1;
  }
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  std::signal(SIGPIPE, SIG_IGN);

  // Machine-readable line for whoever started us with --port 0.
  std::printf("listening %s:%u\n", settings->bind.c_str(), static_cast<unsigned>(host->Port()));
  std::fflush(stdout);
  host->Run(g_stop);
  return 0;
}
