#pragma once
// The widget wheel's presenter: owns the widget list the wheel and its edit menu share, runs
// what a chosen widget does, opens the edit menu from the wheel's edit button and shows the
// wheel in the menu's new order once it closes. Also the start of a tutorial match, which the
// lobby's play check uses too.
#include <cstdint>

#include "client/data/enums.h"
#include "client/lobby/lobby_widget_data.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"

class PopupLobby;
class LobbyWidgetWheelView;
class LobbyWidgetMenuView;

class LobbyWidgetTrackPresenter : public engine::Component {
 public:
  const char* TypeName() const override { return "LobbyWidgetTrackPresenter"; }
  engine::Weak<LobbyWidgetWheelView> WheelView;
  engine::Weak<LobbyWidgetMenuView> MenuView;

  // Builds the list, hands it to the wheel and the edit menu and hides both.
  void Init(PopupLobby& lobby);
  // What a tap on widget `id` does (the wheel closes first); ids outside the table do nothing.
  void GoToWidget(int64_t id);
  void OnClickWheelButton(const LobbyWidgetData& widget);
  // The edit menu's close: the wheel in the new order, the menu hidden, then the widget chosen
  // there, if any.
  void OnClicMenuButton(const LobbyWidgetData* widget);
  // The wheel's edit button.
  void OpenMenu();
  const LobbyWidgetList& GetWidgetDataList() const { return widgetDataList; }
  // Empties the list and builds it again in the table's order.
  void LoadWidgetData();

  // Selects the race's first character, hands it the tutorial theme's cards and, unless
  // justReady, starts the tutorial's match loading.
  static void StartTutorial(RacesType race, bool justReady);

 private:
  LobbyWidgetList widgetDataList = std::make_shared<std::vector<LobbyWidgetData>>();
  PopupLobby* m_PopupLobby = nullptr;
};
