/*
 * Arranges a group's children inside its rect and works out the sizes the group itself would ask
 * for. LateUpdate calls NeedsArrange, which compares a stored layout version and a flat list of
 * numbers with the current ones; if they differ, SetLayoutNow runs the subclass's Arrange and
 * records both again. Sizes are gathered upwards: ChildLayoutSizes calls OwnSizes on a nested
 * group, which measures its own children in turn. Positions are computed from the top-left corner
 * with y growing downwards, and Place converts them to anchored positions.
 */
#include "platform/engine/widgets/layout.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/caching.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/text.h"

namespace engine::widgets {

namespace {
float Axis(Vec2 v, int a) { return a == 0 ? v.x : v.y; }
}  // namespace

LayoutSizes ChildLayoutSizes(GameObject* child, int axis) {
  LayoutSizes s;
  // Sources in rising priority: text, nested group, layout element.
  for (auto* t : child->GetComponents<ui::Text>()) {
    if (!t->IsActiveAndEnabled()) continue;
    // Text raises only the preferred size, so a child with nothing else has a minimum of 0 and can
    // be squeezed away entirely.
    float pref = axis == 0 ? t->PreferredWidth() : t->PreferredHeight();
    s.preferred = std::max(s.preferred, pref);
  }
  for (auto* g : child->GetComponents<LayoutGroup>()) {
    if (!g->IsActiveAndEnabled()) continue;
    LayoutSizes gs = g->OwnSizes(axis);
    s.min = std::max(s.min, gs.min);
    s.preferred = std::max(s.preferred, gs.preferred);
    s.flexible = std::max(s.flexible, gs.flexible);
  }
  for (auto* e : child->GetComponents<LayoutElement>()) {
    if (!e->IsActiveAndEnabled()) continue;
    float mn = axis == 0 ? e->min_width : e->min_height;
    float pr = axis == 0 ? e->preferred_width : e->preferred_height;
    float fl = axis == 0 ? e->flexible_width : e->flexible_height;
    // A set value replaces what text and nested groups gave, even when it is smaller, and 0 counts
    // as set. With several enabled elements, the last one that sets a field wins.
    if (mn >= 0) s.min = mn;
    if (pr >= 0) s.preferred = pr;
    if (fl >= 0) s.flexible = fl;
  }
  // Callers interpolate and clamp between the two sizes, so preferred must never be below min. A
  // min of 80 with a preferred of 50 becomes 80 and 80.
  s.preferred = std::max(s.preferred, s.min);
  return s;
}

std::vector<GameObject*> LayoutGroup::LayoutChildren() const {
  std::vector<GameObject*> out;
  for (GameObject* c : Owner()->Children()) {
    if (!c->ActiveSelf() || c->IsDestroying()) continue;
    bool ignore = false;
    // One enabled element with the flag set is enough to take the child out; a disabled element
    // has no say.
    for (auto* e : c->GetComponents<LayoutElement>()) ignore |= e->Enabled() && e->ignore_layout;
    if (!ignore) out.push_back(c);
  }
  return out;
}

void LayoutGroup::SetLayoutNow() {
  // An early return leaves the recorded state as it was, so NeedsArrange still sees the old
  // version and key on its next call.
  if (!Owner() || !Owner()->ActiveInHierarchy()) return;
  Arrange();
  // Placing the children bumped the version; what counts is what changes after this point.
  arranged_version_ = Owner()->LayoutVersion();
  arranged_ = true;
  sources_.clear();
  for (GameObject* c : LayoutChildren())
    for (size_t i = 0; i < c->ComponentCount(); ++i) {
      Component* comp = c->ComponentAt(i);
      // Only these two kinds go into the key. A change in any other component can reach
      // NeedsArrange through the layout version alone.
      if (dynamic_cast<LayoutElement*>(comp) || dynamic_cast<LayoutGroup*>(comp)) sources_.emplace_back(comp);
    }
  // Elements that ignore layout leave the child list, so they are read as well.
  for (GameObject* c : Owner()->Children())
    for (auto* e : c->GetComponents<LayoutElement>())
      if (e->ignore_layout) sources_.emplace_back(e);
  BuildKey(key_);
}

void LayoutGroup::AppendSettings(std::vector<float>& out) const {
  out.insert(out.end(), {padding.left, padding.right, padding.top, padding.bottom, static_cast<float>(child_alignment)});
}

// Flattens the group's inputs into numbers in a fixed order, so that two snapshots can be compared
// element by element. A field that Arrange reads but that is missing here or in AppendSettings
// would not trigger a new arrangement by itself.
void LayoutGroup::BuildKey(std::vector<float>& out) const {
  out.clear();
  const Vec2 size = Owner()->GetTransform().Size();
  out.push_back(size.x);
  out.push_back(size.y);
  AppendSettings(out);
  for (const auto& w : sources_) {
    Component* c = w.Get();
    if (!c) {
      out.push_back(-2);  // gone (its removal also bumped the version)
      continue;
    }
    out.push_back(c->Enabled() ? 1 : 0);
    if (auto* e = dynamic_cast<LayoutElement*>(c))
      out.insert(out.end(), {e->min_width, e->min_height, e->preferred_width, e->preferred_height, e->flexible_width,
                             e->flexible_height, e->ignore_layout ? 1.f : 0.f});
    else if (auto* g = dynamic_cast<LayoutGroup*>(c))
      g->AppendSettings(out);
  }
}

bool LayoutGroup::NeedsArrange() {
  // The cheap tests come first; the key is only rebuilt when the version still matches.
  if (!CachesEnabled() || !arranged_ || arranged_version_ != Owner()->LayoutVersion()) return true;
  BuildKey(scratch_);
  return scratch_ != key_;
}

void LayoutGroup::LateUpdate() {
  if (NeedsArrange()) SetLayoutNow();
}

float LayoutGroup::AlignFactor(int axis) const {
  // Relies on the enum listing three columns per row in reading order. MiddleRight is 5, giving
  // column 2 and row 1, so the factors are 1 across and 0.5 down.
  int a = static_cast<int>(child_alignment);
  int col = a % 3, row = a / 3;
  return (axis == 0 ? col : row) * 0.5f;
}

void LayoutGroup::Place(GameObject* child, float x, float y, float w, float h) const {
  Transform& t = child->GetTransform();
  t.SetAnchors({0, 1}, {0, 1});
  t.SetSizeDelta({w, h});
  Vec2 pivot = t.Pivot();
  // The anchored position locates the pivot, with y up, hence the negation. For y 10, height 40
  // and pivot.y 0.5 the result is -(10 + 20) = -30.
  t.SetAnchoredPosition({x + pivot.x * w, -(y + (1 - pivot.y) * h)});
}

LayoutSizes HorizontalOrVerticalLayoutGroup::OwnSizes(int axis) {
  auto children = LayoutChildren();
  const bool main = axis == main_axis_;
  const bool control = axis == 0 ? child_control_width : child_control_height;
  const float pad = axis == 0 ? padding.left + padding.right : padding.top + padding.bottom;
  LayoutSizes out{pad, pad, 0};
  for (GameObject* c : children) {
    LayoutSizes s = ChildLayoutSizes(c, axis);
    float size = Axis(c->GetTransform().Size(), axis);
    // Without control the group will not resize the child, so its current size serves as both
    // minimum and preferred size.
    float mn = control ? s.min : size, pr = control ? s.preferred : size;
    if (main) {
      out.min += mn;
      out.preferred += pr;
      out.flexible += s.flexible;
    } else {
      // Across the main axis the children overlap in extent, so the largest one decides instead of
      // the sum.
      out.min = std::max(out.min, mn + pad);
      out.preferred = std::max(out.preferred, pr + pad);
      out.flexible = std::max(out.flexible, s.flexible);
    }
  }
  // The size test also keeps the unsigned size() - 1 from wrapping round when there are no
  // children.
  if (main && children.size() > 1) {
    out.min += spacing * (children.size() - 1);
    out.preferred += spacing * (children.size() - 1);
  }
  return out;
}

void HorizontalOrVerticalLayoutGroup::AppendSettings(std::vector<float>& out) const {
  LayoutGroup::AppendSettings(out);
  out.insert(out.end(), {spacing, child_control_width ? 1.f : 0.f, child_control_height ? 1.f : 0.f,
                         child_force_expand_width ? 1.f : 0.f, child_force_expand_height ? 1.f : 0.f,
                         reverse_arrangement ? 1.f : 0.f});
}

void HorizontalOrVerticalLayoutGroup::Arrange() {
  auto children = LayoutChildren();
  if (reverse_arrangement) std::reverse(children.begin(), children.end());
  const size_t n = children.size();
  const Vec2 size = Owner()->GetTransform().Size();
  std::vector<float> pos[2] = {std::vector<float>(n), std::vector<float>(n)};
  std::vector<float> sizes[2] = {std::vector<float>(n), std::vector<float>(n)};
  for (int axis = 0; axis < 2; ++axis) {
    const bool control = axis == 0 ? child_control_width : child_control_height;
    const bool expand = axis == 0 ? child_force_expand_width : child_force_expand_height;
    const float pad_start = axis == 0 ? padding.left : padding.top;
    const float pad_total = axis == 0 ? padding.left + padding.right : padding.top + padding.bottom;
    const float inner = Axis(size, axis) - pad_total;
    // Alignment factor measured from the top-left corner (rows count downwards).
    const float align = AlignFactor(axis);
    if (axis == main_axis_) {
      float total_min = 0, total_pref = 0, total_flex = 0;
      std::vector<LayoutSizes> need(n);
      for (size_t i = 0; i < n; ++i) {
        LayoutSizes s = ChildLayoutSizes(children[i], axis);
        // Equal min and preferred sizes pin an uncontrolled child; any flexible share then widens
        // its slot, not the child.
        if (!control) s.min = s.preferred = Axis(children[i]->GetTransform().Size(), axis);
        if (expand) s.flexible = std::max(s.flexible, 1.f);
        need[i] = s;
        total_min += s.min;
        total_pref += s.preferred;
        total_flex += s.flexible;
      }
      const float gaps = n > 1 ? spacing * (n - 1) : 0;
      const float avail = inner - gaps;
      float used = 0;
      for (size_t i = 0; i < n; ++i) {
        float sz;
        // A controlled child shrinks from preferred towards min in step with the others, or grows
        // by its flexible share. Two children with min 50 and preferred 100 in 150 units get the
        // factor (150 - 100) / (200 - 100) = 0.5, so 75 each. Below the total minimum the factor
        // clamps to 0 and the run overflows.
        if (!control) sz = need[i].preferred;
        else if (avail < total_pref)
          sz = total_pref > total_min
                   ? need[i].min + (need[i].preferred - need[i].min) *
                                       std::clamp((avail - total_min) / (total_pref - total_min), 0.f, 1.f)
                   : need[i].min;
        else
          sz = need[i].preferred + (total_flex > 0 ? (avail - total_pref) * need[i].flexible / total_flex : 0);
        sizes[axis][i] = sz;
        used += sz;
      }
      const float extra = avail - used;
      // Children that keep their size but are told to expand get equal slots; otherwise the
      // run is aligned inside the rect.
      const bool slots = !control && expand && total_flex > 0 && extra > 0;
      // An overflowing run starts at the leading padding whatever the alignment, so the excess
      // goes past the far edge.
      float cursor = pad_start + ((slots || extra <= 0) ? 0 : extra * align);
      for (size_t i = 0; i < n; ++i) {
        // With 60 units left over and two children of flexible 1, each slot is 30 longer than its
        // child, and the alignment factor places the child within that slot.
        float slot = sizes[axis][i] + (slots ? extra * need[i].flexible / total_flex : 0);
        pos[axis][i] = cursor + (slot - sizes[axis][i]) * align;
        cursor += slot + spacing;
      }
    } else {
      for (size_t i = 0; i < n; ++i) {
        LayoutSizes s = ChildLayoutSizes(children[i], axis);
        float sz = Axis(children[i]->GetTransform().Size(), axis);
        // A child that expands fills the inner size but never drops below its minimum; otherwise
        // the inner size is limited to its min and preferred range. The clamp depends on
        // ChildLayoutSizes keeping min no greater than preferred.
        if (control) sz = (expand || s.flexible > 0) ? std::max(inner, s.min) : std::clamp(inner, s.min, s.preferred);
        sizes[axis][i] = sz;
        pos[axis][i] = pad_start + (inner - sz) * align;
      }
    }
  }
  // Placing waits until both axes are solved, because Place writes width and height together and
  // the loops above still read the children's current sizes.
  for (size_t i = 0; i < n; ++i) Place(children[i], pos[0][i], pos[1][i], sizes[0][i], sizes[1][i]);
}

void GridLayoutGroup::CellCounts(int& cols, int& rows) const {
  const int n = static_cast<int>(LayoutChildren().size());
  const Vec2 size = Owner()->GetTransform().Size();
  if (constraint == Constraint::FixedColumnCount) {
    // At least one column, since the count is a divisor. Rows round up: 7 children in 3 columns
    // give (7 + 2) / 3 = 3.
    cols = std::max(1, constraint_count);
    rows = n > 0 ? (n + cols - 1) / cols : 0;
  } else if (constraint == Constraint::FixedRowCount) {
    rows = std::max(1, constraint_count);
    cols = n > 0 ? (n + rows - 1) / rows : 0;
  } else if (start_axis == Axis::Horizontal) {
    float w = size.x - padding.left - padding.right;
    // One spacing is added because the last column has none after it: width 320 with cells of 100
    // and spacing 10 gives 330 / 110 = 3. The small constant keeps rounding error from losing a
    // column that fits exactly.
    cols = cell_size.x + spacing.x > 0 ? std::max(1, static_cast<int>(std::floor((w + spacing.x + 0.001f) / (cell_size.x + spacing.x)))) : 1;
    // Columns beyond the number of children would widen the block that Arrange aligns, so they are
    // cut off.
    cols = std::min(cols, std::max(1, n));
    rows = n > 0 ? (n + cols - 1) / cols : 0;
  } else {
    float h = size.y - padding.top - padding.bottom;
    rows = cell_size.y + spacing.y > 0 ? std::max(1, static_cast<int>(std::floor((h + spacing.y + 0.001f) / (cell_size.y + spacing.y)))) : 1;
    rows = std::min(rows, std::max(1, n));
    cols = n > 0 ? (n + rows - 1) / rows : 0;
  }
}

LayoutSizes GridLayoutGroup::OwnSizes(int axis) {
  int cols = 0, rows = 0;
  CellCounts(cols, rows);
  float s;
  // An empty grid may have 0 columns or rows; the max stops the spacing term from going negative.
  if (axis == 0) s = padding.left + padding.right + cols * cell_size.x + std::max(0, cols - 1) * spacing.x;
  else s = padding.top + padding.bottom + rows * cell_size.y + std::max(0, rows - 1) * spacing.y;
  return {s, s, 0};
}

void GridLayoutGroup::AppendSettings(std::vector<float>& out) const {
  LayoutGroup::AppendSettings(out);
  out.insert(out.end(), {cell_size.x, cell_size.y, spacing.x, spacing.y, static_cast<float>(start_corner),
                         static_cast<float>(start_axis), static_cast<float>(constraint),
                         static_cast<float>(constraint_count)});
}

void GridLayoutGroup::Arrange() {
  auto children = LayoutChildren();
  const int n = static_cast<int>(children.size());
  if (n == 0) return;
  int cols = 0, rows = 0;
  CellCounts(cols, rows);
  const int per_main = start_axis == Axis::Horizontal ? cols : rows;
  const int corner = static_cast<int>(start_corner);
  // Relies on the Corner order: odd values are on the right, values from 2 up are at the bottom.
  // LowerRight is 3, so both hold.
  const bool from_right = corner % 2 == 1, from_bottom = corner / 2 == 1;
  const Vec2 size = Owner()->GetTransform().Size();
  // At least one child exists here, so both counts are 1 or more and neither the gaps nor per_main
  // can go wrong.
  const float need_w = cols * cell_size.x + (cols - 1) * spacing.x;
  const float need_h = rows * cell_size.y + (rows - 1) * spacing.y;
  const float start_x = padding.left + (size.x - padding.left - padding.right - need_w) * AlignFactor(0);
  const float start_y = padding.top + (size.y - padding.top - padding.bottom - need_h) * AlignFactor(1);
  for (int i = 0; i < n; ++i) {
    int x, y;
    if (start_axis == Axis::Horizontal) x = i % per_main, y = i / per_main;
    else x = i / per_main, y = i % per_main;
    // Mirroring the index keeps the fill order but starts from the opposite side: in 3 columns,
    // index 0 becomes 2.
    if (from_right) x = cols - 1 - x;
    if (from_bottom) y = rows - 1 - y;
    Place(children[i], start_x + x * (cell_size.x + spacing.x), start_y + y * (cell_size.y + spacing.y), cell_size.x,
          cell_size.y);
  }
}

}  // namespace engine::widgets
