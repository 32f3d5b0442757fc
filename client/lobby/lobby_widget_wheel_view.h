#pragma once
// The widget wheel: the lobby's shortcuts on an arc above the menu bar, turned with a finger
// (clamped to the widgets there are, five in view), spinning on after a quick release and
// slowing down; a short touch on a widget is a tap. It opens from the menu's widget button
// and closes on a touch outside it; its edit button opens the edit menu (the presenter's).
#include <cstdint>
#include <functional>
#include <vector>

#include "client/lobby/lobby_wheel_model.h"
#include "client/lobby/lobby_widget_data.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input/pointer_handlers.h"
#include "platform/engine/ui/text.h"

class LobbyWidgetWheelView : public engine::Component,
                             public engine::input::PointerDownHandler,
                             public engine::input::PointerUpHandler,
                             public engine::input::DragHandler {
 public:
  const char* TypeName() const override { return "LobbyWidgetWheelView"; }
  static constexpr int ShowWidget = 5;
  // The centre of the turning, in canvas units from the screen's lower left corner.
  static constexpr float CenterX = 540.f, CenterY = 300.f, Radius = 380.f;
  // The turning part (scaled when the wheel opens) and the area outside that closes it.
  engine::Weak<engine::GameObject> WidgetObject, CloseBG;
  // Opens the edit menu; a press that starts on it never turns the wheel.
  engine::Weak<engine::GameObject> EditButton;
  engine::Weak<engine::ui::Text> txt_Edit;
  // The widget views, each with children "Back/Icon" and "txt".
  std::vector<engine::Weak<engine::GameObject>> views;

  // `actionClick` runs for a tapped widget.
  void Init(LobbyWidgetList list, std::function<void(const LobbyWidgetData&)> actionClick);
  // Shows `list` in its order; the angle is kept (within what the list allows).
  void Set(LobbyWidgetList list);
  // Opens or closes the wheel; animated it scales from or to nothing. Ignored while an
  // animation runs.
  void Show(bool show, bool animate);
  bool IsShown() const;
  void LanguageUpdate();

  const LobbyWheelModel& Model() const { return model_; }
  const std::vector<LobbyWidgetData>& Widgets() const { return *list_; }

  void OnPointerDown(engine::input::PointerEventData& e) override;
  void OnDrag(engine::input::PointerEventData& e) override;
  void OnPointerUp(engine::input::PointerEventData& e) override;

 protected:
  void Update() override;

 private:
  static float AngleOf(engine::Vec2 p);
  int ViewOf(engine::GameObject* hit) const;
  void Layout();
  void Bind(int view, int widget);

  bool PressedEdit(const engine::input::PointerEventData& e) const;

  LobbyWidgetList list_ = std::make_shared<std::vector<LobbyWidgetData>>();
  std::function<void(const LobbyWidgetData&)> actionClick_;
  LobbyWheelModel model_{0, 0};
  std::vector<int> bound_;  // the widget each view shows (-1: none)
  int pressedView_ = -1;
  bool pressedOutside_ = false;
  bool anim_ = false;
  uint64_t animSerial_ = 0;
};
