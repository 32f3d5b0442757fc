/*
 * Drives texts, sliders, images and other objects that are held largely through weak references,
 * so a component here does not keep them alive and has to test them before use. State that others
 * follow, such as a toggle's isOn or a gauge's isDone, sits in reactive properties: writing the
 * value is the trigger, and watchers carry out the effect. Work that runs over time, as in the
 * gauge and the ticker, hangs on a Disposable member and stops when that is disposed. Screens call
 * the public Init, Set and Show methods, while the protected hooks do the wiring.
 */
#pragma once
// Small components that screens put together: grid sizers, number gauges, toggles with an
// optional exclusive group, an on/off switch, a push button, pressed-text feedback, a ticker,
// a direction-arrow picker, a nested scroll view, a position follower, a touch filter, the
// loading bar and the hexadecimal colour parser.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input/pointer_handlers.h"
#include "platform/engine/math.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/widgets/button.h"
#include "platform/engine/widgets/layout.h"
#include "platform/engine/widgets/scroll_rect.h"
#include "platform/engine/widgets/selectable.h"
#include "platform/engine/widgets/slider.h"
#include "platform/rx/disposable.h"
#include "platform/rx/observable.h"
#include "platform/rx/reactive_property.h"

// Awake records the starting sizes of the parent and of a cell, then a timer samples the parent's
// size delta into AfterGrid and a watch on that property calls SetDynamicGrid. Fits start from the
// recorded sizes and not from the last result, so rounding and earlier fits do not add up.
class GridAutoCellSize : public engine::Component {
 public:
  const char* TypeName() const override { return "GridAutoCellSize"; }
  float originWidth = 0, originHeight = 0;
  engine::Weak<engine::GameObject> parent;  // default: the own object
  engine::widgets::GridLayoutGroup* grid = nullptr;
  // With neither flag the recorded cell size is put back. One flag fits that axis and derives the
  // other from the recorded aspect; both flags fit each axis on its own, so the aspect may change.
  bool autoWidth = false, autoHeight = false;
  // Both are used as divisors when the cell is computed, so they must be at least 1.
  int minColsInRow = 1, maxRow = 1;
  float originGridCellSizeX = 0, originGridCellSizeY = 0;
  // Holds the sampled size delta of the parent or, right after a fit, the new cell size. A reader
  // cannot take it for one of the two alone.
  rx::ReactiveProperty<engine::Vec2> AfterGrid{engine::Vec2{0, 0}};

  void SetDynamicGrid();

 protected:
  void Awake() override;
};

// SetResize starts from the grid's current cell width and can only keep or reduce it. A target
// that grows later does not get wider cells back from another call.
class AdjustGridCell : public engine::Component {
 public:
  const char* TypeName() const override { return "AdjustGridCell"; }
  engine::Weak<engine::GameObject> defaultTarget;
  engine::Weak<engine::widgets::GridLayoutGroup> grid;
  int colCount = 2;
  // The row must leave strictly more than this width free; a leftover of exactly 100 still costs
  // another cut.
  float uiSpace = 100;
  bool onlyWidth = true;

  void SetResize();
};

class GaugeSliderWithText : public engine::Component {
 public:
  const char* TypeName() const override { return "GaugeSliderWithText"; }
  engine::Weak<engine::ui::Text> txt_Num;
  engine::Weak<engine::widgets::Slider> slider_Gauge;
  bool reverse = false;
  rx::ReactiveProperty<int64_t> TimerCount{0};
  int64_t TimerLimit = 0;
  // Divides ticks into the number shown. A millisecond is 10,000 ticks here, so 10,000,000 shows
  // whole seconds; the value must not be 0.
  int64_t tickDigit = 10'000'000;
  // Clock reading of the last update. The difference to the next reading is what gets added to
  // TimerCount.
  int64_t prevTick = 0;
  rx::Disposable dispose;
  rx::ReactiveProperty<bool> isDone{false};

  void Init() { SetSlider(0, 1, 0, "0"); }
  void SetSlider(float min, float max, float cur, const std::string& txt);
  void StartTimer(int64_t minMs, int64_t maxMs);
  void EndTimer();
  rx::Observable<bool> IsDoneObserver();
};

class SliderTextNumber : public engine::Component {
 public:
  const char* TypeName() const override { return "SliderTextNumber"; }
  engine::Weak<engine::widgets::Slider> slider;
  int64_t percent = 1;
  bool reverse = false;
  engine::Weak<engine::ui::Text> numberText;

 protected:
  void Start() override;
};

// The box and its group refer to each other, so one of them has to be declared ahead.
class ToggleBoxGroup;

class ToggleBox : public engine::Component {
 public:
  const char* TypeName() const override { return "ToggleBox"; }
  engine::Weak<engine::GameObject> OnBox;
  engine::Weak<ToggleBoxGroup> Group;
  rx::ReactiveProperty<bool> isOn{false};

  bool IsOn() const { return isOn.Value(); }
  // Only writes the property. Anything that must follow a change has to observe isOn, and nothing
  // here tells the group directly.
  void SetIsOn(bool on) { isOn.SetValue(on); }
  rx::Observable<bool> ObserveEveryValueChanged();

 protected:
  void Start() override;
  void OnDestroy() override;
};

class ToggleBoxGroup : public engine::Component {
 public:
  const char* TypeName() const override { return "ToggleBoxGroup"; }
  // Weak entries: being listed does not keep a toggle alive, so an entry can be empty when the
  // list is walked.
  std::vector<engine::Weak<ToggleBox>> toggles;

  void RegistToggle(ToggleBox* toggle);
  void UnRegistToggle(ToggleBox* toggle);
  // Every registered toggle off, then `toggle` to isOn.
  void UpdateToggle(ToggleBox* toggle, bool isOn);
  // Same effect as UpdateToggle, including for isOn false: the whole group is then off.
  void NotifyToggleOn(ToggleBox* toggle, bool isOn) { UpdateToggle(toggle, isOn); }
};

class SwitchBox : public engine::Component {
 public:
  const char* TypeName() const override { return "SwitchBox"; }
  engine::Weak<engine::ui::Text> descTxt;
  engine::Weak<engine::GameObject> circle, onSide, offSide;
  engine::Weak<engine::ui::Image> Background;
  engine::render::Sprite on, off;

  void Init(const std::string& desc, bool isOn);
  void SetSwitch(bool isOn);
};

class PushedButton : public engine::Component {
 public:
  const char* TypeName() const override { return "PushedButton"; }
  engine::Weak<engine::widgets::Button> PushButton;
  engine::Weak<engine::GameObject> Active;
  engine::Weak<engine::GameObject> Object;
  rx::ReactiveProperty<bool> IsPushed{false};
  // Stops clicks from toggling the button. Code that writes IsPushed itself still gets through.
  bool IsLock = false;

  void OnClickPushButton();
  void UpdatePushed(bool isPushed);

 protected:
  void Awake() override;
  void Start() override;
};

class TextColorChangeByButton : public engine::Component {
 public:
  const char* TypeName() const override { return "TextColorChangeByButton"; }
  engine::Color TextPressColor = engine::Color::White();
  engine::Color TextDisabledColor{0.5f, 0.5f, 0.5f, 1};
  int TextPressY = 2;
  engine::Weak<engine::ui::Text> _text;
  engine::Weak<engine::widgets::Selectable> _button;
  engine::Color _textNormalColor;
  engine::Vec3 _textNormalPosition, _textPressPosition;

  void InitComponent();
  void InitBtnEvt() {}
  void OnNormal();
  void OnPress();
  void OnButtonDisable();
  void ShowState(engine::Color color, engine::Vec3 position);

 protected:
  void Start() override { InitComponent(); }
  void OnEnable() override { OnNormal(); }
};

class TextFlowView : public engine::Component {
 public:
  const char* TypeName() const override { return "TextFlowView"; }
  engine::Vec3 flowSpeed;
  std::vector<engine::Weak<engine::GameObject>> FlowLists;
  engine::Vec2 limitPos, jumpPos;
  rx::Disposable dispose;

  void StartFlow();
  // Only ends the subscription; the flowing objects are not moved back and stay where they are.
  void FinishFlow() { dispose.Dispose(); }

 protected:
  void Awake() override;
  void OnDestroy() override { dispose.Dispose(); }
};

class ArrowDirSetting : public engine::Component {
 public:
  // The values are used directly as indices into go_Arrow, so the list needs five entries to reach
  // Bottom, and index 0 belongs to no direction.
  enum class StateArrow { None = -1, Right = 1, Left = 2, Top = 3, Bottom = 4 };
  const char* TypeName() const override { return "ArrowDirSetting"; }
  std::vector<engine::Weak<engine::GameObject>> go_Arrow;

  void Init() { AllClear(); }
  void AllClear();
  void ShowArrow(StateArrow arrow);
};

// A scroll view inside another: a drag that starts more sideways than upright goes to the
// parent for its whole length; a second finger ends it.
class OverlapScrollRect : public engine::widgets::ScrollRect {
 public:
  const char* TypeName() const override { return "OverlapScrollRect"; }
  engine::Weak<engine::widgets::ScrollRect> parent;
  // Decided once when the drag begins and kept until the next one, so begin, move and end events
  // of one drag reach the same receiver.
  bool forParent = false;
  // True while a drag is being passed on. It is cleared after the end event, which keeps that
  // event from being sent twice.
  bool startTouch = false;

  void SetParent(engine::widgets::ScrollRect* p) { parent = p; }
  void OnBeginDrag(engine::input::PointerEventData& e) override;
  void OnDrag(engine::input::PointerEventData& e) override;
  void OnEndDrag(engine::input::PointerEventData& e) override;

 private:
  void EndFor(engine::input::PointerEventData& e);
};

// Update copies x and z of the target's world position and keeps its own y, so height can be set
// freely by other code while x, z and scale are overwritten.
class ConstraintTransform : public engine::Component {
 public:
  enum class ScaleMode { LocalScale = 0, HierarchyScale = 1 };
  const char* TypeName() const override { return "ConstraintTransform"; }
  float m_version = 1.102f;
  engine::Weak<engine::GameObject> m_target;
  ScaleMode scaleMode = ScaleMode::LocalScale;

 protected:
  void Update() override;
};

// The component base gives access to the owner, and the filter base lets the hit test ask this
// object whether a position counts.
class IgnoreUiRaycastWhenInactive : public engine::Component, public engine::input::RaycastFilter {
 public:
  const char* TypeName() const override { return "IgnoreUiRaycastWhenInactive"; }
  bool IsRaycastLocationValid(engine::Vec2 position) const override;
};

class LoadingBarView : public engine::Component {
 public:
  const char* TypeName() const override { return "LoadingBarView"; }
  engine::Weak<engine::ui::Text> Title, Desc;
  engine::Weak<engine::widgets::Slider> LoadingBar;
  engine::Weak<engine::GameObject> View;

  // Hides the view, empties both texts and calls SetProgress(0, 0), which leaves the bar full
  // because its maximum is 0. Set a real progress before showing the view.
  void Init();
  void Show(bool isShow);
  void SetText(const std::string& title, const std::string& desc);
  // A maximum <= 0 shows the bar full.
  void SetProgress(float value, float max);
};

// Each pair of digits becomes a channel from 0 to 1: "#ff8000" gives red 1, green 128/255 or about
// 0.5, blue 0 and, without an alpha pair, alpha 1.
class ColorConvert {
 public:
  // "#rrggbb", "rrggbb" or with a trailing alpha pair; anything else is white (logged).
  static engine::Color HexToColor(std::string_view hex);
};
