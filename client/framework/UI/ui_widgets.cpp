/*
 * Holds small independent behaviours for UI objects: grids that size their cells, gauges and
 * number texts, toggles, buttons, moving objects, nested scrolling, a loading bar and colour
 * parsing. Several keep their state in a reactive property and draw from a watcher on it, so
 * changing the property is enough to update the picture. Others are driven by pointer events, by a
 * per-frame update or by direct calls. Links to other objects are mostly weak and checked at use,
 * because a screen may leave them unset or destroy the target first.
 */
#include "client/framework/UI/ui_widgets.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "client/framework/UI/match_clock.h"
#include "client/framework/UI/number_text.h"
#include "client/framework/debugb.h"
#include "platform/engine/input/pointer_input.h"
#include "platform/engine/time.h"
#include "platform/rx/timers.h"
#include "platform/rx/watch.h"

using engine::Vec2;
using engine::Weak;

// ---- GridAutoCellSize ----

void GridAutoCellSize::Awake() {
  // Without a configured parent, the grid is fitted to its own object.
  if (!parent) parent = Owner();
  grid = Owner()->GetComponent<engine::widgets::GridLayoutGroup>();
  if (grid) {
    // The starting sizes are recorded before any resize, since SetDynamicGrid uses them as the
    // aspect ratio and the upper limit.
    originGridCellSizeX = grid->CellSize().x;
    originGridCellSizeY = grid->CellSize().y;
  }
  if (auto* p = parent.Get()) {
    originWidth = p->GetTransform().Size().x;
    originHeight = p->GetTransform().Size().y;
  }
  Weak<GridAutoCellSize> self(this);
  // The parent's size delta is sampled every 0.1 s into AfterGrid, and the watcher below
  // recomputes the cells when that value changes.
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
  // The space left for cells after padding and gaps, never more than the original parent gave, so
  // a growing parent does not enlarge them past that. A width of 360 with padding 10 + 10, spacing
  // 20 and 3 columns leaves 360 - 20 - 40 = 300, or 100 a cell.
  const float W = std::min(size.x - (pad.left + pad.right) - sp.x * (C - 1),
                           originWidth - (sp.x * (C - 1) + pad.left + pad.right));
  const float H = std::min(size.y - (pad.top + pad.bottom) - sp.y * (R - 1),
                           originHeight - (sp.y * (R - 1) + pad.top + pad.bottom));
  Vec2 cell{X, Y};
  if (autoWidth && autoHeight) {
    cell = {W / C, H / R};
  } else if (autoWidth) {
    cell.x = W / C;
    // With only one automatic axis the other follows the original aspect ratio: a 200 x 100 cell
    // narrowed to 100 becomes 50 high. The zero test avoids dividing by an empty original size.
    cell.y = X != 0 ? cell.x * Y / X : Y;
  } else if (autoHeight) {
    cell.y = H / R;
    cell.x = Y != 0 ? cell.y * X / Y : X;
  }
  grid->SetCellSize(cell);
  AfterGrid.SetValue(cell);
}

// ---- AdjustGridCell ----

void AdjustGridCell::SetResize() {
  auto* g = grid.Get();
  auto* target = defaultTarget.Get();
  if (!g || !target) return;
  Vec2 cell = g->CellSize();
  // The ratio is taken before the loop narrows the cell, so the height can be restored in
  // proportion afterwards.
  const float q = cell.x != 0 ? cell.y / cell.x : 0;
  const float width = target->GetTransform().Size().x;
  // Narrows the cell in steps of 10 until the row leaves more than uiSpace free. With width 500,
  // three cells of 200, spacing 10 and uiSpace 0, the leftover goes from -120 up to 0 at 160,
  // which is not yet enough, and to 30 at 150, where it stops. At most 11 steps are taken, so a
  // row that cannot fit does not loop forever.
  for (int reductions = 0;;) {
    const float leftover = width - (cell.x * colCount + g->Spacing().x * (colCount - 1));
    if (leftover > uiSpace) break;
    cell.x -= 10;
    if (++reductions >= 11) {
      Debugb::Log("ErrorEORR");
      break;
    }
  }
  if (!onlyWidth) cell.y = q * cell.x;
  g->SetCellSize(cell);
}

// ---- GaugeSliderWithText ----

void GaugeSliderWithText::SetSlider(float min, float max, float cur, const std::string& txt) {
  if (auto* t = txt_Num.Get()) t->SetText(txt);
  if (auto* s = slider_Gauge.Get()) {
    // The range is set before the value, so the value is not cut to the previous range.
    s->SetMinValue(min);
    s->SetMaxValue(max);
    s->SetValue(cur);
  }
}

void GaugeSliderWithText::StartTimer(int64_t minMs, int64_t maxMs) {
  (void)minMs;
  isDone.SetValue(false);
  // Ends a count still running, so that two subscriptions do not both advance TimerCount.
  dispose.Dispose();
  // Brings the limit to the unit of the clock readings it is compared with: 3000 becomes
  // 30,000,000.
  TimerLimit = maxMs * 10'000;
  if (TimerLimit <= 0) {  // nothing to count: done, and shown full, at once
    TimerLimit = 0;
    SetSlider(0, 1, 1, "0");
    EndTimer();
    return;
  }
  SetSlider(0, static_cast<float>(TimerLimit), 0, "0");
  // The first update measures from this moment, so it must be set before the subscription starts.
  prevTick = MatchClock::Now();
  Weak<GaugeSliderWithText> self(this);
  dispose = rx::EveryUpdate(this).Subscribe([self](const int64_t&) {
    auto* s = self.Get();
    const int64_t now = MatchClock::Now();
    // Adds the clock time since the previous update, not a frame count, and cuts the sum at the
    // limit so the gauge stops exactly at its maximum.
    s->TimerCount.SetValue(std::min(s->TimerCount.Value() + now - s->prevTick, s->TimerLimit));
    if (auto* slider = s->slider_Gauge.Get()) {
      slider->SetValue(static_cast<float>(s->TimerCount.Value()));
      // In reverse the text counts down: with a maximum of 30,000,000, a value of 10,000,000 and a
      // tickDigit of 10,000,000 it shows 2. The cast drops the fraction.
      const double x = s->reverse ? slider->MaxValue() - slider->Value() : slider->Value();
      if (auto* t = s->txt_Num.Get()) t->SetText(std::to_string(static_cast<int64_t>(x / s->tickDigit)));
    }
    // The end is judged on the integer count and not on the slider's float, which may round large
    // values.
    if (s->TimerCount.Value() >= s->TimerLimit) s->EndTimer();
    s->prevTick = now;
  });
}

void GaugeSliderWithText::EndTimer() {
  isDone.SetValue(true);
  dispose.Dispose();
  dispose = rx::Disposable();
}

rx::Observable<bool> GaugeSliderWithText::IsDoneObserver() {
  Weak<GaugeSliderWithText> self(this);
  return rx::Watch(this, [self] { return self->isDone.Value(); });
}

// ---- SliderTextNumber ----

void SliderTextNumber::Start() {
  numberText = Owner()->GetComponent<engine::ui::Text>();
  Weak<SliderTextNumber> self(this);
  rx::Watch(this, [self] {
    auto* sl = self->slider.Get();
    return sl ? sl->Value() : 0.f;
  }).Subscribe([self](const float& value) {
    auto* s = self.Get();
    auto* sl = s->slider.Get();
    auto* t = s->numberText.Get();
    if (!sl || !t) return;
    // With a maximum of 100, a value of 30, reverse set and percent 10, the text is (100 - 30) /
    // 10 = 7; fractions are cut off.
    const double x = s->reverse ? sl->MaxValue() - value : value;
    const double divisor = s->percent > 0 ? static_cast<double>(s->percent) : 1.0;  // no division by zero
    t->SetText(std::to_string(static_cast<int64_t>(x / divisor)));
  });
}

// ---- ToggleBox / ToggleBoxGroup ----

rx::Observable<bool> ToggleBox::ObserveEveryValueChanged() {
  Weak<ToggleBox> self(this);
  return rx::Watch(this, [self] { return self->isOn.Value(); });
}

void ToggleBox::Start() {
  if (auto* o = OnBox.Get()) o->SetActive(false);
  Weak<ToggleBox> self(this);
  ObserveEveryValueChanged().Subscribe([self](const bool& on) {
    auto* s = self.Get();
    if (!s) return;
    if (auto* o = s->OnBox.Get()) o->SetActive(on);
    // Only "on" reports go to the group: an "off" report would switch the whole group off.
    if (on)
      if (auto* g = s->Group.Get()) g->UpdateToggle(s, true);
  });
  // Joining the group lets UpdateToggle switch this box off when another one is chosen; OnDestroy
  // takes it out again.
  if (auto* g = Group.Get()) g->RegistToggle(this);
}

void ToggleBox::OnDestroy() {
  if (auto* g = Group.Get()) g->UnRegistToggle(this);
}

void ToggleBoxGroup::RegistToggle(ToggleBox* toggle) {
  // A toggle registered twice is kept once.
  for (auto& t : toggles)
    if (t.Get() == toggle) return;
  toggles.emplace_back(toggle);
}

void ToggleBoxGroup::UnRegistToggle(ToggleBox* toggle) {
  // Entries whose toggle is already gone are swept out in the same pass.
  std::erase_if(toggles, [toggle](const Weak<ToggleBox>& t) { return !t.Get() || t.Get() == toggle; });
}

// Switches every member off first and then sets the chosen one, so at most one stays on; with isOn
// false, or a null toggle, none does.
void ToggleBoxGroup::UpdateToggle(ToggleBox* toggle, bool isOn) {
  for (auto& t : toggles)
    if (auto* box = t.Get()) box->SetIsOn(false);
  if (toggle) toggle->SetIsOn(isOn);
}

// ---- SwitchBox ----

void SwitchBox::Init(const std::string& desc, bool isOn) {
  if (auto* t = descTxt.Get()) t->SetText(desc);
  SetSwitch(isOn);
}

void SwitchBox::SetSwitch(bool isOn) {
  if (auto* bg = Background.Get()) bg->SetSprite(isOn ? on : off);
  auto* side = (isOn ? onSide : offSide).Get();
  // The knob is moved by world position, so it and the side markers need not share a parent.
  if (auto* knob = circle.Get(); knob && side) knob->GetTransform().SetWorldPosition(side->GetTransform().WorldPosition());
}

// ---- PushedButton ----

void PushedButton::Awake() {
  if (auto* a = Active.Get()) a->SetActive(false);
}

void PushedButton::Start() {
  Weak<PushedButton> self(this);
  if (auto* b = PushButton.Get()) b->OnClick().Connect([self] {
      if (auto* s = self.Get(); s && self.Alive()) s->OnClickPushButton();
    });
  // A click only flips IsPushed; the drawing follows from this watcher, so a value set from code
  // looks the same as a click.
  rx::Watch(this, [self] { return self->IsPushed.Value(); }).Subscribe([self](const bool& pushed) { self->UpdatePushed(pushed); });
}

void PushedButton::OnClickPushButton() {
  // The lock stops clicks only; a direct change of IsPushed still goes through.
  if (IsLock) return;
  IsPushed.SetValue(!IsPushed.Value());
}

void PushedButton::UpdatePushed(bool isPushed) {
  if (auto* a = Active.Get()) a->SetActive(isPushed);
  if (auto* o = Object.Get()) o->GetTransform().SetLocalPosition(isPushed ? engine::Vec3{0, -4, 0} : engine::Vec3{0, 0, 0});
}

// ---- TextColorChangeByButton ----

void TextColorChangeByButton::InitComponent() {
  // Must run before OnNormal and OnPress: until the text and the button are found, ShowState
  // returns without drawing.
  _button = Owner()->GetComponent<engine::widgets::Selectable>();
  _text = Owner()->GetComponentInChildren<engine::ui::Text>(true);
  if (auto* t = _text.Get()) {
    _textNormalColor = t->GetColor();
    _textNormalPosition = t->GetTransform().LocalPosition();
    // Pressing lowers the label: with TextPressY 4, a label at y 10 moves to 6.
    _textPressPosition = _textNormalPosition - engine::Vec3{0, static_cast<float>(TextPressY), 0};
  }
}

void TextColorChangeByButton::OnNormal() { ShowState(_textNormalColor, _textNormalPosition); }

void TextColorChangeByButton::OnPress() { ShowState(TextPressColor, _textPressPosition); }

// A button that cannot be pressed shows the disabled colour whatever the pointer does.
void TextColorChangeByButton::ShowState(engine::Color color, engine::Vec3 position) {
  auto* t = _text.Get();
  auto* b = _button.Get();
  if (!t || !b) return;
  if (!b->IsInteractable()) {
    OnButtonDisable();
    return;
  }
  t->SetColor(color);
  t->GetTransform().SetLocalPosition(position);
}

void TextColorChangeByButton::OnButtonDisable() {
  if (auto* t = _text.Get()) {
    t->SetColor(TextDisabledColor);
    // The label also returns to its normal height, so a button disabled while pressed does not
    // keep it lowered.
    t->GetTransform().SetLocalPosition(_textNormalPosition);
  }
}

// ---- TextFlowView ----

void TextFlowView::Awake() {
  const Vec2 size = GetTransform().Size();
  // The limit lies one own size away in the direction of flow: at a width of 800, rightward flow
  // wraps at x = 800 and leftward flow at x = -800.
  limitPos = {flowSpeed.x > 0 ? size.x : -size.x, flowSpeed.y > 0 ? size.y : -size.y};
  if (!FlowLists.empty())
    if (auto* last = FlowLists.back().Get()) jumpPos = last->GetTransform().LocalPosition().XY();
}

void TextFlowView::StartFlow() {
  // Stops an earlier flow first; two running together would move the entries twice per step.
  dispose.Dispose();
  Weak<TextFlowView> self(this);
  dispose = rx::Interval(engine::Time::DeltaTime(), this).Subscribe([self](const int64_t&) {
    auto* s = self.Get();
    const float dt = static_cast<float>(engine::Time::DeltaTime());
    for (auto& w : s->FlowLists) {
      auto* o = w.Get();
      if (!o) continue;
      engine::Vec3 p = o->GetTransform().LocalPosition() + s->flowSpeed * dt;
      const engine::Vec3 f = s->flowSpeed;
      bool wrap = false;
      // Horizontal speed takes precedence: vertical limits are tested only when x speed is 0, so a
      // diagonal flow wraps on x alone.
      if (f.x > 0) wrap = p.x >= s->limitPos.x;
      else if (f.x < 0) wrap = p.x <= s->limitPos.x;
      else if (f.y > 0) wrap = p.y >= s->limitPos.y;
      else if (f.y < 0) wrap = p.y <= s->limitPos.y;
      o->GetTransform().SetLocalPosition(wrap ? engine::Vec3{s->jumpPos.x, s->jumpPos.y, 0} : p);
    }
  });
}

// ---- ArrowDirSetting ----

void ArrowDirSetting::AllClear() {
  for (auto& a : go_Arrow)
    if (auto* o = a.Get()) o->SetActive(false);
}

void ArrowDirSetting::ShowArrow(StateArrow arrow) {
  // Cleared before the range check, so an invalid direction leaves no arrow visible.
  AllClear();
  const int i = static_cast<int>(arrow);
  if (i < 0 || i >= static_cast<int>(go_Arrow.size())) {
    Debugb::LogWarning("[ui] no arrow at index ", i);
    return;
  }
  if (auto* o = go_Arrow[static_cast<size_t>(i)].Get()) o->SetActive(true);
}

// ---- OverlapScrollRect ----

void OverlapScrollRect::OnBeginDrag(engine::input::PointerEventData& e) {
  startTouch = true;
  // The direction of the first movement picks the receiver for the whole drag: a delta of (3, 1)
  // goes to the parent, while (1, 3) or a tie such as (2, 2) scrolls this rect.
  forParent = std::abs(e.delta.x) > std::abs(e.delta.y);
  if (forParent) {
    if (auto* p = parent.Get()) p->OnBeginDrag(e);
  } else {
    ScrollRect::OnBeginDrag(e);
  }
}

void OverlapScrollRect::OnDrag(engine::input::PointerEventData& e) {
  if (engine::input::PointerInput::Get().TouchCount() > 1) {
    // A second finger ends the drag at once for its receiver. With startTouch cleared, later moves
    // are ignored until a new drag begins, and OnEndDrag does not end it twice.
    if (startTouch) EndFor(e);
    startTouch = false;
    return;
  }
  if (!startTouch) return;
  if (forParent) {
    if (auto* p = parent.Get()) p->OnDrag(e);
  } else {
    ScrollRect::OnDrag(e);
  }
}

void OverlapScrollRect::OnEndDrag(engine::input::PointerEventData& e) {
  if (startTouch) EndFor(e);
  startTouch = false;
}

void OverlapScrollRect::EndFor(engine::input::PointerEventData& e) {
  // The end must go to the same receiver that got the beginning, so forParent is not worked out
  // anew here.
  if (forParent) {
    if (auto* p = parent.Get()) p->OnEndDrag(e);
  } else {
    ScrollRect::OnEndDrag(e);
  }
}

// ---- ConstraintTransform ----

void ConstraintTransform::Update() {
  auto* target = m_target.Get();
  if (!target) return;
  engine::Transform& own = GetTransform();
  const engine::Vec3 t = target->GetTransform().WorldPosition();
  // Follows the target in x and z only and keeps its own height.
  own.SetWorldPosition({t.x, own.WorldPosition().y, t.z});
  // LossyScale includes the scales of the target's parents, LocalScale does not; either one is
  // written as this object's local scale.
  own.SetLocalScale(scaleMode == ScaleMode::LocalScale ? target->GetTransform().LocalScale()
                                                       : target->GetTransform().LossyScale());
}

// ---- IgnoreUiRaycastWhenInactive ----

bool IgnoreUiRaycastWhenInactive::IsRaycastLocationValid(engine::Vec2 position) const {
  (void)position;
  return Owner() && Owner()->ActiveInHierarchy();
}

// ---- LoadingBarView ----

void LoadingBarView::Init() {
  Show(false);
  SetText("", "");
  SetProgress(0, 0);
}

void LoadingBarView::Show(bool isShow) {
  if (auto* v = View.Get()) v->SetActive(isShow);
}

void LoadingBarView::SetText(const std::string& title, const std::string& desc) {
  if (auto* t = Title.Get()) t->SetText(title);
  if (auto* d = Desc.Get()) d->SetText(desc);
}

void LoadingBarView::SetProgress(float value, float max) {
  auto* bar = LoadingBar.Get();
  if (!bar) return;
  // A maximum of 0 or less has no fraction to show, so the bar is drawn full, as 1 of 1.
  if (max <= 0) {
    value = 1;
    max = 1;
  }
  bar->SetMinValue(0);
  bar->SetMaxValue(max);  // the maximum first, so the value is not cut to an older maximum
  bar->SetValue(value);
}

// ---- ColorConvert ----

engine::Color ColorConvert::HexToColor(std::string_view hex) {
  std::string_view h = hex;
  if (!h.empty() && h.front() == '#') h.remove_prefix(1);
  // Only 6 or 8 hex digits pass, with or without '#'. This check keeps std::stoi below from
  // throwing on bad text. The cast matters because std::isxdigit is undefined for negative char
  // values.
  const bool ok = (h.size() == 6 || h.size() == 8) &&
                  std::all_of(h.begin(), h.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
  if (!ok) {
    Debugb::LogWarning("[ui] HexToColor: not a colour: ", hex);
    return engine::Color::White();
  }
  auto byte = [&h](size_t i) { return static_cast<float>(std::stoi(std::string(h.substr(i, 2)), nullptr, 16)) / 255.f; };
  // "#FF8000" gives (1, 128/255 = about 0.502, 0) with alpha 1; the last pair of an 8-digit string
  // is the alpha.
  return {byte(0), byte(2), byte(4), h.size() == 8 ? byte(6) : 1.f};
}
