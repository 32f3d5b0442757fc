// A layout group arranges again only when something it reads changed. Observed from outside:
// a child moved by hand stays where it was put until the group arranges again.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/engine/caching.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/widgets/layout.h"
#include "tests/platform/engine/input/ui_fixture.h"

using engine::GameObject;
using engine::Vec2;
using namespace engine::widgets;

namespace {

// Handles into the tree that Build makes. After the change is applied the test reads only `first`,
// so a case is free to destroy or move away the other objects.
struct Fixture {
  GameObject* group_obj;
  VerticalLayoutGroup* group;
  GameObject* first;   // moved by hand
  GameObject* second;  // with a layout element
  LayoutElement* element;
  GameObject* label;   // with a text
  GameObject* nested;  // a child that is itself a group, with one child
  VerticalLayoutGroup* nested_group;
};

// One row of the table: `apply` runs once on a settled tree, and `arranges` says whether the outer
// group must place its children again in the next step. `name` becomes part of the test's name, so
// it has to be unique and made of letters, digits or underscores.
struct LayoutChange {
  const char* name;
  std::function<void(Fixture&, uitest::UiFixture&)> apply;
  bool arranges;
};
// gtest finds this by argument lookup when it describes a parameter; without it a failure would
// show the raw bytes of the struct.
void PrintTo(const LayoutChange& c, std::ostream* os) { *os << c.name; }

class LayoutCache : public uitest::UiFixture, public ::testing::WithParamInterface<LayoutChange> {
 protected:
  GameObject* MakeBox(const std::string& name, Vec2 size, GameObject* parent) { return Box(name, {0, 0}, size, parent); }
  // Builds a group with one child for each kind of input it can depend on: a plain element, an
  // element to be edited, a text and a nested group.
  Fixture Build() {
    Fixture f;
    f.group_obj = MakeBox("group", {400, 1200}, nullptr);
    f.group_obj->GetTransform().SetAnchoredPosition({540, 960});
    f.group = f.group_obj->AddComponent<VerticalLayoutGroup>();
    // With both directions controlled, the group takes child sizes from their preferred sizes, so
    // `first` becomes 80 tall and not the 100 of its box. This makes element fields and text
    // content matter to the arrangement.
    f.group->child_control_width = f.group->child_control_height = true;
    f.group->spacing = 10;
    f.first = MakeBox("first", {100, 100}, f.group_obj);
    f.first->AddComponent<LayoutElement>()->preferred_height = 80;
    f.second = MakeBox("second", {100, 100}, f.group_obj);
    f.element = f.second->AddComponent<LayoutElement>();
    f.element->preferred_height = 120;
    f.label = MakeBox("label", {100, 100}, f.group_obj);
    f.label->AddComponent<engine::ui::Text>()->SetText("short");
    f.nested = MakeBox("nested", {100, 100}, f.group_obj);
    f.nested_group = f.nested->AddComponent<VerticalLayoutGroup>();
    // Controlling the height makes the inner child's preferred 40 count for the nested group, and
    // through it for the outer one. That is why changes two levels down can reach the outer group.
    f.nested_group->child_control_height = true;
    MakeBox("inner", {50, 50}, f.nested)->AddComponent<LayoutElement>()->preferred_height = 40;
    return f;
  }
  void TearDown() override {
    // The switch is shared by the whole process and the CachesOff case turns it off. Left off,
    // groups in later tests would arrange every time and their "nothing changed" check would fail.
    engine::SetCachesEnabled(true);
    UiFixture::TearDown();
  }
};

// A marker position that no arrangement of this tree gives to `first`; the test asserts this
// before relying on it.
constexpr Vec2 kNudged{-777, 333};

// Puts `first` at the marker, shows that an idle step leaves it there, then applies the change and
// steps once more. The marker surviving or not tells whether the group arranged.
TEST_P(LayoutCache, ArrangesAgainOnlyAfterAChangeItReads) {
  Fixture f = Build();
  // Arrangements still due from building must be over here, or the next step would overwrite the
  // marker with no change made.
  engine_->Step(3, 0.016);  // settled
  const Vec2 arranged = f.first->GetTransform().AnchoredPosition();
  ASSERT_NE(arranged, kNudged);
  f.first->GetTransform().SetAnchoredPosition(kNudged);
  engine_->Step(1, 0.016);
  // The control for the cases that expect an arrangement: a group that arranged in every step
  // would otherwise pass them all.
  ASSERT_EQ(f.first->GetTransform().AnchoredPosition(), kNudged) << "nothing changed: no arrangement";

  GetParam().apply(f, *this);
  engine_->Step(1, 0.016);
  // No case touches `first` itself, so only an arrangement can take it off the marker. One step is
  // allowed, so a change noticed a frame late fails.
  if (GetParam().arranges)
    EXPECT_NE(f.first->GetTransform().AnchoredPosition(), kNudged);
  else
    EXPECT_EQ(f.first->GetTransform().AnchoredPosition(), kNudged);
}

// The first four cases change positions or a rotation, which the outer group does not read: moving
// the group carries its children along without altering their anchored positions. The others
// change the child list, sizes, pivots, elements, text or group settings. CachesOff alters no
// input; it expects an arrangement because nothing may be skipped any more.
INSTANTIATE_TEST_SUITE_P(
    Changes, LayoutCache,
    ::testing::Values(
        LayoutChange{"GroupMoves", [](Fixture& f, auto&) { f.group_obj->GetTransform().SetAnchoredPosition({10, 20}); }, false},
        LayoutChange{"ChildRotates", [](Fixture& f, auto&) { f.second->GetTransform().SetLocalEuler({0, 0, 45}); }, false},
        LayoutChange{"ChildMovesByHand", [](Fixture& f, auto&) { f.second->GetTransform().SetAnchoredPosition({1, 1}); }, false},
        LayoutChange{"GrandchildMoves", [](Fixture& f, auto&) { f.nested->Child(0)->GetTransform().SetAnchoredPosition({3, 4}); }, false},
        LayoutChange{"ChildAdded", [](Fixture& f, uitest::UiFixture&) { GameObject::Create("added", f.group_obj); }, true},
        LayoutChange{"ChildDestroyed", [](Fixture& f, auto&) { GameObject::Destroy(f.second); }, true},
        LayoutChange{"ChildDeactivated", [](Fixture& f, auto&) { f.second->SetActive(false); }, true},
        LayoutChange{"ChildReordered", [](Fixture& f, auto&) { f.label->SetAsFirstSibling(); }, true},
        LayoutChange{"ChildMovedAway", [](Fixture& f, auto&) { f.second->SetParent(nullptr); }, true},
        LayoutChange{"ChildResized", [](Fixture& f, auto&) { f.second->GetTransform().SetSizeDelta({10, 10}); }, true},
        LayoutChange{"ChildPivot", [](Fixture& f, auto&) { f.second->GetTransform().SetPivot({0, 0}); }, true},
        LayoutChange{"ElementField", [](Fixture& f, auto&) { f.element->preferred_height = 300; }, true},
        LayoutChange{"ElementIgnoresLayout", [](Fixture& f, auto&) { f.element->ignore_layout = true; }, true},
        LayoutChange{"ElementDisabled", [](Fixture& f, auto&) { f.element->SetEnabled(false); }, true},
        LayoutChange{"ElementAdded", [](Fixture& f, auto&) { f.label->AddComponent<LayoutElement>(); }, true},
        LayoutChange{"TextChanged", [](Fixture& f, auto&) { f.label->GetComponent<engine::ui::Text>()->SetText("a longer line"); }, true},
        LayoutChange{"GroupSetting", [](Fixture& f, auto&) { f.group->spacing = 25; }, true},
        LayoutChange{"GroupResized", [](Fixture& f, auto&) { f.group_obj->GetTransform().SetSizeDelta({500, 1000}); }, true},
        LayoutChange{"NestedGroupSetting", [](Fixture& f, auto&) { f.nested_group->padding.top = 30; }, true},
        LayoutChange{"GrandchildAdded", [](Fixture& f, auto&) { GameObject::Create("deep", f.nested); }, true},
        LayoutChange{"CachesOff", [](Fixture&, auto&) { engine::SetCachesEnabled(false); }, true}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
