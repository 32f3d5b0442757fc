// Scheduler::Cancel against a plain indexed container doing the same work, both measured in
// this run. Each iteration adds N entries, cancels them all in a scattered order and sweeps
// them with one pass.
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
    s.RunPass();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(n));
}
BENCHMARK(BM_SchedulerCancel)->Arg(100)->Arg(1000)->Arg(10000);

// The baseline: the same work in a plain indexed container, as a program without owners or
// generations would write it: a slot table of callables, ids that are slot indices, a free
// list, cancel by index, and one pass that runs what is left and sweeps the cancelled.
void BM_IndexedCancelBaseline(benchmark::State& state) {
  struct Slot {
    std::function<bool()> fn;
    bool dead = true;
  };
  const size_t n = static_cast<size_t>(state.range(0));
  const auto order = Scattered(n);
  std::vector<Slot> slots;
  std::vector<uint32_t> free, run_order;
  std::vector<uint32_t> ids(n);
  for (auto _ : state) {
    for (size_t i = 0; i < n; ++i) {
      uint32_t index;
      if (!free.empty()) {
        index = free.back();
        free.pop_back();
      } else {
        index = static_cast<uint32_t>(slots.size());
        slots.emplace_back();
      }
      slots[index] = {[] { return true; }, false};
      run_order.push_back(index);
      ids[i] = index;
    }
    for (size_t i : order) {
      Slot& sl = slots[ids[i]];
      sl.dead = true;
      sl.fn = nullptr;
    }
    size_t kept = 0;
    for (uint32_t index : run_order) {
      Slot& sl = slots[index];
      if (!sl.dead && sl.fn()) {
        run_order[kept++] = index;
        continue;
      }
      sl.dead = true;
      free.push_back(index);
    }
    run_order.resize(kept);
    benchmark::DoNotOptimize(slots.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(n));
}
BENCHMARK(BM_IndexedCancelBaseline)->Arg(100)->Arg(1000)->Arg(10000);


}  // namespace

int main(int argc, char** argv) {
  slog::SetLevel(slog::Level::Warn);
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto ratio = [&](const std::string& a, const std::string& b) { reporter.PrintRatio(a, b); };
  for (const char* n : {"100", "1000", "10000"})
    ratio(std::string("BM_SchedulerCancel/") + n, std::string("BM_IndexedCancelBaseline/") + n);
  benchmark::Shutdown();
  return 0;
}
