// Costs of the platform core against plain baselines measured in the same run:
//   frame loop with an updating component per object  vs  a loop of virtual calls on as many objects
//   Subject<int> dispatch to one subscriber           vs  a direct std::function call
//   a frame of the deep UI tree (moves, layouts, every world corner read) with the engine's
//   caches                                           vs  the same tree with the caches off
// Prints "ratio X/Y = N" lines after the table.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/deep_ui_tree.h"
#include "bench/ratio_reporter.h"
#include "platform/engine/caching.h"
#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/log/log.h"
#include "platform/rx/subject.h"

namespace {

int64_t g_sink = 0;

struct Counter : engine::Component {
  int64_t n = 0;
  void Update() override { ++n; }
};

void BM_FrameLoop(benchmark::State& state) {
  engine::Engine e(std::make_shared<engine::SteppedClock>());
  const int objects = static_cast<int>(state.range(0));
  for (int i = 0; i < objects; ++i) engine::GameObject::Create("o")->AddComponent<Counter>();
  e.Step(1, 1.0 / 60);  // Start runs once, outside the measurement
  for (auto _ : state) e.Step(1, 1.0 / 60);
  state.SetItemsProcessed(state.iterations() * objects);
}
BENCHMARK(BM_FrameLoop)->Arg(100)->Arg(1000)->Arg(10000);

struct PlainBase {
  virtual ~PlainBase() = default;
  virtual void Update() = 0;
};
struct PlainCounter : PlainBase {
  int64_t n = 0;
  void Update() override { ++n; }
};

void BM_VirtualLoop(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  std::vector<std::unique_ptr<PlainBase>> list;
  for (int i = 0; i < objects; ++i) list.push_back(std::make_unique<PlainCounter>());
  for (auto _ : state) {
    for (auto& o : list) o->Update();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * objects);
}
BENCHMARK(BM_VirtualLoop)->Arg(100)->Arg(1000)->Arg(10000);

void BM_SubjectDispatch(benchmark::State& state) {
  rx::Subject<int> subject;
  auto d = subject.Subscribe([](int v) { g_sink += v; });
  int i = 0;
  for (auto _ : state) subject.OnNext(++i);
  benchmark::DoNotOptimize(g_sink);
}
BENCHMARK(BM_SubjectDispatch);

void BM_DirectFunction(benchmark::State& state) {
  std::function<void(int)> fn = [](int v) { g_sink += v; };
  benchmark::DoNotOptimize(fn);
  int i = 0;
  for (auto _ : state) fn(++i);
  benchmark::DoNotOptimize(g_sink);
}
BENCHMARK(BM_DirectFunction);

void DeepTreeFrames(benchmark::State& state, bool caches) {
  engine::Engine e(std::make_shared<engine::SteppedClock>());
  engine::SetCachesEnabled(caches);
  engine::GameObject* screen = engine::GameObject::Create("Screen");
  screen->GetTransform().SetSizeDelta({1080, 1920});
  bench::DeepUiTree tree(screen, false);
  e.Step(2, 1.0 / 60);  // first arrangement and Start, outside the measurement
  float sum = 0;
  for (auto _ : state) {
    tree.Move();
    e.Step(1, 1.0 / 60);
    sum += tree.ReadAll();
  }
  benchmark::DoNotOptimize(sum);
  state.counters["objects"] = static_cast<double>(tree.Count());
  engine::SetCachesEnabled(true);
}
void BM_DeepTreeCached(benchmark::State& state) { DeepTreeFrames(state, true); }
void BM_DeepTreeUncached(benchmark::State& state) { DeepTreeFrames(state, false); }
BENCHMARK(BM_DeepTreeUncached)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DeepTreeCached)->Unit(benchmark::kMicrosecond);


}  // namespace

int main(int argc, char** argv) {
  slog::SetLevel(slog::Level::Warn);
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto ratio = [&](const std::string& a, const std::string& b) { reporter.PrintRatio(a, b, "%.2f"); };
  for (const char* n : {"100", "1000", "10000"})
    ratio(std::string("BM_FrameLoop/") + n, std::string("BM_VirtualLoop/") + n);
  ratio("BM_SubjectDispatch", "BM_DirectFunction");
  ratio("BM_DeepTreeUncached", "BM_DeepTreeCached");
  benchmark::Shutdown();
  return 0;
}
