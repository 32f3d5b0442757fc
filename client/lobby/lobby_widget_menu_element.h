#pragma once
// One row of the widget wheel's edit menu: the widget's icon, name and description, its on/off
// mark and the handle the row is dragged by. A tap on the icon chooses the widget.
#include <functional>

#include "client/lobby/lobby_widget_data.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"

class LobbyWidgetMenuElement : public engine::Component {
 public:
  const char* TypeName() const override { return "LobbyWidgetMenuElement"; }
  engine::Weak<engine::GameObject> ToggleObject;
  engine::Weak<engine::ui::Image> WidgetIcon;
  engine::Weak<engine::ui::Text> NameText, DescText;
  // The neon rim shown while the row is held.
  engine::Weak<engine::GameObject> Glow;

  // Shows `widget`; a tap on the icon runs `onTap` with it.
  void Set(const LobbyWidgetData& widget, std::function<void(const LobbyWidgetData&)> onTap);
  const LobbyWidgetData& Widget() const { return widget_; }
  void SetLifted(bool lifted);

 private:
  LobbyWidgetData widget_;
  std::function<void(const LobbyWidgetData&)> onTap_;
  bool subscribed_ = false;
};
