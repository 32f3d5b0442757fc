#pragma once
// Base of every drawn UI element (Image, RawImage, Text). Graphics are drawn per canvas in
// hierarchy order (parent before children, siblings in order); input raycasts walk the same
// order backwards.
#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ui/material.h"

namespace engine::ui {

class Canvas;
class Painter;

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
  // checks the world rect; Image refines it with its alpha hit threshold. Points clipped away
  // by an enclosing Mask never hit.
  virtual bool HitTest(Vec2 world_point) const;

  // The canvas this graphic draws on (nearest Canvas up the tree), or nullptr.
  Canvas* GetCanvas() const;

  // Product of the alphas of every CanvasGroup up the tree.
  float GroupAlpha() const;

  // The material stand-in (nullptr: the default look). Images sharing one material see the
  // same property changes.
  const MaterialPtr& GetMaterial() const { return material_; }
  void SetMaterial(MaterialPtr m) { material_ = std::move(m); }

  // Colour as drawn: own colour x material colour and dissolve x canvas-group alpha.
  Color EffectiveColor() const;

  // Draws into the painter (world units of the canvas).
  virtual void Paint(Painter& painter) { (void)painter; }

  // False when the graphic draws nothing (the mask graphic with showMaskGraphic off).
  bool Drawn() const;
  // Whether Paint cuts a noise dissolve's pixels itself (else the colour fades with it).
  virtual bool CutsNoiseDissolve() const { return false; }

 protected:
  // The point in the object's local rect space; false when the matrix cannot be inverted.
  bool ToLocal(Vec2 world_point, Vec2& local) const;

  Color color_ = Color::White();
  bool raycast_target_ = true;
  MaterialPtr material_;
};

}  // namespace engine::ui
