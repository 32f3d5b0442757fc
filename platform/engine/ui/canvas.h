#pragma once
// A root of UI drawing: its graphics draw in hierarchy order, canvases by sort order.
// The reference resolution is the portrait phone screen, scaled to the window.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace engine::ui {

class Graphic;

class Canvas : public Component {
 public:
  static constexpr float kReferenceWidth = 1080;
  static constexpr float kReferenceHeight = 1920;

  int SortOrder() const { return sort_order_; }
  void SetSortOrder(int order) { sort_order_ = order; }

  // Graphics of this canvas in draw order (active and enabled only; nested canvases are
  // separate roots and not included).
  std::vector<Graphic*> GraphicsInDrawOrder() const;

  // Every active canvas, ordered by sort order, then by creation.
  static std::vector<Canvas*> AllInDrawOrder();

 private:
  int sort_order_ = 0;
};

// Alpha, interactability and raycast blocking for a subtree.
class CanvasGroup : public Component {
 public:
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
