#pragma once
// Keeps each benchmark's real time per iteration by full name, so a bench's main can print the
// ratio of a run against its baseline measured in the same process. Plain text output, so the
// ratio lines stay readable in logs and notes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace bench {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& r : runs)
      if (!r.error_occurred) times_[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }

  std::optional<double> Time(const std::string& name) const {
    auto it = times_.find(name);
    if (it == times_.end()) return std::nullopt;
    return it->second;
  }

  // Prints "ratio a/b = x" when both ran and b took time; returns the ratio.
  std::optional<double> PrintRatio(const std::string& a, const std::string& b, const char* format = "%.3f") const {
    auto x = Time(a), y = Time(b);
    if (!x || !y || *y <= 0) return std::nullopt;
    const double ratio = *x / *y;
    std::printf("ratio %s/%s = ", a.c_str(), b.c_str());
    std::printf(format, ratio);
    std::printf("\n");
    return ratio;
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace bench
