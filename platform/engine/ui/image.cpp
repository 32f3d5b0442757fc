/*
 * Turns a sprite and its fill settings into textured quads or a triangle fan, and tests pointer
 * hits against the sprite's alpha. Shapes are laid out in a unit square with y up, then mapped to
 * the world through DrawRect and to the texture through ToUv. Paint and the alpha test share
 * DrawRect, so the texel tested is the one shown by a plain image.
 */
#include "platform/engine/ui/image.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/ui/painter.h"

namespace engine::ui {

void Image::SetNativeSize() {
  if (!sprite_.Valid()) return;
  // At 50 pixels per unit a 64-pixel sprite becomes 128 wide.
  GetTransform().SetSize(sprite_.PixelSize() * (100.f / sprite_.pixels_per_unit));
}

Rect Image::DrawRect() const {
  Rect r = GetTransform().LocalRect();
  if (!preserve_aspect_ || type_ == Type::Sliced || !sprite_.Valid() || r.w <= 0 || r.h <= 0) return r;
  Vec2 s = sprite_.PixelSize();
  if (s.x <= 0 || s.y <= 0) return r;
  float sprite_aspect = s.x / s.y, rect_aspect = r.w / r.h;
  Vec2 pivot = GetTransform().Pivot();
  // The spare space is split by the pivot. A 1:2 sprite in a 200 x 200 rect is 100 wide and starts
  // 50 in with pivot 0.5, or at the left edge with pivot 0.
  if (sprite_aspect < rect_aspect) {
    float w = r.h * sprite_aspect;
    r.x += (r.w - w) * pivot.x;
    r.w = w;
  } else {
    float h = r.w / sprite_aspect;
    r.y += (r.h - h) * pivot.y;
    r.h = h;
  }
  return r;
}

Vec2 Image::ToUv(Vec2 unit) const {
  if (!sprite_.Valid()) return unit;
  Rect s = sprite_.SourceRect();
  float tw = static_cast<float>(sprite_.texture->Width()), th = static_cast<float>(sprite_.texture->Height());
  // Texture rows run downwards, so unit y = 1 maps to the top row of the source rect.
  return {(s.x + unit.x * s.w) / tw, (s.y + (1 - unit.y) * s.h) / th};
}

bool Image::HitTest(Vec2 world_point) const {
  if (!Graphic::HitTest(world_point)) return false;
  // Without a surface there are no pixels to read, and the rect test alone decides.
  if (alpha_hit_threshold_ <= 0 || !sprite_.Valid() || !sprite_.texture->Surface()) return true;
  Vec2 local;
  if (!ToLocal(world_point, local)) return false;
  Rect r = DrawRect();
  if (!r.Contains(local) || r.w <= 0 || r.h <= 0) return false;
  Rect s = sprite_.SourceRect();
  int x = static_cast<int>(s.x + (local.x - r.x) / r.w * s.w);
  int y = static_cast<int>(s.y + (1 - (local.y - r.y) / r.h) * s.h);
  // A point on the far edge would land one texel outside: for a source 64 wide starting at 0, x =
  // 64 becomes 63.
  x = std::min(x, static_cast<int>(s.x + s.w) - 1);
  y = std::min(y, static_cast<int>(s.y + s.h) - 1);
  return sprite_.texture->AlphaAt(x, y) >= alpha_hit_threshold_;
}

namespace {

struct RadialSetup {
  Vec2 centre;
  float ccw_start;  // degrees
  float sweep;      // full sweep in degrees
};

RadialSetup Setup(Image::FillMethod m, int origin) {
  // Wraps any origin into 0 to 3, negative ones too: -1 becomes 3.
  origin = ((origin % 4) + 4) % 4;
  if (m == Image::FillMethod::Radial90) {
    static const RadialSetup t[4] = {{{0, 0}, 0, 90}, {{0, 1}, -90, 90}, {{1, 1}, 180, 90}, {{1, 0}, 90, 90}};
    return t[origin];
  }
  if (m == Image::FillMethod::Radial180) {
    static const RadialSetup t[4] = {
        {{0.5f, 0}, 0, 180}, {{0, 0.5f}, -90, 180}, {{0.5f, 1}, 180, 180}, {{1, 0.5f}, 90, 180}};
    return t[origin];
  }
  static const float start[4] = {-90, 0, 90, 180};
  return {{0.5f, 0.5f}, start[origin], 360};
}

// Where a ray from c at angle a leaves the unit square.
Vec2 RayToEdge(Vec2 c, float degrees) {
  float rad = degrees * kDegToRad;
  float dx = std::cos(rad), dy = std::sin(rad);
  // Holds the distance to the nearest side the ray heads for. The 1e-6 limits drop sides it runs
  // along: from (0, 0) at 90 degrees the cosine is a tiny nonzero value, and dividing by it would
  // give distance 0 and collapse the edge onto the centre.
  float t = 1e9f;
  if (dx > 1e-6f) t = std::min(t, (1 - c.x) / dx);
  if (dx < -1e-6f) t = std::min(t, -c.x / dx);
  if (dy > 1e-6f) t = std::min(t, (1 - c.y) / dy);
  if (dy < -1e-6f) t = std::min(t, -c.y / dy);
  if (t > 1e8f) t = 0;
  return {std::clamp(c.x + dx * t, 0.f, 1.f), std::clamp(c.y + dy * t, 0.f, 1.f)};
}

}  // namespace

// Returns the centre followed by outline points in sweep order, or nothing for an empty fill.
// Radial360 from origin 0, clockwise at 0.25, runs from 270 down to 180 degrees and passes the
// corner at 225, giving (0.5, 0.5), (0.5, 0), (0, 0), (0, 0.5).
std::vector<Vec2> Image::RadialFillPolygon(FillMethod method, int origin, bool clockwise, float amount) {
  amount = std::clamp(amount, 0.f, 1.f);
  if (amount <= 0) return {};
  RadialSetup s = Setup(method, origin);
  // Angles run from a0 towards a1; clockwise on screen means decreasing angles (y up).
  float a0 = clockwise ? s.ccw_start + s.sweep : s.ccw_start;
  float a1 = clockwise ? a0 - s.sweep * amount : a0 + s.sweep * amount;
  float lo = std::min(a0, a1), hi = std::max(a0, a1);
  std::vector<float> angles{a0, a1};
  const Vec2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  for (Vec2 k : corners) {
    Vec2 d = k - s.centre;
    // A centre that is itself a corner has no direction to that corner.
    if (std::fabs(d.x) < 1e-6f && std::fabs(d.y) < 1e-6f) continue;
    float a = std::atan2(d.y, d.x) / kDegToRad;
    // atan2 stays within -180 to 180 while the sweep can reach 540, so each corner is tried at
    // several full turns. The ends are already in the list, hence the strict comparison.
    for (int turn = -2; turn <= 2; ++turn) {
      float b = a + 360.f * turn;
      if (b > lo && b < hi) angles.push_back(b);
    }
  }
  // The fan needs neighbouring points in sequence; the wrong order would make its triangles
  // overlap.
  if (clockwise)
    std::sort(angles.begin(), angles.end(), std::greater<float>());
  else
    std::sort(angles.begin(), angles.end());
  std::vector<Vec2> poly{s.centre};
  for (float a : angles) poly.push_back(RayToEdge(s.centre, a));
  return poly;
}

void Image::Paint(Painter& painter) {
  Color c = EffectiveColor();
  if (c.a <= 0) return;
  render::Texture* tex = sprite_.Valid() ? sprite_.texture.get() : nullptr;
  render::BlendMode blend = material_ ? material_->Blend() : render::BlendMode::Blend;
  Mat4 w = GetTransform().WorldMatrix();
  Rect r = DrawRect();
  auto world = [&](Vec2 unit) { return w.TransformPoint({r.x + unit.x * r.w, r.y + unit.y * r.h, 0}); };
  if (tex) {
    const Rect s = sprite_.SourceRect();
    if (type_ == Type::Sliced && sprite_.border && !sprite_.border->IsZero()) {
      // The borders keep their size whatever the rect: a hundred texels span 100 / ppu units.
      const float k = 100.f * 100.f / sprite_.pixels_per_unit;
      painter.NoteDrawn(tex, w.TransformPoint({r.x, r.y, 0}), w.TransformPoint({r.x + k, r.y, 0}),
                        w.TransformPoint({r.x, r.y + k, 0}), {100, 100});
    } else {
      painter.NoteDrawn(tex, world({0, 0}), world({1, 0}), world({0, 1}), {s.w, s.h});
    }
  }

  auto quad = [&](Vec2 u0, Vec2 u1) {  // a sub-rect of the unit square
    Vec3 corners[4] = {world(u0), world({u0.x, u1.y}), world(u1), world({u1.x, u0.y})};
    // UVs come from the same sub-rect as the corners, so a partial fill reveals part of the
    // picture instead of squeezing it.
    Vec2 tl = ToUv({u0.x, u1.y}), br = ToUv({u1.x, u0.y});
    painter.DrawQuad(tex, corners, {tl.x, tl.y, br.x - tl.x, br.y - tl.y}, c, blend);
  };

  if (type_ == Type::Filled) {
    float a = fill_amount_;
    if (a <= 0) return;
    switch (fill_method_) {
      case FillMethod::Horizontal:
        // With origin 1 an amount of 0.3 covers 0.7 to 1, growing from the right.
        fill_origin_ == 1 ? quad({1 - a, 0}, {1, 1}) : quad({0, 0}, {a, 1});
        return;
      case FillMethod::Vertical:
        fill_origin_ == 1 ? quad({0, 1 - a}, {1, 1}) : quad({0, 0}, {1, a});
        return;
      default: {
        if (a >= 1) break;  // a full circle is the plain quad
        std::vector<Vec2> poly = RadialFillPolygon(fill_method_, fill_origin_, fill_clockwise_, a);
        if (poly.size() < 3) return;
        std::vector<MeshVertex> v;
        std::vector<int> idx;
        for (Vec2 p : poly) v.push_back({world(p), ToUv(p), c});
        // Triangles share the centre at index 0: four points give 0, 1, 2 and 0, 2, 3.
        for (int i = 1; i + 1 < static_cast<int>(poly.size()); ++i) idx.insert(idx.end(), {0, i, i + 1});
        painter.DrawMesh(tex, v, idx, blend);
        return;
      }
    }
  }

  if (type_ == Type::Sliced && tex && sprite_.border && !sprite_.border->IsZero() && r.w > 0 && r.h > 0) {
    const render::SpriteBorder& b = *sprite_.border;
    Rect s = sprite_.SourceRect();
    float k = 100.f / sprite_.pixels_per_unit;
    float bl = b.left * k, br = b.right * k, bb = b.bottom * k, bt = b.top * k;
    // A rect smaller than its borders shrinks them in proportion.
    if (bl + br > r.w) {
      // Two borders of 40 in a rect 60 wide scale by 0.75 to 30 each, which leaves the middle
      // column no width; the loop below skips such cells.
      float f = r.w / (bl + br);
      bl *= f, br *= f;
    }
    if (bb + bt > r.h) {
      float f = r.h / (bb + bt);
      bb *= f, bt *= f;
    }
    // Cuts as fractions of the drawn rect: borders of 20 in a width of 200 fall at 0.1 and 0.9.
    // The texture cuts below use the unscaled borders, so shrinking squeezes the border art rather
    // than cropping it.
    const float xs[4] = {0, bl / r.w, 1 - br / r.w, 1};
    const float ys[4] = {0, bb / r.h, 1 - bt / r.h, 1};
    float tw = static_cast<float>(tex->Width()), th = static_cast<float>(tex->Height());
    const float us[4] = {s.x / tw, (s.x + b.left) / tw, (s.x + s.w - b.right) / tw, (s.x + s.w) / tw};
    // Listed from bottom to top like ys, so the values fall and a cell's upper edge is vs[j + 1].
    const float vs[4] = {(s.y + s.h) / th, (s.y + s.h - b.bottom) / th, (s.y + b.top) / th, s.y / th};
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) {
        if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
        Vec3 corners[4] = {world({xs[i], ys[j]}), world({xs[i], ys[j + 1]}), world({xs[i + 1], ys[j + 1]}),
                           world({xs[i + 1], ys[j]})};
        painter.DrawQuad(tex, corners, {us[i], vs[j + 1], us[i + 1] - us[i], vs[j] - vs[j + 1]}, c, blend);
      }
    return;
  }
  // Also reached by a full radial fill and by a sliced image without a usable border.
  quad({0, 0}, {1, 1});
}

}  // namespace engine::ui
