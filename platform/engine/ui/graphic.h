#pragma once
// Base of every drawn UI element (Image, RawImage, Text). Graphics are drawn per canvas in
// hierarchy order (parent before children, siblings in order); input raycasts walk the same
// order backwards.
#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace engine::ui {

class Canvas;

class Graphic : public Component {
 public:
  Color GetColor() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  float Alpha() const { return color_.a; }
  void SetAlpha(float a) { color_.a = a; }

  // Takes part in pointer raycasts.
  bool RaycastTarget() const { return raycast_target_; }
  void SetRaycastTarget(bool on) { raycast_target_ = on; }

  // Whether a screen point (in canvas reference units, y up) hits this graphic. The base
  // checks the world rect; Image refines it with its alpha hit threshold.
  virtual bool HitTest(Vec2 world_point) const;

  // The canvas this graphic draws on (nearest Canvas up the tree), or nullptr.
  Canvas* GetCanvas() const;

  // Product of the alphas of every CanvasGroup up the tree.
  float GroupAlpha() const;

 protected:
  Color color_ = Color::White();
  bool raycast_target_ = true;
};

}  // namespace engine::ui
