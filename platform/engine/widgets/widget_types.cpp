// Template registrations of the interactive widgets and layouts: property names, binds and
// copiers (for duplicates of live objects).
#include "platform/engine/templates/component_registry.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/widgets/button.h"
#include "platform/engine/widgets/input_field.h"
#include "platform/engine/widgets/layout.h"
#include "platform/engine/widgets/scroll_rect.h"
#include "platform/engine/widgets/slider.h"
#include "platform/engine/widgets/toggle.h"

namespace engine::widgets {

namespace {

// Handles the properties that Button, Toggle, Slider and InputField share, so their readers call
// it first. The locals start without a value, so they may be used only behind a read that returned
// true.
void ReadSelectable(Selectable& s, const PropertyReader& p) {
  bool b;
  if (p.Read("interactable", b)) s.SetInteractable(b);
  int t;
  // The number is cast to the enum unchecked, so the order of the names must match the
  // enumerators' values; a new transition needs its name in the same place.
  if (p.ReadEnum("transition", t, {"None", "ColorTint"})) s.SetTransition(static_cast<Selectable::Transition>(t));
  p.Read("normalColor", s.Colors().normal);
  p.Read("pressedColor", s.Colors().pressed);
  p.Read("disabledColor", s.Colors().disabled);
}

// Carries over what ReadSelectable can set, with the colours as one block. The target graphic is
// left out: a pointer copied from a would still refer to the graphic a uses.
void CopySelectable(const Selectable& a, Selectable& b) {
  b.SetInteractable(a.Interactable());
  b.SetTransition(a.GetTransition());
  b.Colors() = a.Colors();
}

// Replaces all four sides together or leaves pad as it was. The values go in by position, so v
// follows the member order of Padding.
void ReadPaddingInto(const PropertyReader& p, Padding& pad) {
  float v[4];
  if (p.ReadPadding("padding", v)) pad = {v[0], v[1], v[2], v[3]};
}

// Runs row by row, so a position is row * 3 + column: MiddleRight is 1 * 3 + 2 = 5. The number is
// cast to Alignment, so both must keep this order.
const std::vector<std::string_view> kAlignments = {"UpperLeft",   "UpperCenter",  "UpperRight", "MiddleLeft", "MiddleCenter",
                                                   "MiddleRight", "LowerLeft",    "LowerCenter", "LowerRight"};

// Works for group types that have these field names. The values are stored directly with no range
// check, so a negative spacing is kept as given.
template <class G>
void ReadLinearGroup(G& g, const PropertyReader& p) {
  ReadPaddingInto(p, g.padding);
  int a;
  if (p.ReadEnum("childAlignment", a, kAlignments)) g.child_alignment = static_cast<Alignment>(a);
  p.Read("spacing", g.spacing);
  p.Read("childControlWidth", g.child_control_width);
  p.Read("childControlHeight", g.child_control_height);
  p.Read("childForceExpandWidth", g.child_force_expand_width);
  p.Read("childForceExpandHeight", g.child_force_expand_height);
  p.Read("reverseArrangement", g.reverse_arrangement);
}

// Must list the same fields as ReadLinearGroup. One that is read but missing here would leave a
// duplicate with the value its constructor gave it.
template <class G>
void CopyLinearGroup(const G& a, G& b) {
  b.padding = a.padding;
  b.child_alignment = a.child_alignment;
  b.spacing = a.spacing;
  b.child_control_width = a.child_control_width;
  b.child_control_height = a.child_control_height;
  b.child_force_expand_width = a.child_force_expand_width;
  b.child_force_expand_height = a.child_force_expand_height;
  b.reverse_arrangement = a.reverse_arrangement;
}

}  // namespace

// Registration is a member function, so the lambdas inside it may reach non-public members; the
// same holds for the widgets below. Button adds no plain values of its own to the shared ones.
void Button::RegisterType(ComponentRegistry& r) {
  r.Register<Button>("Button", [](Button& b, const PropertyReader& p) { ReadSelectable(b, p); })
      .Bind("targetGraphic", &Button::target_graphic_, ".")
      .Copy([](const Button& a, Button& b) { CopySelectable(a, b); });
}

// The copier carries over the shared values and the on state, not the bound graphic, checkmark or
// group pointers.
void Toggle::RegisterType(ComponentRegistry& r) {
  r.Register<Toggle>("Toggle",
                     [](Toggle& t, const PropertyReader& p) {
                       ReadSelectable(t, p);
                       p.Read("isOn", t.is_on_);
                     })
      .Bind("targetGraphic", &Toggle::target_graphic_, ".")
      .Bind("graphic", &Toggle::checkmark_, "Checkmark")
      .BindExplicit("group", &Toggle::group_)
      .Copy([](const Toggle& a, Toggle& b) {
        CopySelectable(a, b);
        b.is_on_ = a.is_on_;
      });
}

// A group has no selectable state, so its one flag is all that is read and copied. Toggles refer
// to it through the group pointer bound above.
void ToggleGroup::RegisterType(ComponentRegistry& r) {
  r.Register<ToggleGroup>("ToggleGroup", [](ToggleGroup& g, const PropertyReader& p) { p.Read("allowSwitchOff", g.allow_switch_off_); })
      .Copy([](const ToggleGroup& a, ToggleGroup& b) { b.allow_switch_off_ = a.allow_switch_off_; });
}

void Slider::RegisterType(ComponentRegistry& r) {
  r.Register<Slider>("Slider",
                     [](Slider& s, const PropertyReader& p) {
                       ReadSelectable(s, p);
                       int d;
                       if (p.ReadEnum("direction", d, {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"}))
                         s.direction_ = static_cast<Direction>(d);
                       p.Read("wholeNumbers", s.whole_);
                       // Same order as code must use: minimum, maximum, value.
                       float v;
                       if (p.Read("minValue", v)) s.min_ = v;
                       if (p.Read("maxValue", v)) s.max_ = v;
                       // Clamp needs the new range in place. Were value read first, a template
                       // with maxValue 100 and value 50 could be limited by the range the slider
                       // was built with.
                       if (p.Read("value", v)) s.value_ = s.Clamp(v);
                     })
      .Bind("targetGraphic", &Slider::target_graphic_, ".")
      .Bind("fillRect", &Slider::fill_rect_, "Fill")
      .Bind("handleRect", &Slider::handle_rect_, "Handle")
      .Copy([](const Slider& a, Slider& b) {
        CopySelectable(a, b);
        b.direction_ = a.direction_;
        b.whole_ = a.whole_;
        b.min_ = a.min_;
        b.max_ = a.max_;
        b.value_ = a.value_;
      });
}

void ScrollRect::RegisterType(ComponentRegistry& r) {
  r.Register<ScrollRect>("ScrollRect",
                         [](ScrollRect& s, const PropertyReader& p) {
                           p.Read("horizontal", s.horizontal_);
                           p.Read("vertical", s.vertical_);
                           int m;
                           if (p.ReadEnum("movementType", m, {"Unrestricted", "Elastic", "Clamped"}))
                             s.movement_ = static_cast<MovementType>(m);
                           p.Read("elasticity", s.elasticity_);
                           p.Read("inertia", s.inertia_);
                           float d;
                           // The rate goes through a setter, hence the local, while the copier
                           // below takes the stored field as it is.
                           if (p.Read("decelerationRate", d)) s.SetDecelerationRate(d);
                         })
      .Bind("content", &ScrollRect::content_, "Content")
      .Bind("viewport", &ScrollRect::viewport_, "Viewport")
      .Copy([](const ScrollRect& a, ScrollRect& b) {
        b.horizontal_ = a.horizontal_;
        b.vertical_ = a.vertical_;
        b.movement_ = a.movement_;
        b.elasticity_ = a.elasticity_;
        b.inertia_ = a.inertia_;
        b.deceleration_ = a.deceleration_;
      });
}

// Settings come first and text last, in the reader and the copier alike: SetTextWithoutNotify then
// runs with the content type, limit and line mode meant for this field instead of the
// constructor's.
void InputField::RegisterType(ComponentRegistry& r) {
  r.Register<InputField>("InputField",
                         [](InputField& f, const PropertyReader& p) {
                           ReadSelectable(f, p);
                           int v;
                           if (p.ReadEnum("contentType", v,
                                          {"Standard", "IntegerNumber", "DecimalNumber", "Alphanumeric", "Name", "EmailAddress",
                                           "Password", "Pin"}))
                             f.content_type_ = static_cast<ContentType>(v);
                           // A negative limit is stored as 0: -5 becomes 0, while 12 stays 12. v
                           // may still hold the content type, so the limit is assigned only after
                           // a successful read.
                           if (p.Read("characterLimit", v)) f.limit_ = v < 0 ? 0 : v;
                           p.Read("multiLine", f.multi_line_);
                           std::string text;
                           if (p.Read("text", text)) f.SetTextWithoutNotify(text);
                         })
      .Bind("targetGraphic", &InputField::target_graphic_, ".")
      .Bind("textComponent", &InputField::text_component_, "Text")
      .Bind("placeholder", &InputField::placeholder_, "Placeholder")
      .Copy([](const InputField& a, InputField& b) {
        CopySelectable(a, b);
        b.content_type_ = a.content_type_;
        b.limit_ = a.limit_;
        b.multi_line_ = a.multi_line_;
        b.SetTextWithoutNotify(a.text_);
      });
}

// The six sizes are stored as written, negative numbers included; nothing is clamped at this
// point. The copier must name the same seven fields as the reader.
void LayoutElement::RegisterType(ComponentRegistry& r) {
  r.Register<LayoutElement>("LayoutElement",
                            [](LayoutElement& e, const PropertyReader& p) {
                              p.Read("minWidth", e.min_width);
                              p.Read("minHeight", e.min_height);
                              p.Read("preferredWidth", e.preferred_width);
                              p.Read("preferredHeight", e.preferred_height);
                              p.Read("flexibleWidth", e.flexible_width);
                              p.Read("flexibleHeight", e.flexible_height);
                              p.Read("ignoreLayout", e.ignore_layout);
                            })
      .Copy([](const LayoutElement& a, LayoutElement& b) {
        b.min_width = a.min_width, b.min_height = a.min_height;
        b.preferred_width = a.preferred_width, b.preferred_height = a.preferred_height;
        b.flexible_width = a.flexible_width, b.flexible_height = a.flexible_height;
        b.ignore_layout = a.ignore_layout;
      });
}

// The fields are reachable from outside the class, so the shared free functions can be passed in
// place of lambdas.
void HorizontalLayoutGroup::RegisterType(ComponentRegistry& r) {
  r.Register<HorizontalLayoutGroup>("HorizontalLayoutGroup", ReadLinearGroup<HorizontalLayoutGroup>)
      .Copy(CopyLinearGroup<HorizontalLayoutGroup>);
}

void VerticalLayoutGroup::RegisterType(ComponentRegistry& r) {
  r.Register<VerticalLayoutGroup>("VerticalLayoutGroup", ReadLinearGroup<VerticalLayoutGroup>)
      .Copy(CopyLinearGroup<VerticalLayoutGroup>);
}

// Shares the padding helper and the alignment names with the linear groups but reads the rest
// itself, as a grid also has a cell size, a starting corner and a constraint.
void GridLayoutGroup::RegisterType(ComponentRegistry& r) {
  r.Register<GridLayoutGroup>("GridLayoutGroup",
                              [](GridLayoutGroup& g, const PropertyReader& p) {
                                ReadPaddingInto(p, g.padding);
                                // One variable serves five reads. After a failed read it may be
                                // unset or hold an earlier number, so each use stays behind its
                                // own check.
                                int v;
                                if (p.ReadEnum("childAlignment", v, kAlignments)) g.child_alignment = static_cast<Alignment>(v);
                                p.Read("cellSize", g.cell_size);
                                p.Read("spacing", g.spacing);
                                // Corners have their own list and numbering: LowerLeft is 2 here
                                // but 6 in kAlignments, so one list cannot stand in for the other.
                                if (p.ReadEnum("startCorner", v, {"UpperLeft", "UpperRight", "LowerLeft", "LowerRight"}))
                                  g.start_corner = static_cast<Corner>(v);
                                if (p.ReadEnum("startAxis", v, {"Horizontal", "Vertical"})) g.start_axis = static_cast<Axis>(v);
                                if (p.ReadEnum("constraint", v, {"Flexible", "FixedColumnCount", "FixedRowCount"}))
                                  g.constraint = static_cast<Constraint>(v);
                                // Keeps at least one column or row: 0 and -3 both become 1, and 4
                                // stays 4.
                                if (p.Read("constraintCount", v)) g.constraint_count = v < 1 ? 1 : v;
                              })
      .Copy([](const GridLayoutGroup& a, GridLayoutGroup& b) {
        b.padding = a.padding;
        b.child_alignment = a.child_alignment;
        b.cell_size = a.cell_size;
        b.spacing = a.spacing;
        b.start_corner = a.start_corner;
        b.start_axis = a.start_axis;
        b.constraint = a.constraint;
        b.constraint_count = a.constraint_count;
      });
}

}  // namespace engine::widgets
