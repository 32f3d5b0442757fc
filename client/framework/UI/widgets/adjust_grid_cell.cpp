/*
 * Cuts the cell width in steps of 10 until a row of colCount cells plus the gaps between them
 * leaves more than uiSpace of the target's width, then writes the size back once.
 */
#include "client/framework/UI/widgets/adjust_grid_cell.h"

#include "client/data/debugb.h"

using engine::Vec2;

void AdjustGridCell::SetResize() {
  auto* g = grid.Get();
  auto* target = defaultTarget.Get();
  if (!g || !target) return;
  Vec2 cell = g->CellSize();
  // Taken before the cuts, since the height is later rebuilt from it; a zero width gives 0 and
  // avoids the division.
  const float q = cell.x != 0 ? cell.y / cell.x : 0;
  const float width = target->GetTransform().Size().x;
  // With width 500, two columns, spacing 10, uiSpace 100 and cells of 210, the leftover is 70,
  // then 90, then 110, so the cells end at 190.
  for (int reductions = 0;;) {
    const float leftover = width - (cell.x * colCount + g->Spacing().x * (colCount - 1));
    if (leftover > uiSpace) break;
    cell.x -= 10;
    // Bounds the loop: after 11 cuts the cell is 110 narrower and is used as it is.
    if (++reductions >= 11) {
      Debugb::Log("ErrorEORR");
      break;
    }
  }
  if (!onlyWidth) cell.y = q * cell.x;
  g->SetCellSize(cell);
}
