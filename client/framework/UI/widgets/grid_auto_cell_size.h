#pragma once
// Fits a grid's cells to its parent's size: the cells keep their aspect, sized for a
// minimum of columns per row and a maximum of rows.
#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/engine/widgets/layout.h"
#include "platform/rx/reactive_property.h"

class GridAutoCellSize : public engine::Component {
 public:
  const char* TypeName() const override { return "GridAutoCellSize"; }
  float originWidth = 0, originHeight = 0;
  engine::Weak<engine::GameObject> parent;  // default: the own object
  engine::widgets::GridLayoutGroup* grid = nullptr;
  bool autoWidth = false, autoHeight = false;
  int minColsInRow = 1, maxRow = 1;
  float originGridCellSizeX = 0, originGridCellSizeY = 0;
  rx::ReactiveProperty<engine::Vec2> AfterGrid{engine::Vec2{0, 0}};

  void SetDynamicGrid();

 protected:
  void Awake() override;
};
