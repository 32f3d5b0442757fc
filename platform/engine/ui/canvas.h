#pragma once
// A root of UI drawing: its graphics draw in hierarchy order, canvases by sort order.
// The reference resolution is the portrait phone screen, scaled to the window.
//
// A canvas without a camera is a screen overlay: as a root object it covers the reference
// rect (0, 0)-(1080, 1920), y up, which is also the space of pointer positions. A canvas with a
// camera is drawn through that camera (into its target texture or onto the screen).
#include <cstdint>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace engine::render {
class Camera;
}

namespace engine::ui {

class Graphic;

class Canvas : public Component {
 public:
  static constexpr float kReferenceWidth = 1080;
  static constexpr float kReferenceHeight = 1920;

  Canvas();
  ~Canvas() override;
  const char* TypeName() const override { return "Canvas"; }

  int SortOrder() const { return sort_order_; }
  void SetSortOrder(int order);

  // Graphics of this canvas in draw order (active and enabled only; nested canvases are
  // separate roots and not included).
  std::vector<Graphic*> GraphicsInDrawOrder() const;

  // Every active canvas, ordered by sort order, then by creation. The order is kept until a
  // canvas is made, freed, enabled, disabled or re-sorted.
  static std::vector<Canvas*> AllInDrawOrder();

  // The camera this canvas is drawn through (nullptr: screen overlay).
  render::Camera* GetCamera() const;
  void SetCamera(render::Camera* camera);
  // A pointer position (reference units, y up) in this canvas's world space, or false when
  // the canvas is not on screen there (drawn into a texture, or outside its camera's viewport).
  bool ScreenToWorld(Vec2 screen, Vec2& world) const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  int sort_order_ = 0;
  Weak<render::Camera> camera_;
  uint64_t serial_;
};

// Alpha, interactability and raycast blocking for a subtree.
class CanvasGroup : public Component {
 public:
  const char* TypeName() const override { return "CanvasGroup"; }
  float Alpha() const { return alpha_; }
  void SetAlpha(float a) { alpha_ = a; }
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool on) { interactable_ = on; }
  bool BlocksRaycasts() const { return blocks_raycasts_; }
  void SetBlocksRaycasts(bool on) { blocks_raycasts_ = on; }

 private:
  float alpha_ = 1;
  bool interactable_ = true;
  bool blocks_raycasts_ = true;
};

}  // namespace engine::ui
