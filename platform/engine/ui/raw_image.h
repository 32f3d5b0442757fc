#pragma once
// A whole texture (a loaded file or a camera's render target) drawn in the object's rect.
#include "platform/engine/render/texture.h"
#include "platform/engine/ui/graphic.h"

namespace engine::ui {

class RawImage : public Graphic {
 public:
  const char* TypeName() const override { return "RawImage"; }
  const render::TexturePtr& GetTexture() const { return texture_; }
  void SetTexture(render::TexturePtr t) { texture_ = std::move(t); }
  // Part of the texture shown, normalised, y up (0, 0, 1, 1: all of it).
  Rect UvRect() const { return uv_; }
  void SetUvRect(Rect r) { uv_ = r; }
  void Paint(Painter& painter) override;
  bool CutsNoiseDissolve() const override { return true; }

 private:
  render::TexturePtr texture_;
  Rect uv_{0, 0, 1, 1};
};

}  // namespace engine::ui
