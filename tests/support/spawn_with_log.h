#pragma once
// Starts a program as a child process with both its output streams in one log file. Both go to
// the file: a child that outlives a crashed test must not hold the test runner's output pipe
// open (the runner would wait for it, and the whole suite with it).
#include <fcntl.h>
#include <spawn.h>
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace test_support {

// args[0] is the program's path; the child's pid, or -1 when it could not be started.
inline pid_t SpawnWithLog(std::vector<std::string> args, const std::filesystem::path& log,
                          mode_t log_mode = 0644) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, log_mode);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return spawned == 0 ? pid : -1;
}

}  // namespace test_support
