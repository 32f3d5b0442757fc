#pragma once
// The widget wheel's edit menu: every widget but the first in a list the player reorders by
// dragging. Closing it writes the shown order into the shared widget list and sorts it, so
// the wheel shows the widgets in that order; a tap on a widget's icon closes it and chooses
// that widget.
#include <functional>
#include <vector>

#include "client/lobby/lobby_widget_data.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/widgets/reorderable_list.h"

class LobbyWidgetMenuElement;

class LobbyWidgetMenuView : public engine::Component {
 public:
  const char* TypeName() const override { return "LobbyWidgetMenuView"; }
  engine::Weak<engine::widgets::ReorderableList> reorderbleList;
  // The row copied into the list's content (kept hidden outside it).
  engine::Weak<engine::GameObject> baseElement;
  // The dimmed area around the panel and the panel's own button: both close the menu.
  engine::Weak<engine::GameObject> CloseBack, btn_Close;
  engine::Weak<engine::ui::Text> txt_Title, txt_Hint, txt_Close;

  // `closeAction` runs after every close, with the chosen widget or nullptr.
  void Init(LobbyWidgetList list, std::function<void(const LobbyWidgetData*)> closeAction);
  // Element i shows list[i + 1]; elements past the list are hidden.
  void Set(LobbyWidgetList list);
  // Writes OrderIndex = place + 1 for each shown element and sorts the list by it. A shown
  // widget missing from the list leaves the list exactly as it was; false then.
  bool Close();
  void OnClickCloseButton();
  void OnClickMenuButton(const LobbyWidgetData& widget);
  void LanguageUpdate();

  void Show(bool show);
  bool IsShown() const;
  // The rows in their current order, shown ones only.
  std::vector<LobbyWidgetMenuElement*> ShownElements() const;

 private:
  engine::GameObject* Content() const;

  LobbyWidgetList list_;
  std::function<void(const LobbyWidgetData*)> closeAction_;
  bool isLoadFinish = false;
};
