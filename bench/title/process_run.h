#pragma once
// Whole-program runs for the start and memory benchmarks: spawn a program with its output in a
// log file and read back its wall time, its CPU time and its peak memory from the kernel's own
// accounting of the finished child.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/spawn_with_log.h"

namespace bench {

struct ProcessRun {
  bool ok = false;  // started and exited with 0
  double wall = 0, cpu = 0;  // seconds
  double peakMb = 0;  // largest resident set
};

inline ProcessRun RunProcess(const std::vector<std::string>& args, const std::filesystem::path& log) {
  ProcessRun r;
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = test_support::SpawnWithLog(args, log);
  if (pid < 0) return r;
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  r.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  r.cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
  r.peakMb = double(usage.ru_maxrss) / 1024.0;
  r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return r;
}

inline double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Medians of each figure over several runs.
struct RunFigures {
  std::vector<double> wall, cpu, peak;
  void Add(const ProcessRun& r) {
    wall.push_back(r.wall);
    cpu.push_back(r.cpu);
    peak.push_back(r.peakMb);
  }
  double Wall() const { return Median(wall); }
  double Cpu() const { return Median(cpu); }
  double Peak() const { return Median(peak); }
};

}  // namespace bench
