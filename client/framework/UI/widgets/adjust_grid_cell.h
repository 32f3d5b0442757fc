#pragma once
// Narrows a grid's cells until a row of them leaves the wanted space free.
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/widgets/layout.h"

class AdjustGridCell : public engine::Component {
 public:
  const char* TypeName() const override { return "AdjustGridCell"; }
  engine::Weak<engine::GameObject> defaultTarget;
  engine::Weak<engine::widgets::GridLayoutGroup> grid;
  int colCount = 2;
  float uiSpace = 100;
  bool onlyWidth = true;

  void SetResize();
};
