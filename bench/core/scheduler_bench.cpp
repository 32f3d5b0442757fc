// Scheduler::Cancel against a linear search over the same number of ids (how cancel worked
// before the slot table), both measured in this run. Each iteration adds N entries, cancels
// them all in a scattered order and sweeps them with one pass.
// Prints "ratio X/Y = N" lines after the table.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "platform/engine/engine.h"
#include "platform/engine/scheduler.h"
#include "platform/log/log.h"

namespace {

std::vector<size_t> Scattered(size_t n) {
  std::vector<size_t> order(n);
  for (size_t i = 0; i < n; ++i) order[i] = i;
  std::shuffle(order.begin(), order.end(), std::mt19937(7));
  return order;
}

void BM_SchedulerCancel(benchmark::State& state) {
  engine::Engine e(std::make_shared<engine::SteppedClock>());
  auto& s = engine::Scheduler::Main();
  const size_t n = static_cast<size_t>(state.range(0));
  const auto order = Scattered(n);
  std::vector<engine::Scheduler::Id> ids(n);
  for (auto _ : state) {
    for (size_t i = 0; i < n; ++i) ids[i] = s.Add(engine::Lifetime::Process(), [] { return true; });
    for (size_t i : order) s.Cancel(ids[i]);
    e.Step(1, 1.0 / 60);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(n));
}
BENCHMARK(BM_SchedulerCancel)->Arg(100)->Arg(1000)->Arg(10000);

// The baseline: entries in a vector, cancel finds its id by scanning.
void BM_LinearCancelBaseline(benchmark::State& state) {
  struct Entry {
    uint64_t id;
    std::function<bool()> fn;
    bool dead;
  };
  const size_t n = static_cast<size_t>(state.range(0));
  const auto order = Scattered(n);
  std::vector<Entry> entries;
  for (auto _ : state) {
    for (size_t i = 0; i < n; ++i) entries.push_back({i + 1, [] { return true; }, false});
    for (size_t i : order)
      for (auto& en : entries)
        if (en.id == i + 1 && !en.dead) {
          en.dead = true;
          en.fn = nullptr;
          break;
        }
    std::erase_if(entries, [](const Entry& en) { return en.dead; });
    benchmark::DoNotOptimize(entries.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(n));
}
BENCHMARK(BM_LinearCancelBaseline)->Arg(100)->Arg(1000)->Arg(10000);


}  // namespace

int main(int argc, char** argv) {
  slog::SetLevel(slog::Level::Warn);
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto ratio = [&](const std::string& a, const std::string& b) { reporter.PrintRatio(a, b); };
  for (const char* n : {"100", "1000", "10000"})
    ratio(std::string("BM_SchedulerCancel/") + n, std::string("BM_LinearCancelBaseline/") + n);
  benchmark::Shutdown();
  return 0;
}
