#pragma once
// A program started by a test, with its standard output readable line by line. Killed (and
// reaped) when the object goes away.
#include <sys/types.h>

#include <string>
#include <vector>

namespace relay_test {

class ChildProcess {
 public:
  ChildProcess(const std::string& path, const std::vector<std::string>& args);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool Started() const { return pid_ > 0; }
  // The next line of its standard output, or "" when none comes within timeout_ms.
  std::string ReadLine(int timeout_ms);
  void Signal(int signal);
  // Waits up to timeout_ms for the exit; the exit status, or -1 when still running.
  int Wait(int timeout_ms);

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  std::string buffer_;
  bool reaped_ = false;
};

}  // namespace relay_test
