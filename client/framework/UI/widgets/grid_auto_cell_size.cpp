/*
 * Samples the parent's size at short intervals and refits the grid's cells when the watched value
 * reports. The available space is the smaller of the current and the starting size, less padding
 * and gaps, so a parent that grows past its starting size does not enlarge the cells further.
 */
#include "client/framework/UI/widgets/grid_auto_cell_size.h"

#include <algorithm>

#include "platform/rx/timers.h"
#include "platform/rx/watch.h"

using engine::Vec2;
using engine::Weak;

void GridAutoCellSize::Awake() {
  // Has to come first, since the starting sizes and the sampling below read from parent.
  if (!parent) parent = Owner();
  grid = Owner()->GetComponent<engine::widgets::GridLayoutGroup>();
  if (grid) {
    originGridCellSizeX = grid->CellSize().x;
    originGridCellSizeY = grid->CellSize().y;
  }
  if (auto* p = parent.Get()) {
    originWidth = p->GetTransform().Size().x;
    originHeight = p->GetTransform().Size().y;
  }
  Weak<GridAutoCellSize> self(this);
  rx::Interval(0.1, this).Subscribe([self](const int64_t&) {
    if (auto* p = self->parent.Get()) self->AfterGrid.SetValue(p->GetTransform().SizeDelta());
  });
  rx::Watch(this, [self] { return self->AfterGrid.Value(); }).Subscribe([self](const Vec2&) {
    if (self->parent.Alive()) self->SetDynamicGrid();
  });
}

void GridAutoCellSize::SetDynamicGrid() {
  auto* p = parent.Get();
  if (!p || !grid) return;
  const Vec2 size = p->GetTransform().Size();
  const auto& pad = grid->padding;
  const Vec2 sp = grid->Spacing();
  const float C = static_cast<float>(minColsInRow), R = static_cast<float>(maxRow);
  const float X = originGridCellSizeX, Y = originGridCellSizeY;
  // With a starting width of 640, a current width of 800, padding 10 on both sides, spacing 10 and
  // 3 columns, this is min(760, 600) = 600, so each cell is 200 wide.
  const float W = std::min(size.x - (pad.left + pad.right) - sp.x * (C - 1),
                           originWidth - (sp.x * (C - 1) + pad.left + pad.right));
  const float H = std::min(size.y - (pad.top + pad.bottom) - sp.y * (R - 1),
                           originHeight - (sp.y * (R - 1) + pad.top + pad.bottom));
  Vec2 cell{X, Y};
  if (autoWidth && autoHeight) {
    cell = {W / C, H / R};
  } else if (autoWidth) {
    cell.x = W / C;
    // Keeps the recorded aspect: a 100 by 50 cell widened to 200 becomes 100 high. A recorded
    // width of 0 has no aspect, so the recorded height stays.
    cell.y = X != 0 ? cell.x * Y / X : Y;
  } else if (autoHeight) {
    cell.y = H / R;
    cell.x = Y != 0 ? cell.y * X / Y : X;
  }
  grid->SetCellSize(cell);
  AfterGrid.SetValue(cell);
}
