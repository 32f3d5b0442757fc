// Whole content load through the chart store against a bare JSON parse of the same files,
// both from texts already in memory, measured in one run. Prints "ratio chart_store/bare_parse".
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "client/data/chart_folder.h"
#include "client/data/const.h"
#include "client/data/meta_data_manager.h"
#include "platform/log/log.h"
#include "platform/prefs/atomic_file.h"

namespace {

// Loads the chart texts once into a shared list, then times two passes over it: one that parses
// each text, and one that also hands each parsed chart to a new MetaDataManager. The reporter
// collects both times as the runs finish, and main divides them. Since parsing is in both loops,
// the ratio shows what the store adds on top.
struct ChartText {
  std::string name;
  std::string text;
};

const std::vector<ChartText>& Charts() {
  // Filled on the first call, which main makes before the benchmarks start, so disk reads stay out
  // of the timings.
  static const std::vector<ChartText> charts = [] {
    const char* env = std::getenv("SKYLATCH_CONTENT_DIR");
    std::filesystem::path dir = std::filesystem::path(env && *env ? env : SKYLATCH_CONTENT_DIR) / "charts";
    std::vector<ChartText> out;
    std::error_code ec;
    // With the error code overload, a folder that can't be opened gives an empty list instead of
    // an exception.
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
      std::string name = e.path().stem().string();
      if (e.path().extension() != ".json" || !ChartMatchesLanguage(name, Const::LANG_KOREAN)) continue;
      out.push_back({name, prefs::ReadFile(e.path()).value_or("")});
    }
    return out;
  }();
  return charts;
}

void BM_BareParse(benchmark::State& state) {
  size_t bytes = 0;
  for (auto _ : state) {
    for (const auto& c : Charts()) {
      // The false turns parse exceptions off: malformed text yields a discarded value.
      auto json = nlohmann::json::parse(c.text, nullptr, false);
      benchmark::DoNotOptimize(json);
      bytes += c.text.size();
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_BareParse)->Unit(benchmark::kMillisecond);

void BM_ChartStoreLoad(benchmark::State& state) {
  size_t bytes = 0;
  for (auto _ : state) {
    // Built anew each iteration, so its construction and destruction are timed too.
    MetaDataManager meta;
    for (const auto& c : Charts()) {
      auto json = nlohmann::json::parse(c.text, nullptr, false);
      meta.LoadChartByName(c.name, json);
      bytes += c.text.size();
    }
    benchmark::DoNotOptimize(meta.Card->Cards().size());
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_ChartStoreLoad)->Unit(benchmark::kMillisecond);

// Keeps the usual console output and remembers each benchmark's time per iteration.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& r : runs) {
      // Skips aggregate rows such as means; with repetitions, the last one overwrites the earlier.
      if (r.run_type == Run::RT_Iteration) times[r.benchmark_name()] = r.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
  slog::SetLevel(slog::Level::Error);
  benchmark::Initialize(&argc, argv);
  std::printf("charts: %zu files\n", Charts().size());
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  double store = reporter.times["BM_ChartStoreLoad"], bare = reporter.times["BM_BareParse"];
  // A benchmark left out by a filter reads as 0 here, so no ratio is printed. Both report
  // milliseconds: 30 against 20 prints 1.50.
  if (store > 0 && bare > 0) std::printf("ratio chart_store/bare_parse = %.2f\n", store / bare);
  benchmark::Shutdown();
  return 0;
}
