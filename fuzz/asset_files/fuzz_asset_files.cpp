// The asset catalogue's own files, as it loads them: a sprite sheet's table (first byte 0) or a
// render texture's size file (first byte 1). Each loads or fails without harm; a sheet's
// sprites lie inside its image and a render texture has a size the renderer can make.
#include <SDL.h>
#include <SDL_image.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "fuzz/fuzz_file.h"
#include "platform/assets/catalogue.h"
#include "platform/engine/clock.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"

namespace {

struct World {
  engine::Engine engine{std::make_shared<engine::SteppedClock>()};
  std::filesystem::path root = fuzz::ScratchDir() / "assets";
  World() {
    slog::SetLevel(slog::Level::Off);
    std::filesystem::create_directories(root / "UI");
    std::filesystem::create_directories(root / "Map");
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 32, 32, SDL_PIXELFORMAT_RGBA32);
    IMG_SavePNG(s, (root / "UI" / "fuzz_sheet.png").c_str());
    IMG_SavePNG(s, (root / "UI" / "other.png").c_str());
    SDL_FreeSurface(s);
    assets::Catalogue::Get().SetRoot(root);
  }
  template <class H>
  void Finish(H& h) {
    for (int i = 0; i < 4 && h.GetStatus() == assets::Status::Pending; ++i) engine.Step(1, 1.0 / 60);
    if (h.GetStatus() == assets::Status::Pending) std::abort();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World world;
  if (size == 0) return 0;
  auto& catalogue = assets::Catalogue::Get();
  if (data[0] % 2 == 0) {
    fuzz::WriteInput(world.root / "UI" / "fuzz_sheet.sheet.json", data + 1, size - 1);
    auto h = catalogue.LoadSpriteSheet("UI/fuzz_sheet.png");
    world.Finish(h);
    if (const auto& sheet = h.Result()) {
      const float w = static_cast<float>(sheet->texture->Width()) + 0.5f;
      const float ht = static_cast<float>(sheet->texture->Height()) + 0.5f;
      if (sheet->index.size() != sheet->sprites.size()) std::abort();
      for (const auto& sprite : sheet->sprites) {
        const auto& r = sprite.rect;
        if (r.x < 0 || r.y < 0 || r.w <= 0 || r.h <= 0 || r.x + r.w > w || r.y + r.h > ht) std::abort();
      }
    }
    h.Release();
  } else {
    fuzz::WriteInput(world.root / "Map" / "fuzz.renderTexture.json", data + 1, size - 1);
    auto h = catalogue.LoadRenderTexture("Map/fuzz.renderTexture");
    world.Finish(h);
    if (const auto& t = h.Result()) {
      if (t->Width() <= 0 || t->Height() <= 0 || t->Width() > 8192 || t->Height() > 8192) std::abort();
    }
    h.Release();
  }
  catalogue.Clear();
  return 0;
}
