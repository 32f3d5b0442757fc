// Offscreen frame time of a busy 1080 x 1920 screen (500 sprites, 100 text labels, two masked
// lists) through the engine's UI renderer, against a raw SDL loop that copies the same
// textures to the same places. Both run in this process on the same software renderer; the
// last line prints the ratio.
//
// Second pair: frames of the deep UI tree (2,101 objects in six levels of layout groups, every
// leaf an image, moving every frame: layouts, world transforms, drawing) with the engine's
// caches against the same tree with the caches off; its ratio is printed too.
#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "bench/deep_ui_tree.h"
#include "bench/ratio_reporter.h"
#include "platform/engine/caching.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/font.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/mask.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/ui_renderer.h"

namespace {

using engine::GameObject;
using engine::Vec2;

struct Blit {
  engine::render::Texture* texture;
  SDL_Rect src;
  SDL_FRect dst;
  int clip;  // -1: none, else index of the mask rect
};

struct Scene {
  engine::Engine engine{std::make_shared<engine::SteppedClock>()};
  std::unique_ptr<engine::render::Renderer> renderer = engine::render::CreateOffscreenRenderer(1080, 1920);
  std::vector<engine::render::TexturePtr> textures;
  std::vector<Blit> blits;  // what the raw loop draws
  SDL_Rect masks[2];

  Scene() {
    std::mt19937 rng(7);
    for (int t = 0; t < 8; ++t) {
      std::vector<uint8_t> px(64 * 64 * 4);
      for (int i = 0; i < 64 * 64; ++i) {
        int x = i % 64, y = i / 64;
        bool inside = (x - 32) * (x - 32) + (y - 32) * (y - 32) < 30 * 30;
        px[i * 4 + 0] = static_cast<uint8_t>(40 + t * 25), px[i * 4 + 1] = static_cast<uint8_t>(x * 4),
                   px[i * 4 + 2] = static_cast<uint8_t>(y * 4), px[i * 4 + 3] = inside ? 255 : 0;
      }
      textures.push_back(engine::render::Texture::FromPixels(64, 64, px.data()));
    }
    canvas_obj = GameObject::Create("Canvas");
    canvas_obj->AddComponent<engine::ui::Canvas>();
    deep_canvas = GameObject::Create("DeepCanvas");
    deep_canvas->AddComponent<engine::ui::Canvas>();
    deep_tree = std::make_unique<bench::DeepUiTree>(deep_canvas, true);
    deep_canvas->SetActive(false);
    // Two masked lists, 900 x 500, holding 100 of the sprites each.
    GameObject* lists[2];
    for (int m = 0; m < 2; ++m) {
      lists[m] = GameObject::Create("List", canvas_obj);
      lists[m]->GetTransform().SetSizeDelta({900, 500});
      lists[m]->GetTransform().SetAnchoredPosition({0, m == 0 ? 400.f : -400.f});
      lists[m]->AddComponent<engine::ui::Mask>()->SetShowMaskGraphic(false);
      lists[m]->AddComponent<engine::ui::Image>();
      masks[m] = {90, m == 0 ? 310 : 1110, 900, 500};
    }
    std::uniform_real_distribution<float> ux(-540, 540), uy(-960, 960), us(40, 160);
    for (int i = 0; i < 500; ++i) {
      int list = i < 100 ? 0 : i < 200 ? 1 : -1;
      GameObject* parent = list >= 0 ? lists[list] : canvas_obj;
      auto* o = GameObject::Create("Sprite", parent);
      float size = us(rng);
      // Sprites in a list spill over its edges so the clip does work.
      Vec2 pos = list >= 0 ? Vec2{ux(rng) * 0.95f, uy(rng) * 0.3f} : Vec2{ux(rng), uy(rng)};
      o->GetTransform().SetSizeDelta({size, size});
      o->GetTransform().SetAnchoredPosition(pos);
      auto* img = o->AddComponent<engine::ui::Image>();
      engine::render::Texture* tex = textures[i % textures.size()].get();
      img->SetSprite(engine::render::Sprite::FromTexture(textures[i % textures.size()]));
      img->SetColor({1, 1, 1, 0.9f});
      Vec2 world = list >= 0 ? Vec2{540, list == 0 ? 1360.f : 560.f} + pos : Vec2{540, 960} + pos;
      blits.push_back({tex, {0, 0, 64, 64}, {world.x - size / 2, 1920 - world.y - size / 2, size, size}, list});
    }
    const char* words[] = {"카드 배틀", "Runner", "데몬의 차례", "Lane 3", "승리!", "Score 1200", "러너", "Demon"};
    for (int i = 0; i < 100; ++i) {
      auto* o = GameObject::Create("Label", canvas_obj);
      o->GetTransform().SetSizeDelta({400, 60});
      Vec2 pos{ux(rng) * 0.6f, uy(rng)};
      o->GetTransform().SetAnchoredPosition(pos);
      auto* t = o->AddComponent<engine::ui::Text>();
      t->SetFontSize(36);
      t->SetText(std::string(words[i % 8]) + " " + std::to_string(i));
    }
    // Warm up the caches; the raw loop gets each label rasterised the same way, once.
    engine::ui::RenderUi(*renderer);
    engine::ui::Font* font = engine::ui::FontLibrary::Get().Get(36, false);
    for (GameObject* child : canvas_obj->Children()) {
      auto* t = child->GetComponent<engine::ui::Text>();
      if (!t || !font) continue;
      SDL_Surface* s = TTF_RenderUTF8_Blended(font->Native(), t->GetText().c_str(), SDL_Color{255, 255, 255, 255});
      if (!s) continue;
      auto tex = engine::render::Texture::FromSurface(s);
      Vec2 p = child->GetTransform().AnchoredPosition() + Vec2{540, 960};
      blits.push_back({tex.get(), {0, 0, tex->Width(), tex->Height()},
                       {p.x - 200, 1920 - (p.y + 30), static_cast<float>(tex->Width()), static_cast<float>(tex->Height())},
                       -1});
      label_textures.push_back(tex);
    }
  }
  std::vector<engine::render::TexturePtr> label_textures;
  GameObject* canvas_obj = nullptr;
  GameObject* deep_canvas = nullptr;
  std::unique_ptr<bench::DeepUiTree> deep_tree;

  // Only the measured screen is drawn.
  void ShowDeepTree(bool deep) {
    canvas_obj->SetActive(!deep);
    deep_canvas->SetActive(deep);
  }
};

Scene& TheScene() {
  static Scene* scene = new Scene();  // lives for the process: SDL objects outlive the benchmarks
  return *scene;
}


void BM_EngineUiFrame(benchmark::State& state) {
  Scene& scene = TheScene();
  scene.ShowDeepTree(false);
  int graphics = 0;
  for (auto _ : state) {
    graphics = engine::ui::RenderUi(*scene.renderer).graphics;
    benchmark::ClobberMemory();
  }
  state.counters["graphics"] = graphics;
}

void BM_RawSdlFrame(benchmark::State& state) {
  Scene& scene = TheScene();
  SDL_Renderer* r = scene.renderer->Native();
  for (auto _ : state) {
    SDL_SetRenderTarget(r, nullptr);
    SDL_RenderSetClipRect(r, nullptr);
    SDL_SetRenderDrawColor(r, 0x0e, 0x16, 0x30, 255);
    SDL_RenderClear(r);
    int clip = -2;
    for (const Blit& b : scene.blits) {
      if (b.clip != clip) {
        SDL_RenderSetClipRect(r, b.clip >= 0 ? &scene.masks[b.clip] : nullptr);
        clip = b.clip;
      }
      SDL_Texture* t = b.texture->DeviceTexture(r);
      SDL_SetTextureAlphaMod(t, 230);
      SDL_RenderCopyF(r, t, &b.src, &b.dst);
    }
    SDL_RenderPresent(r);
    benchmark::ClobberMemory();
  }
  state.counters["blits"] = static_cast<double>(scene.blits.size());
}

void DeepTreeFrames(benchmark::State& state, bool caches) {
  Scene& scene = TheScene();
  scene.ShowDeepTree(true);
  engine::SetCachesEnabled(caches);
  scene.engine.Step(2, 1.0 / 60);  // arranged once, outside the measurement
  int graphics = 0;
  for (auto _ : state) {
    scene.deep_tree->Move();
    scene.engine.Step(1, 1.0 / 60);
    graphics = engine::ui::RenderUi(*scene.renderer).graphics;
    benchmark::ClobberMemory();
  }
  engine::SetCachesEnabled(true);
  scene.ShowDeepTree(false);
  state.counters["graphics"] = graphics;
}
void BM_DeepTreeUncached(benchmark::State& state) { DeepTreeFrames(state, false); }
void BM_DeepTreeCached(benchmark::State& state) { DeepTreeFrames(state, true); }


}  // namespace

BENCHMARK(BM_RawSdlFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_EngineUiFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_DeepTreeUncached)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_DeepTreeCached)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio("BM_EngineUiFrame/min_time:2.000/real_time", "BM_RawSdlFrame/min_time:2.000/real_time");
  reporter.PrintRatio("BM_DeepTreeUncached/min_time:2.000/real_time", "BM_DeepTreeCached/min_time:2.000/real_time");
  benchmark::Shutdown();
  return 0;
}
