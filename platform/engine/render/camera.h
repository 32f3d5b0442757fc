#pragma once
// An orthographic camera. It shows a world rect centred on its position, `orthographic size`
// world units from the centre to the top edge, into a viewport (normalised, y up) of its
// target: a render texture, or the screen's reference area when it has none. Canvases bound
// to it are drawn through it; several cameras may share one target texture.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/render/texture.h"

namespace engine::render {

class Camera : public Component {
 public:
  enum class ClearFlags { SolidColor, Nothing };

  Camera();
  ~Camera() override;
  const char* TypeName() const override { return "Camera"; }

  float OrthographicSize() const { return ortho_size_; }
  void SetOrthographicSize(float half_height) { ortho_size_ = half_height > 0 ? half_height : ortho_size_; }
  Rect ViewportRect() const { return viewport_; }
  void SetViewportRect(Rect r) { viewport_ = r; }
  const TexturePtr& TargetTexture() const { return target_; }
  void SetTargetTexture(TexturePtr t) { target_ = std::move(t); }
  int Depth() const { return depth_; }
  void SetDepth(int d) { depth_ = d; }
  ClearFlags GetClearFlags() const { return clear_; }
  void SetClearFlags(ClearFlags f) { clear_ = f; }
  Color BackgroundColor() const { return background_; }
  void SetBackgroundColor(Color c) { background_ = c; }

  // The viewport in pixels of a target of the given size (y down, as renderers use).
  Rect PixelViewport(Rect target_area) const;
  // The world rect this camera shows for a viewport of the given pixel size.
  Rect VisibleWorldRect(Vec2 viewport_pixels) const;

  // A canvas this camera films besides those bound to it, where it stands in the world: a
  // close-up of part of a canvas that is drawn on the screen as well. Destroyed ones drop out.
  void FilmCanvas(Component* canvas);
  void StopFilming() { filmed_.clear(); }
  bool Films(const Component* canvas) const;

  // Active cameras by depth, then creation.
  static std::vector<Camera*> AllInDepthOrder();

 private:
  float ortho_size_ = 960;  // one world unit per reference pixel by default
  Rect viewport_{0, 0, 1, 1};
  TexturePtr target_;
  int depth_ = 0;
  ClearFlags clear_ = ClearFlags::SolidColor;
  Color background_ = Color::Clear();
  std::vector<Weak<Component>> filmed_;
  uint64_t serial_;
};

}  // namespace engine::render
