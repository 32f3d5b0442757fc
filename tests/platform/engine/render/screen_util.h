#pragma once
// Offscreen rendering for tests: draws the UI into a software surface and reads pixels back
// at canvas reference coordinates (x right, y up). Save() keeps the frame as
// $SKYLATCH_BUILD_DIR/screenshots/<name>.png for people to look at.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/render/renderer.h"
#include "platform/engine/ui/ui_renderer.h"

namespace testutil {

struct Rgba {
  int r, g, b, a;
};

inline bool Near(Rgba p, Rgba want, int tolerance = 12) {
  return std::abs(p.r - want.r) <= tolerance && std::abs(p.g - want.g) <= tolerance &&
         std::abs(p.b - want.b) <= tolerance;
}

class Screen {
 public:
  explicit Screen(int width = 540, int height = 960) : renderer_(engine::render::CreateOffscreenRenderer(width, height)) {}

  engine::render::Renderer& Renderer() { return *renderer_; }

  void Render(engine::Color clear = engine::Color::Black()) {
    engine::ui::RenderUi(*renderer_, clear);
    ASSERT_TRUE(renderer_->ReadScreen(pixels_, w_, h_));
  }

  // Pixel at reference coordinates (0..1080, 0..1920, y up).
  Rgba At(float x, float y) const {
    engine::Rect vp = renderer_->ReferenceViewport();
    int px = static_cast<int>(vp.x + x / 1080.f * vp.w);
    int py = static_cast<int>(vp.y + (1920.f - y) / 1920.f * vp.h);
    return AtPixel(px, py);
  }
  Rgba AtPixel(int px, int py) const {
    if (px < 0 || py < 0 || px >= w_ || py >= h_) return {-1, -1, -1, -1};
    const uint8_t* p = &pixels_[(static_cast<size_t>(py) * w_ + px) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
  // Pixels in a reference rect that differ from `background`.
  int CountNot(Rgba background, float x0, float y0, float x1, float y1, int step = 2) const {
    int n = 0;
    for (float y = y0; y < y1; y += step)
      for (float x = x0; x < x1; x += step) n += !Near(At(x, y), background, 30);
    return n;
  }

  std::string Save(const std::string& name) {
    const char* build = std::getenv("SKYLATCH_BUILD_DIR");
    std::filesystem::path dir = std::filesystem::path(build ? build : ".") / "screenshots";
    std::filesystem::create_directories(dir);
    std::string path = (dir / (name + ".png")).string();
    EXPECT_TRUE(renderer_->SavePng(path)) << path;
    return path;
  }

 private:
  std::unique_ptr<engine::render::Renderer> renderer_;
  std::vector<uint8_t> pixels_;
  int w_ = 0, h_ = 0;
};

}  // namespace testutil
