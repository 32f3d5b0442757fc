// skylatch-backend: the backend service (HTTP + JSON over SQLite), and its admin commands.
//   skylatch-backend [--config FILE] [--port N] [--bind ADDR] [--db PATH] [--port-file FILE]
//                    [--password-cost min|interactive|moderate] [--threads N]
//   skylatch-backend admin [--config FILE] [--db PATH] COMMAND ARGS...
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>

#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/log/log.h"
#include "services/backend/admin.h"
#include "services/backend/http_server.h"
#include "services/backend/service.h"
#include "services/backend/settings.h"
#include "services/backend/sqlite_store.h"

namespace {

using namespace backend_server;

void PrintUsage(std::ostream& out) {
  out << "usage: skylatch-backend [--config FILE] [--port N] [--bind ADDR] [--db PATH]\n"
         "                        [--port-file FILE] [--password-cost min|interactive|moderate]\n"
         "                        [--threads N] [--SETTING VALUE ...]\n"
         "       skylatch-backend admin [--config FILE] [--db PATH] COMMAND ARGS...\n"
         "Every setting of the --config file may also be given as a flag (--name-with-dashes)\n"
         "or as SKYLATCH_BACKEND_NAME in the environment; see services/backend/README.md.\n"
         "Admin commands: keygen, publish-charts DIR, set-status V, set-version VERSION TYPE,\n"
         "add-notice TITLE CONTENT [AUTHOR] [LINK] [LINK_NAME], broadcast SUBJECT MESSAGE,\n"
         "add-post TITLE CONTENT [AUTHOR], block|unblock|delete-account ACCOUNT.\n";
}

int Admin(int argc, char** argv) {
  Settings settings;
  // Flags come in pairs up to the command word.
  int i = 2;
  while (i + 1 < argc && std::string(argv[i]).starts_with("--")) i += 2;
  std::string error;
  if (!ApplyFlags(i, argv, 2, settings, &error)) {
    std::cerr << error << "\n";
    return 2;
  }
  std::vector<std::string> args(argv + i, argv + argc);
  return RunAdminCommand(settings, args, std::cout, std::cerr);
}

int Serve(int argc, char** argv) {
  Settings settings;
  std::string error;
  if (!ApplyFlags(argc, argv, 1, settings, &error) || !ValidateSettings(settings, &error)) {
    std::cerr << "skylatch-backend: " << error << "\n";
    PrintUsage(std::cerr);
    return 2;
  }
  // SIGINT/SIGTERM are taken by one thread with sigwait, so stopping is an ordinary call.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
  signal(SIGPIPE, SIG_IGN);
  // Every connection is a descriptor: take what the system allows, so max_connections can be
  // reached before accept() runs out (the usual soft limit is 1024).
  rlimit files{};
  if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
  }

  try {
    SqliteStore store(settings.database, settings.session_cache_entries, settings.session_cache_ms);
    Service service(store, settings);
    service.SeedDefaults();
    HttpServer server(service, settings);
    const int port = server.Bind();
    if (port < 0) {
      std::cerr << "skylatch-backend: cannot listen on " << settings.bind << ":" << settings.port
                << "\n";
      return 1;
    }
    if (!settings.port_file.empty()) {
      const std::string tmp = settings.port_file + ".tmp";
      std::ofstream(tmp) << port << "\n";
      std::rename(tmp.c_str(), settings.port_file.c_str());
    }
    slog::Info("[backend] listening on " + settings.bind + ":" + std::to_string(port));
    std::thread stopper([&] {
      int sig = 0;
      sigwait(&stop_signals, &sig);
      slog::Info("[backend] stopping on signal " + std::to_string(sig));
      server.Stop();
    });
    const bool served = server.Run();
    if (stopper.joinable()) {
      pthread_kill(stopper.native_handle(), SIGTERM);  // no-op when it already returned
      stopper.join();
    }
    slog::Info("[backend] stopped");
    return served ? 0 : 1;
  } catch (const std::exception& e) {
    std::cerr << "skylatch-backend: " << e.what() << "\n";
    return 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      PrintUsage(std::cout);
      return 0;
    }
  }
  if (argc >= 2 && std::string(argv[1]) == "admin") return Admin(argc, argv);
  return Serve(argc, argv);
}
