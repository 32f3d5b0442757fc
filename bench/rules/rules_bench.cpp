// Seconds of match clock the headless harness simulates per second of wall time, on the
// scripted match, stepping 60 fps frames as fast as they run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "tests/support/scripted_match.h"

namespace {

double g_match_seconds = 0;
double g_wall_seconds = 0;

void BM_ScriptedMatch(benchmark::State& state) {
  double match = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    MatchHarness h;
    const bool ok = PlayScriptedMatch(h);
    const auto t1 = std::chrono::steady_clock::now();
    if (!ok) state.SkipWithError("the scripted match did not reach game over");
    match += h.MatchSeconds();
    g_match_seconds += h.MatchSeconds();
    g_wall_seconds += std::chrono::duration<double>(t1 - t0).count();
  }
  state.counters["match_s_per_wall_s"] =
      benchmark::Counter(match, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ScriptedMatch)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (g_wall_seconds > 0)
    std::printf("ratio match_seconds/wall_seconds = %.1f (%.1f s of match in %.3f s)\n",
                g_match_seconds / g_wall_seconds, g_match_seconds, g_wall_seconds);
  return 0;
}
