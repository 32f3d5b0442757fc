#pragma once
// Draws graphics given in a canvas's world units onto a renderer: maps a world rect onto a
// pixel viewport (world y up, pixels y down) and keeps the clip of masks and the viewport.
#include <optional>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/render/renderer.h"

namespace engine::ui {

struct MeshVertex {
  Vec3 position;  // world
  Vec2 uv;        // texture-normalised, top-left origin
  Color color;
};

class Painter {
 public:
  // `pixels_per_reference`: target pixels per pixel of the 1080 x 1920 reference screen (a
  // camera drawing into a texture: 1).
  Painter(render::Renderer& renderer, Rect world_view, Rect pixel_viewport, float pixels_per_reference = 1);

  render::Renderer& GetRenderer() { return renderer_; }
  Vec2 ToPixel(Vec3 world) const;
  // Pixels per world unit along x (text is rasterised at this scale).
  float Scale() const { return sx_; }

  // World-space clip (a mask) combined with the viewport; nullopt clips to the viewport only.
  void SetClip(const std::optional<Rect>& world_clip);

  // A textured (or, with no texture, solid) quad. Corners are bottom-left, top-left, top-right,
  // bottom-right in world space; uv is (u0, v0, width, height) of the texture, top-left origin.
  void DrawQuad(render::Texture* texture, const Vec3 corners[4], Rect uv, Color color,
                render::BlendMode blend = render::BlendMode::Blend);
  // Tells `texture` how large it is drawn: the world segments from `origin` to `along_x` and
  // to `along_y` cover `texels` (layout pixels) of it each way.
  void NoteDrawn(render::Texture* texture, Vec3 origin, Vec3 along_x, Vec3 along_y, Vec2 texels) const;
  void DrawMesh(render::Texture* texture, const std::vector<MeshVertex>& vertices, const std::vector<int>& indices,
                render::BlendMode blend = render::BlendMode::Blend);

 private:
  render::Renderer& renderer_;
  Rect view_;
  Rect viewport_;
  float sx_, sy_;
  float pixels_per_reference_;
  std::vector<render::Vertex> scratch_;
};

}  // namespace engine::ui
