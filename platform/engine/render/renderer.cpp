/*
 * Holds the driver-independent parts of rendering: the letterbox fit, PNG saving on top of the
 * virtual ReadScreen, and a driver that draws nothing. The null driver keeps the base ReadScreen,
 * which returns false, so SavePng on it logs a warning and fails.
 */
#include "platform/engine/render/renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/log/log.h"

namespace engine::render {

Rect FitReference(Vec2 output, Vec2 reference) {
  if (output.x <= 0 || output.y <= 0 || reference.x <= 0 || reference.y <= 0) return {};
  // The smaller ratio makes both sides fit. For output 1920 x 1080 and reference 1080 x 1920 it is
  // 0.5625, giving 607.5 x 1080 with a 656.25 pixel bar left and right.
  float scale = std::min(output.x / reference.x, output.y / reference.y);
  float w = reference.x * scale, h = reference.y * scale;
  return {(output.x - w) * 0.5f, (output.y - h) * 0.5f, w, h};
}

Rect Renderer::ReferenceViewport() const { return FitReference(ScreenSize(), {1080, 1920}); }

bool Renderer::SavePng(const std::string& path) {
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  if (!ReadScreen(rgba, w, h)) {
    slog::Warn(std::string("[render] the ") + DriverName() + " driver has no pixels to save");
    return false;
  }
  // The surface borrows the vector's memory instead of copying it, so rgba must outlive the
  // surface and stay unresized.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) return false;
  int rc = IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
  if (rc != 0) {
    slog::Warn("[render] cannot write " + path + ": " + IMG_GetError());
    return false;
  }
  return true;
}

namespace {

class NullRenderer final : public Renderer {
 public:
  NullRenderer(int w, int h) : size_{static_cast<float>(w), static_cast<float>(h)} {}
  const char* DriverName() const override { return "null"; }
  bool IsNull() const override { return true; }
  Vec2 ScreenSize() const override { return size_; }
  // The target is remembered though nothing is drawn, so layout code sees the same sizes as with a
  // real driver. The pointer is not owned.
  Vec2 TargetSize() const override {
    return target_ ? Vec2{static_cast<float>(target_->Width()), static_cast<float>(target_->Height())} : size_;
  }
  bool SetTarget(Texture* target) override {
    target_ = target;
    return true;
  }
  void Clear(Color, const Rect*) override {}
  void SetClip(const Rect*) override {}
  void DrawTexture(Texture&, const Rect&, const Rect&, float, Color, BlendMode) override {}
  void DrawTriangles(Texture*, const Vertex*, int, const int*, int, BlendMode) override {}
  void FillRect(const Rect&, Color, BlendMode) override {}
  void Present() override {}

 private:
  Vec2 size_;
  Texture* target_ = nullptr;
};

}  // namespace

std::unique_ptr<Renderer> CreateNullRenderer(int width, int height) {
  return std::make_unique<NullRenderer>(width, height);
}

}  // namespace engine::render
