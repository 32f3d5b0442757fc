// Runs the relay benchmarks and prints each figure against its baseline from the same run.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/relay/bench_common.h"

namespace {

class KeepTimes : public benchmark::ConsoleReporter {
 public:
  KeepTimes() : ConsoleReporter(OO_Tabular) {}  // plain text, so the ratio lines stay clean
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (!r.error_occurred) relay_bench::Figures()[r.run_name.function_name] = r.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

void Ratio(const char* label, const char* top, const char* bottom) {
  auto& f = relay_bench::Figures();
  if (!f.count(top) || !f.count(bottom) || f[bottom] == 0) {
    std::printf("ratio %s: not measured\n", label);
    return;
  }
  std::printf("ratio %s = %.2f (%.1f / %.1f)\n", label, f[top] / f[bottom], f[top], f[bottom]);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  KeepTimes reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  Ratio("relay call round trip / raw ENet echo round trip", "BM_RelayCallRoundTrip",
        "BM_RawEnetEcho");
  Ratio("relay msgs per core / raw ENet forwarder msgs per core", "relay_msgs_per_cpu_s", "raw_msgs_per_cpu_s");
  return 0;
}
