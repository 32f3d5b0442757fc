#pragma once
// A sprite drawn in the object's rect: simple (stretched, optionally keeping the sprite's
// aspect), sliced (9-slice by the sprite's border) or filled (horizontal, vertical or radial
// 90/180/360 by fill amount). Without a sprite it draws a solid rect in its colour.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/render/sprite.h"
#include "platform/engine/ui/graphic.h"

namespace engine::ui {

class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
  // Fill origins by method: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
  // Radial90 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right;
  // Radial180 0 bottom, 1 left, 2 top, 3 right; Radial360 0 bottom, 1 right, 2 top, 3 left.

  const char* TypeName() const override { return "Image"; }

  const render::Sprite& GetSprite() const { return sprite_; }
  void SetSprite(render::Sprite s) { sprite_ = std::move(s); }
  Type GetType() const { return type_; }
  void SetType(Type t) { type_ = t; }
  float FillAmount() const { return fill_amount_; }
  void SetFillAmount(float a) { fill_amount_ = std::clamp(std::isfinite(a) ? a : 0.f, 0.f, 1.f); }
  FillMethod GetFillMethod() const { return fill_method_; }
  void SetFillMethod(FillMethod m) { fill_method_ = m; }
  int FillOrigin() const { return fill_origin_; }
  void SetFillOrigin(int o) { fill_origin_ = o; }
  bool FillClockwise() const { return fill_clockwise_; }
  void SetFillClockwise(bool on) { fill_clockwise_ = on; }
  bool PreserveAspect() const { return preserve_aspect_; }
  void SetPreserveAspect(bool on) { preserve_aspect_ = on; }
  // Pointer hits need at least this sprite alpha at the point (0: the whole rect hits).
  float AlphaHitThreshold() const { return alpha_hit_threshold_; }
  void SetAlphaHitThreshold(float t) { alpha_hit_threshold_ = t; }

  // Resizes the rect to the sprite's pixel size.
  void SetNativeSize();

  bool HitTest(Vec2 world_point) const override;
  void Paint(Painter& painter) override;

  // The filled polygon of a radial fill in the unit square (x right, y up), as a fan whose
  // first point is the centre; empty when nothing is filled.
  static std::vector<Vec2> RadialFillPolygon(FillMethod method, int origin, bool clockwise, float amount);

 private:
  Rect DrawRect() const;  // local rect after preserve-aspect
  Vec2 ToUv(Vec2 unit) const;

  render::Sprite sprite_;
  Type type_ = Type::Simple;
  float fill_amount_ = 1;
  FillMethod fill_method_ = FillMethod::Radial360;
  int fill_origin_ = 0;
  bool fill_clockwise_ = true;
  bool preserve_aspect_ = false;
  float alpha_hit_threshold_ = 0;
};

}  // namespace engine::ui
