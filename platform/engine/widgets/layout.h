#pragma once
// Layout groups place their active children inside their rect after padding; a child with a
// LayoutElement that ignores layout is left alone. Groups recompute in LateUpdate, parents
// before children (creation order), when something they read changed since their last
// arrangement: their own size or settings, a child added, removed, reordered, activated or
// deactivated, a child's size, pivot or layout components (their fields included), a child's
// text. Moving a child by hand does not count. SetLayoutNow() arranges at once.
//
// Horizontal/vertical groups lay children in a row / column with spacing. With "control
// child size" on an axis, the group sets the children's sizes from their min, preferred and
// flexible sizes (LayoutElement, a nested group's own needs, or a Text's preferred size);
// otherwise children keep their sizes. "Force expand" treats every child as flexible.
// Children are anchored to the group's top-left corner.
//
// Grid groups place fixed-size cells from a start corner along a start axis, with a
// flexible column count or a fixed number of columns or rows.
#include <cstdint>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace engine {
class ComponentRegistry;
class GameObject;
}

namespace engine::widgets {

// Child alignment inside the group's rect, in reading order.
enum class Alignment { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutElement : public Component {
 public:
  const char* TypeName() const override { return "LayoutElement"; }
  // A value below 0 means "not set".
  float min_width = -1, min_height = -1;
  float preferred_width = -1, preferred_height = -1;
  float flexible_width = -1, flexible_height = -1;
  bool ignore_layout = false;

  static void RegisterType(ComponentRegistry& registry);
};

// What a child asks for along one axis.
struct LayoutSizes {
  float min = 0, preferred = 0, flexible = 0;
};
// The sizes a child asks for along `axis` (0 x, 1 y).
LayoutSizes ChildLayoutSizes(GameObject* child, int axis);

class LayoutGroup : public Component {
 public:
  Padding padding;
  Alignment child_alignment = Alignment::UpperLeft;

  void SetLayoutNow();
  // This group's own needs along an axis (used when it is the child of another group).
  virtual LayoutSizes OwnSizes(int axis) = 0;
  // The group's settings as numbers, for the change check (every field Arrange reads).
  virtual void AppendSettings(std::vector<float>& out) const;

 protected:
  void LateUpdate() override;
  virtual void Arrange() = 0;
  std::vector<GameObject*> LayoutChildren() const;
  // Puts a child at (x, y) from the group's top-left inner corner (y down) with a size.
  void Place(GameObject* child, float x, float y, float w, float h) const;
  float AlignFactor(int axis) const;  // 0 start, 0.5 centre, 1 end

 private:
  // What the last arrangement read that no dirty flag reports: the group's size and
  // settings and the fields of its children's layout elements and nested groups.
  void BuildKey(std::vector<float>& out) const;
  bool NeedsArrange();

  uint64_t arranged_version_ = 0;
  bool arranged_ = false;
  std::vector<float> key_, scratch_;
  std::vector<Weak<Component>> sources_;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  bool child_control_width = false, child_control_height = false;
  bool child_force_expand_width = false, child_force_expand_height = false;
  bool reverse_arrangement = false;

  LayoutSizes OwnSizes(int axis) override;
  void AppendSettings(std::vector<float>& out) const override;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(int main_axis) : main_axis_(main_axis) {}
  void Arrange() override;

 private:
  int main_axis_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(0) {}
  const char* TypeName() const override { return "HorizontalLayoutGroup"; }
  static void RegisterType(ComponentRegistry& registry);
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(1) {}
  const char* TypeName() const override { return "VerticalLayoutGroup"; }
  static void RegisterType(ComponentRegistry& registry);
};

class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class Axis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
  const char* TypeName() const override { return "GridLayoutGroup"; }

  Vec2 cell_size{100, 100};
  Vec2 spacing{0, 0};
  Corner start_corner = Corner::UpperLeft;
  Axis start_axis = Axis::Horizontal;
  Constraint constraint = Constraint::Flexible;
  int constraint_count = 2;

  Vec2 CellSize() const { return cell_size; }
  void SetCellSize(Vec2 s) { cell_size = s; }
  Vec2 Spacing() const { return spacing; }

  LayoutSizes OwnSizes(int axis) override;
  void AppendSettings(std::vector<float>& out) const override;
  // Columns and rows the current children take.
  void CellCounts(int& columns, int& rows) const;

  static void RegisterType(ComponentRegistry& registry);

 protected:
  void Arrange() override;
};

}  // namespace engine::widgets
