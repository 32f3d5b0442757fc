/*
 * Turns world-space quads and meshes into pixel-space draw calls. The constructor fixes one scale
 * per axis, and ToPixel applies it with a vertical flip for clips, drawing and size reports alike,
 * so they stay aligned. SetClip replaces the renderer's clip, so it has to run before the drawing
 * it should limit.
 */
#include "platform/engine/ui/painter.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

Painter::Painter(render::Renderer& renderer, Rect world_view, Rect pixel_viewport, float pixels_per_reference)
    : renderer_(renderer), view_(world_view), viewport_(pixel_viewport),
      pixels_per_reference_(pixels_per_reference > 0 ? pixels_per_reference : 1) {
  sx_ = view_.w > 0 ? viewport_.w / view_.w : 1;
  sy_ = view_.h > 0 ? viewport_.h / view_.h : 1;
}

Vec2 Painter::ToPixel(Vec3 w) const {
  // The offset is taken from the viewport's bottom edge: with a view 10 high from y 0, shown 100
  // pixels high from 0, world y 3 lands on pixel y 70.
  return {viewport_.x + (w.x - view_.x) * sx_, viewport_.y + viewport_.h - (w.y - view_.y) * sy_};
}

void Painter::SetClip(const std::optional<Rect>& world_clip) {
  Rect px = viewport_;
  if (world_clip) {
    // After the flip the world top-left corner has the smallest pixel coordinates, so a has to be
    // built from y + h.
    Vec2 a = ToPixel({world_clip->x, world_clip->y + world_clip->h, 0});
    Vec2 b = ToPixel({world_clip->x + world_clip->w, world_clip->y, 0});
    float x0 = std::max(a.x, px.x), y0 = std::max(a.y, px.y);
    float x1 = std::min(b.x, px.x + px.w), y1 = std::min(b.y, px.y + px.h);
    px = {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
  }
  renderer_.SetClip(&px);
}

namespace {
bool Near(float a, float b) { return std::fabs(a - b) < 0.01f; }
}  // namespace

void Painter::DrawQuad(render::Texture* texture, const Vec3 corners[4], Rect uv, Color color,
                       render::BlendMode blend) {
  if (color.a <= 0) return;
  Vec2 p[4];
  for (int i = 0; i < 4; ++i) p[i] = ToPixel(corners[i]);
  // The last two tests reject mirrored quads, whose flip a plain destination rect would lose.
  bool axis_aligned = Near(p[0].x, p[1].x) && Near(p[2].x, p[3].x) && Near(p[0].y, p[3].y) &&
                      Near(p[1].y, p[2].y) && p[0].x < p[3].x && p[1].y < p[0].y;
  if (axis_aligned) {
    Rect dst{p[1].x, p[1].y, p[3].x - p[0].x, p[0].y - p[1].y};
    if (!texture) {
      renderer_.FillRect(dst, color, blend);
      return;
    }
    renderer_.DrawTexture(*texture, uv, dst, 0, color, blend);
    return;
  }
  // Rotated or mirrored: two triangles.
  const Vec2 uvs[4] = {{uv.x, uv.y + uv.h}, {uv.x, uv.y}, {uv.x + uv.w, uv.y}, {uv.x + uv.w, uv.y + uv.h}};
  render::Vertex v[4];
  for (int i = 0; i < 4; ++i) v[i] = {p[i], color, uvs[i]};
  static const int idx[6] = {0, 1, 2, 0, 2, 3};
  renderer_.DrawTriangles(texture, v, 4, idx, 6, blend);
}

void Painter::NoteDrawn(render::Texture* texture, Vec3 origin, Vec3 along_x, Vec3 along_y, Vec2 texels) const {
  if (!texture || texels.x <= 0 || texels.y <= 0) return;
  const Vec2 o = ToPixel(origin), x = ToPixel(along_x), y = ToPixel(along_y);
  const float wide = std::hypot(x.x - o.x, x.y - o.y) / texels.x;
  const float tall = std::hypot(y.x - o.x, y.y - o.y) / texels.y;
  // The larger axis decides. For example, 200 pixels across 100 texels is 2, and with 2 pixels per
  // reference pixel the texture is told 1.
  texture->NoteDrawn(std::max(wide, tall) / pixels_per_reference_);
}

void Painter::DrawMesh(render::Texture* texture, const std::vector<MeshVertex>& vertices,
                       const std::vector<int>& indices, render::BlendMode blend) {
  if (vertices.empty() || indices.empty()) return;
  scratch_.resize(vertices.size());
  for (size_t i = 0; i < vertices.size(); ++i)
    scratch_[i] = {ToPixel(vertices[i].position), vertices[i].color, vertices[i].uv};
  renderer_.DrawTriangles(texture, scratch_.data(), static_cast<int>(scratch_.size()), indices.data(),
                          static_cast<int>(indices.size()), blend);
}

}  // namespace engine::ui
