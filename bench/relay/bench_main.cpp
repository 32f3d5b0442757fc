// Runs the relay benchmarks and prints each figure against its baseline from the same run.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/relay/bench_common.h"

namespace {

// Runs the registered benchmarks through a console reporter that also files each successful run's
// real time in the shared figures map under its function name. The throughput benchmarks put their
// own figures into the same map while they run. Once all runs are over, main looks the figures up
// in pairs and prints their ratios, so the names passed there must match the stored keys exactly.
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
  // A filtered-out or failed benchmark leaves no key, and count() checks that without inserting
  // one as operator[] would; a zero bottom would spoil the division.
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
  // Both round trips are registered in microseconds, so their stored times divide directly.
  Ratio("relay call round trip / raw ENet forwarder round trip (4 hops)", "BM_RelayCallRoundTrip",
        "BM_RawForwarderRoundTrip");
  Ratio("relay call round trip / raw ENet echo round trip (2 hops)", "BM_RelayCallRoundTrip", "BM_RawEnetEcho");
  Ratio("relay CPU per message / raw forwarder's, 100 rooms", "relay_cpu_us_per_msg_100", "raw_cpu_us_per_msg_100");
  Ratio("relay CPU per message / raw forwarder's, 1,000 rooms", "relay_cpu_us_per_msg_1000",
        "raw_cpu_us_per_msg_1000");
  Ratio("relay CPU per message / raw forwarder's, 10,000 rooms", "relay_cpu_us_per_msg_10000",
        "raw_cpu_us_per_msg_10000");
  Ratio("relay's time to connect and form 10,000 rooms / raw forwarder's to connect and pair", "relay_setup_s_10000",
        "raw_setup_s_10000");
  Ratio("relay CPU per message, 10,000 rooms / 100 rooms", "relay_cpu_us_per_msg_10000", "relay_cpu_us_per_msg_100");
  return 0;
}
