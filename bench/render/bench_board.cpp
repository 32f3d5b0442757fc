// Offscreen frame time of the busiest board at 540 x 960: the Demon's tower field with a
// server and three creatures on every lane (each with its model, badges, buttons and timer
// bar), every lane's touch boxes, placement guides and event-line areas shown, through the
// engine's UI renderer; against a raw SDL loop that copies the same sprites to the same
// places on the same software renderer. The last line prints the ratio.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "bench/ratio_reporter.h"
#include "client/board/lane/field_event_line_view.h"
#include "client/board/lane/field_line_ui_view.h"
#include "client/board/presenter/board_components.h"
#include "client/board/presenter/enterprise_field_presenter.h"
#include "client/board/presenter/field_view.h"
#include "client/framework/UI/framework_components.h"
#include "client/framework/assets/g_resource_manager.h"
#include "client/framework/assets/object_pool.h"
#include "client/rules/board/battle_field_model.h"
#include "client/rules/skylatch_main.h"
#include "platform/assets/catalogue.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/templates/resources.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/ui_renderer.h"
#include "tests/support/match_harness.h"

namespace {

using namespace harness_cards;

// Stands in for the match's presenter owner: the state and spawn callbacks do nothing and the HUD,
// avatar and guide links are null, so whatever the field presenter asks of them must cope with
// null. Only the mode flags and the cover paths carry real answers.
class Manager : public MatchPresenterLink {
 public:
  void NetStateRun(StateRun) override {}
  void ReverseSpawn(int, int) override {}
  HudLink* Hud() override { return nullptr; }
  AvatarLink* Avatar() override { return nullptr; }
  GuideLink* Guide() override { return nullptr; }
  bool IsTraining() const override { return true; }
  bool IsSolo() const override { return true; }
  std::string CardCoverPath(CoverType c) const override {
    return c == CoverType::Treasure ? "Thema2/Prefabs/CoverTresure2D.prefab" : "Thema2/Prefabs/CoverDice2D.prefab";
  }
  std::string RunnerModelPath() const override { return {}; }
};

// One copy of the raw loop. The rectangle in dst is already in output pixels with y growing
// downwards, so no conversion is left for the timed loop, and the TexturePtr is held here by each
// entry.
struct Blit {
  engine::render::TexturePtr texture;
  SDL_Rect src;
  SDL_FRect dst;
  uint8_t alpha;
};

struct BoardBench {
  MatchHarness h;
  Manager manager;
  std::unique_ptr<engine::render::Renderer> renderer = engine::render::CreateOffscreenRenderer(540, 960);
  std::vector<Blit> blits;
  int images = 0;

  // Builds the whole scene once, in an order that matters: content root and component registration
  // before any prefab is loaded, match settings and model paths before h.Start(), and the cards
  // played only once the match runs. Collect comes last because it records the finished board.
  BoardBench() {
    const char* c = std::getenv("SKYLATCH_CONTENT_DIR");
    engine::Resources::SetContentRoot(c ? std::filesystem::path(c) : std::filesystem::path(SKYLATCH_CONTENT));
    RegisterFrameworkComponents();
    RegisterBoardComponents();
    h.Env().localRaces = RacesType::Demon;
    h.Env().training = true;
    h.Env().cards[kCore].modelPath = "Server/srv_core_heart";
    h.Env().cards[kFireWall].modelPath = "Creature/crt_ember_imp";
    h.Env().cards[kWaterWall].modelPath = "Creature/crt_mist_serpent";
    h.Env().cards[kEarthWall].modelPath = "Creature/crt_stone_golem";
    GResourceManager::Instance().Init();
    engine::GameObject::Create("ObjectPool")->AddComponent<ObjectPool>();
    h.Step(2);
    auto* root = engine::GameObject::Create("BattleGround");
    root->AddComponent<engine::ui::Canvas>();
    engine::GameObject* viewObject = Load("InGame/DemonTowerFieldView.prefab", root);
    auto* view = viewObject ? viewObject->GetComponent<TowerFieldView>() : nullptr;
    if (!view) {
      std::fprintf(stderr, "no board template\n");
      std::exit(1);
    }
    Load("Modeling/Map/Thema2.prefab", view->Go_ThemaMapLocation);
    auto* p = root->AddComponent<EnterpriseFieldPresenter>();
    // The lambda captures the locals view and p by reference, so it has to be set before Start()
    // and run while this constructor is still active.
    h.onStarted = [&] { p->Init(view, &manager, &h.Main()); p->InitHandPresenter(static_cast<HandLink*>(nullptr)); };
    h.Start();
    auto& demon = h.Main().Demon();
    // Set high ahead of the 20 plays below (5 lanes, one kCore and three walls each), so that the
    // board fills without waiting for income.
    demon.Data().credit = 99;
    demon.Data().actionPoint = 99;
    for (int lane = 0; lane < 5; ++lane) {
      demon.ActionUseCard(kCore, lane, -1);
      for (int64_t card : {kFireWall, kWaterWall, kEarthWall}) demon.ActionUseCard(card, lane, -1);
      demon.ActiveObject(h.Board().GetCreature(lane, 0).get());
    }
    h.StepSeconds(2);
    for (int lane = 0; lane < 5; ++lane) {
      view->UILine(lane)->ShowLineBox(true, true);
      view->UILine(lane)->SetTouchColor({1, 1, 1, 0.6f}, {1, 1, 1, 0.6f});
      // Timer and maximum are set together to give a partly filled bar: 120'000'000 / 300'000'000
      // = 0.4. The short step further down runs frames on these values before anything is drawn.
      h.Board().GetCreature(lane, 1)->CrashTimerMax = 300'000'000;
      h.Board().GetCreature(lane, 1)->CrashTimer = 120'000'000;
    }
    view->ShowEventCardTouchGuide(false, true, true);
    h.StepSeconds(0.2);
    // An untimed first frame, so that first-draw work stays out of the measurements and the
    // corners read by Collect belong to a board that has been drawn.
    engine::ui::RenderUi(*renderer);
    Collect(root);
  }

  // Turns the asynchronous load into a blocking one by stepping the match until the callback has
  // set out. If the callback runs inside InstantiateAsync no step is taken; after 10 steps without
  // a result it returns null.
  engine::GameObject* Load(const std::string& key, engine::GameObject* parent) {
    engine::GameObject* out = nullptr;
    assets::Catalogue::Get().InstantiateAsync(key, parent, [&](engine::GameObject* o) { out = o; });
    for (int i = 0; i < 10 && !out; ++i) h.Step();
    return out;
  }

  // The raw loop draws every shown image's sprite where the engine draws it.
  void Collect(engine::GameObject* o) {
    // Returning here drops the whole subtree, so active children of a hidden parent are not copied
    // either.
    if (!o->ActiveSelf()) return;
    if (auto* img = o->GetComponent<engine::ui::Image>(); img && img->GetSprite().texture) {
      ++images;
      engine::Vec3 corners[4];
      img->GetTransform().WorldCorners(corners);
      const float s = 0.5f;  // reference 1080 x 1920 onto 540 x 960
      const auto& sp = img->GetSprite();
      SDL_Rect src{static_cast<int>(sp.rect.x), static_cast<int>(sp.rect.y), static_cast<int>(sp.rect.w),
                   static_cast<int>(sp.rect.h)};
      // An empty sprite rectangle stands for the whole texture; without this the raw loop would
      // copy nothing for such images.
      if (src.w == 0 || src.h == 0) src = {0, 0, sp.texture->Width(), sp.texture->Height()};
      // World y grows upwards and SDL's downwards, so the top edge is flipped after scaling: a top
      // corner at y = 1500 becomes 960 - 750 = 210. Width comes from corners 0 and 2, height from
      // corners 0 and 1. Alpha is truncated, so 0.5 gives 127.
      blits.push_back({sp.texture, src,
                       {corners[0].x * s, 960 - corners[1].y * s, (corners[2].x - corners[0].x) * s,
                        (corners[1].y - corners[0].y) * s},
                       static_cast<uint8_t>(img->GetColor().a * 255)});
    }
    // Children follow their parent in the list, so the raw loop paints them over it.
    for (auto* child : o->Children()) Collect(child);
  }
};

// The first caller pays for the construction. Both benchmarks call this before their timed loop,
// which keeps the set-up out of the figures.
BoardBench& TheBench() {
  static BoardBench* bench = new BoardBench();  // lives for the process: SDL objects outlive the benchmarks
  return *bench;
}


// Draws the same standing board over and over: the match is not stepped between frames, so rules
// and animation updates are not part of the time. The counter keeps the value of the last frame.
void BM_BoardFrameEngine(benchmark::State& state) {
  BoardBench& b = TheBench();
  int graphics = 0;
  for (auto _ : state) {
    graphics = engine::ui::RenderUi(*b.renderer).graphics;
    benchmark::ClobberMemory();
  }
  state.counters["graphics"] = graphics;
}

void BM_BoardFrameRawSdl(benchmark::State& state) {
  BoardBench& b = TheBench();
  SDL_Renderer* r = b.renderer->Native();
  for (auto _ : state) {
    SDL_SetRenderTarget(r, nullptr);
    SDL_SetRenderDrawColor(r, 0x0e, 0x16, 0x30, 255);
    SDL_RenderClear(r);
    for (const Blit& blit : b.blits) {
      // The device texture is looked up for every copy inside the timed loop, so that lookup
      // counts towards the raw time.
      SDL_Texture* t = blit.texture->DeviceTexture(r);
      // Alpha modulation is state of the texture, not of the copy. Blits sharing a texture may
      // differ in alpha, so it is set again before each one.
      SDL_SetTextureAlphaMod(t, blit.alpha);
      SDL_RenderCopyF(r, t, &blit.src, &blit.dst);
    }
    SDL_RenderPresent(r);
    benchmark::ClobberMemory();
  }
  state.counters["blits"] = static_cast<double>(b.blits.size());
}


}  // namespace

// MinTime and UseRealTime become part of the reported name, as "/min_time:2.000/real_time".
// Changing either here means changing the strings passed to PrintRatio in main.
BENCHMARK(BM_BoardFrameRawSdl)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_BoardFrameEngine)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  if (reporter.PrintRatio("BM_BoardFrameEngine/min_time:2.000/real_time", "BM_BoardFrameRawSdl/min_time:2.000/real_time"))
    std::printf("(%d images in the raw loop)\n", TheBench().images);
  return 0;
}
