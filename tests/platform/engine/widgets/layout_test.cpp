/*
 * Checks where layout groups put their children and how large they make them, with expected values
 * written out as sums of padding, spacing and sizes. Each test builds a parent with boxes, sets
 * the group's fields and calls SetLayoutNow, so no frame has to pass. A changed field shows in the
 * children only after another such call. Positions are compared as child centres measured from the
 * parent's bottom-left corner, with y growing upwards.
 */
#include <gtest/gtest.h>

#include "platform/engine/widgets/layout.h"
#include "tests/platform/engine/input/ui_fixture.h"

using engine::GameObject;
using engine::Vec2;
using namespace engine::widgets;

namespace {

class LayoutTest : public uitest::UiFixture {
 protected:
  // Centre of a child in its parent's space, from the parent's bottom-left corner.
  static Vec2 CentreInParent(GameObject* child) {
    const engine::Transform& t = child->GetTransform();
    Vec2 size = child->Parent()->GetTransform().Size();
    engine::Rect r = t.LocalRect();
    engine::Vec3 p = t.LocalPosition();
    // The rect's offset and half its size lead from the child's pivot to its centre, whatever the
    // pivot is. Adding half the parent's size moves the origin from the parent's middle to its
    // corner, which holds only for parents with a centred pivot.
    return {p.x + r.x + r.w / 2 + size.x * 0.5f, p.y + r.y + r.h / 2 + size.y * 0.5f};
  }
};

TEST_F(LayoutTest, HorizontalRowWithPaddingSpacingAndAlignment) {
  GameObject* row = Box("row", {540, 960}, {1000, 200});
  auto* g = row->AddComponent<HorizontalLayoutGroup>();
  g->padding = {10, 10, 20, 20};
  g->spacing = 5;
  GameObject* a = Box("a", {0, 0}, {100, 50}, row);
  GameObject* b = Box("b", {0, 0}, {200, 80}, row);
  // Being last, this box could not disturb the upper-left checks; the centred ones would catch it,
  // since counting it would raise the used width from 305 to 610.
  Box("hidden", {0, 0}, {300, 80}, row)->SetActive(false);
  g->SetLayoutNow();
  EXPECT_NEAR(CentreInParent(a).x, 10 + 50, 0.01);
  EXPECT_NEAR(CentreInParent(b).x, 10 + 100 + 5 + 100, 0.01);
  EXPECT_NEAR(CentreInParent(a).y, 200 - 20 - 25, 0.01);  // upper left by default

  g->child_alignment = Alignment::MiddleCenter;
  g->SetLayoutNow();
  const float used = 100 + 5 + 200;
  // 980 is the width inside the padding: 10 + (980 - 305) / 2 + 50 = 397.5.
  EXPECT_NEAR(CentreInParent(a).x, 10 + (980 - used) / 2 + 50, 0.01);
  EXPECT_NEAR(CentreInParent(b).y, 100, 0.01);
}

TEST_F(LayoutTest, VerticalGroupSharesSpaceByFlexibleSizes) {
  GameObject* col = Box("col", {540, 960}, {400, 1000});
  auto* g = col->AddComponent<VerticalLayoutGroup>();
  g->child_control_height = g->child_control_width = true;
  GameObject* head = Box("head", {0, 0}, {10, 10}, col);
  auto* he = head->AddComponent<LayoutElement>();
  he->preferred_height = 100;
  GameObject* body = Box("body", {0, 0}, {10, 10}, col);
  auto* be = body->AddComponent<LayoutElement>();
  be->preferred_height = 100;
  // The preferred heights use 200 of 1000. The remaining 800 goes to the only child with a
  // flexible height, giving 100 + 800 = 900.
  be->flexible_height = 1;
  g->SetLayoutNow();
  EXPECT_NEAR(head->GetTransform().Size().y, 100, 0.01);
  EXPECT_NEAR(body->GetTransform().Size().y, 900, 0.01);  // takes what is left
  EXPECT_NEAR(body->GetTransform().Size().x, 0, 0.01);    // preferred width 0: not stretched
  EXPECT_NEAR(CentreInParent(body).y, 1000 - 100 - 450, 0.01);
}

TEST_F(LayoutTest, GridFillsFromItsStartCornerAlongItsStartAxis) {
  GameObject* grid_go = Box("grid", {540, 960}, {700, 700});
  auto* grid = grid_go->AddComponent<GridLayoutGroup>();
  grid->cell_size = {200, 100};
  grid->spacing = {10, 20};
  grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraint_count = 3;
  std::vector<GameObject*> cells;
  for (int i = 0; i < 5; ++i) cells.push_back(Box("c" + std::to_string(i), {0, 0}, {1, 1}, grid_go));
  grid->SetLayoutNow();
  // With three columns, cell 4 is in column 4 % 3 = 1 and row 4 / 3 = 1, so it starts one cell
  // plus one gap from the left (210) and from the top (120).
  EXPECT_NEAR(CentreInParent(cells[4]).x, 210 + 100, 0.01);  // second row, second column
  EXPECT_NEAR(CentreInParent(cells[4]).y, 700 - 120 - 50, 0.01);
  EXPECT_EQ(cells[4]->GetTransform().Size(), Vec2(200, 100));

  // The corner reverses the order of filling but does not push the block against that side: the
  // columns still start at 0, 210 and 420, so the rightmost ends at 620 of 700.
  grid->start_corner = GridLayoutGroup::Corner::LowerRight;
  grid->start_axis = GridLayoutGroup::Axis::Vertical;
  grid->SetLayoutNow();
  // Column-wise from the bottom right: cell 0 bottom-right, cell 1 above it.
  EXPECT_NEAR(CentreInParent(cells[0]).x, 420 + 100, 0.01);
  // Five cells in three columns need two rows, so cells 0 and 1 share the rightmost column.
  EXPECT_NEAR(CentreInParent(cells[1]).x, 420 + 100, 0.01);
  EXPECT_GT(CentreInParent(cells[1]).y, CentreInParent(cells[0]).y);
  int cols = 0, rows = 0;
  grid->CellCounts(cols, rows);
  EXPECT_EQ(cols, 3);
  EXPECT_EQ(rows, 2);
  // Axis 1 is the vertical one: two rows of 100 and one gap of 20.
  EXPECT_FLOAT_EQ(grid->OwnSizes(1).preferred, 220);
}

}  // namespace
