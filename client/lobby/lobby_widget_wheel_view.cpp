/*
 * Places the widget views on an arc, turns them with the finger and reports taps. The wheel model
 * holds the angle, says which widget each view shows and tells a tap from a drag; when the angle
 * moves, Layout binds the views whose widget changed and positions them again. bound_ runs
 * parallel to views and gets its size in Set, so Init has to come before touches.
 */
#include "client/lobby/lobby_widget_wheel_view.h"

#include <algorithm>
#include <cmath>

#include "client/data/str_meta.h"
#include "client/framework/facade_manager.h"
#include "client/framework/sound_manager.h"
#include "client/lobby/lobby_view_util.h"
#include "platform/tween/stream.h"

namespace {
constexpr float kDegrees = 57.29578f;
constexpr float kShowSeconds = 0.25f, kHideSeconds = 0.1f;

void SetScale(engine::GameObject* o, float s) {
  if (o) o->GetTransform().SetLocalScale({s, s, 1.f});
}
}  // namespace

void LobbyWidgetWheelView::Init(LobbyWidgetList list, std::function<void(const LobbyWidgetData&)> actionClick) {
  actionClick_ = std::move(actionClick);
  model_ = LobbyWheelModel(0, static_cast<int>(views.size()), ShowWidget);
  Set(std::move(list));
  // Scaled to nothing as well as switched off, so the first animated opening does not flash at
  // full size before its tween takes a step.
  SetScale(WidgetObject.Get(), 0.f);
  Owner()->SetActive(false);
}

void LobbyWidgetWheelView::Set(LobbyWidgetList list) {
  if (list) list_ = std::move(list);
  model_.SetCount(static_cast<int>(list_->size()));
  // Every view binds again: the same place may now hold another widget.
  bound_.assign(views.size(), -2);
  Layout();
}

bool LobbyWidgetWheelView::IsShown() const { return Owner()->ActiveSelf(); }

void LobbyWidgetWheelView::Show(bool show, bool animate) {
  engine::GameObject* wheel = WidgetObject.Get();
  if (!animate || !wheel) {
    // At once, whatever runs: a widget chosen while the wheel still opens closes it.
    ++animSerial_;
    // A tween cut off by the new serial returns before it can clear this flag. Left set, it would
    // block every later animated Show.
    anim_ = false;
    SetScale(wheel, show ? 1.f : 0.f);
    Owner()->SetActive(show);
    return;
  }
  if (anim_ || show == IsShown()) return;
  anim_ = true;
  const uint64_t serial = ++animSerial_;
  if (FacadeManager::Sound) FacadeManager::Sound->PlaySFX(std::string(show ? "lobby_menu_on" : "lobby_menu_off"));
  Owner()->SetActive(true);
  engine::Weak<LobbyWidgetWheelView> self(this);
  const float seconds = show ? kShowSeconds : kHideSeconds;
  tween::Stream(seconds, this).Subscribe([self, show, serial, wheel = engine::Weak<engine::GameObject>(wheel)](const float& p) {
    if (!self.Alive() || self->animSerial_ != serial) return;
    // Opening eases out, while closing shrinks evenly: at p = 0.25 a closing wheel has scale 0.75.
    const float s = show ? tween::Evaluate(tween::Curve::OutCubic, p) : 1.f - p;
    SetScale(wheel.Get(), s);
    if (p < 1.f) return;
    self->anim_ = false;
    // Closed, it takes no touches at all.
    if (!show) self->Owner()->SetActive(false);
  });
}

void LobbyWidgetWheelView::LanguageUpdate() {
  if (auto* t = txt_Edit.Get()) t->SetText(StrMeta::Get("WIDGET_EDIT"));
  for (size_t v = 0; v < views.size(); ++v) {
    engine::GameObject* view = views[v].Get();
    // Before the first Set bound_ is empty, so each view counts as unbound and only the edit label
    // changes.
    const int w = v < bound_.size() ? bound_[v] : -1;
    if (!view || w < 0) continue;
    if (auto* t = view->Find("txt"))
      if (auto* text = t->GetComponent<engine::ui::Text>()) text->SetText(StrMeta::Get((*list_)[static_cast<size_t>(w)].NameText));
  }
}

void LobbyWidgetWheelView::Bind(int view, int widget) {
  bound_[static_cast<size_t>(view)] = widget;
  engine::GameObject* o = views[static_cast<size_t>(view)].Get();
  if (!o) return;
  o->SetActive(widget >= 0);
  if (widget < 0) return;
  const LobbyWidgetData& d = (*list_)[static_cast<size_t>(widget)];
  if (auto* icon = o->Find("Back/Icon"))
    lobby_view::SetSprite(engine::Weak<engine::ui::Image>(icon->GetComponent<engine::ui::Image>()), d.IconFileName);
  if (auto* t = o->Find("txt"))
    if (auto* text = t->GetComponent<engine::ui::Text>()) text->SetText(StrMeta::Get(d.NameText));
}

void LobbyWidgetWheelView::Layout() {
  const float rotation = model_.Rotation();
  for (size_t v = 0; v < views.size(); ++v) {
    const int w = model_.WidgetOfView(static_cast<int>(v));
    if (w != bound_[v]) Bind(static_cast<int>(v), w);
    engine::GameObject* o = views[v].Get();
    if (!o || w < 0) continue;
    // Widget w sits 40 degrees on from the one before; the middle of the five in view is up.
    const float offset = static_cast<float>(w) * LobbyWheelModel::kStep - rotation - 2.f * LobbyWheelModel::kStep;
    // With rotation 0, widget 0 has offset -80 and phi 170 degrees, far left; widget 2 has offset
    // 0 and phi 90, the top; widget 4 has phi 10, far right.
    const float phi = (90.f - offset) / kDegrees;
    o->GetTransform().SetAnchoredPosition({Radius * std::cos(phi), Radius * std::sin(phi)});
    // Past the ends of the arc a widget shrinks away within half a step, while it is still
    // above the wheel's lower edge: further round it would sit on the menu bar's tabs.
    const float past = std::fabs(offset) - 2.f * LobbyWheelModel::kStep;
    // At an offset of 90 degrees past is 10, so the scale is 1 - 10 / 20 = 0.5, and at 100 it
    // reaches 0. Within the arc past is not above 0 and the clamp gives 1.
    const float s = std::clamp(1.f - past / (0.5f * LobbyWheelModel::kStep), 0.f, 1.f);
    SetScale(o, s);
  }
}

// Taken from the finger to the centre, the angle is 0 to the left and -90 straight above, so it
// runs without a jump over the upper half where the widgets are.
float LobbyWidgetWheelView::AngleOf(engine::Vec2 p) { return std::atan2(CenterY - p.y, CenterX - p.x) * kDegrees; }

int LobbyWidgetWheelView::ViewOf(engine::GameObject* hit) const {
  // The touch may land on a child such as the icon, so the search climbs the parents until one of
  // them is a view.
  for (engine::GameObject* o = hit; o; o = o->Parent())
    for (size_t v = 0; v < views.size(); ++v)
      if (views[v].Get() == o) return static_cast<int>(v);
  return -1;
}

bool LobbyWidgetWheelView::PressedEdit(const engine::input::PointerEventData& e) const {
  engine::GameObject* edit = EditButton.Get();
  engine::GameObject* hit = e.press_object.Get();
  return edit && hit && (hit == edit || hit->IsChildOf(edit));
}

void LobbyWidgetWheelView::OnPointerDown(engine::input::PointerEventData& e) {
  engine::GameObject* hit = e.press_object.Get();
  pressedOutside_ = false;
  for (engine::GameObject* o = hit; o; o = o->Parent())
    if (o == CloseBG.Get()) pressedOutside_ = true;
  // The flag stays set after this call, so the drag and the release of a touch that closes the
  // wheel are ignored too.
  if (pressedOutside_) {
    Show(false, true);
    return;
  }
  model_.Down(AngleOf(e.position), e.position.x, e.position.y);
  pressedView_ = ViewOf(hit);
}

void LobbyWidgetWheelView::OnDrag(engine::input::PointerEventData& e) {
  if (pressedOutside_ || PressedEdit(e)) return;
  model_.Move(AngleOf(e.position), e.position.x, e.position.y);
  Layout();
}

void LobbyWidgetWheelView::OnPointerUp(engine::input::PointerEventData& e) {
  if (pressedOutside_ || PressedEdit(e)) return;
  // The model hears of the release before the early return below, because a drag that began
  // between two widgets has to end as well.
  const bool tap = model_.Up(IsShown());
  const int view = pressedView_;
  pressedView_ = -1;
  if (!tap || view < 0 || bound_[static_cast<size_t>(view)] < 0) return;
  if (FacadeManager::Sound) FacadeManager::Sound->PlaySFX(std::string("ui_touch"));
  // A copy: the action may change the list.
  const LobbyWidgetData widget = (*list_)[static_cast<size_t>(bound_[static_cast<size_t>(view)])];
  if (actionClick_) actionClick_(widget);
}

void LobbyWidgetWheelView::Update() {
  if (model_.SpinStep()) Layout();
}
