/*
 * Connects the wheel and its edit menu to one shared widget list and turns a chosen widget id into
 * an action. Init builds the list before it hands it to the two views, as both read it at once. A
 * choice in either view ends in GoToWidget. The list is emptied and refilled in place, never
 * replaced, so the pointers the views hold keep showing the current entries.
 */
#include "client/lobby/lobby_widget_track_presenter.h"

#include "client/data/config_meta_data.h"
#include "client/data/meta_data_manager.h"
#include "client/data/str_meta.h"
#include "client/framework/UI/flow_manager.h"
#include "client/framework/UI/message_manager.h"
#include "client/framework/facade_manager.h"
#include "client/lobby/lobby_match_start.h"
#include "client/lobby/lobby_view_util.h"
#include "client/lobby/lobby_widget_menu_view.h"
#include "client/lobby/lobby_widget_wheel_view.h"
#include "client/tutorial/tutorial_start.h"
#include "platform/engine/app/app.h"

void LobbyWidgetTrackPresenter::Init(PopupLobby& lobby) {
  m_PopupLobby = &lobby;
  LoadWidgetData();
  engine::Weak<LobbyWidgetTrackPresenter> self(this);
  if (LobbyWidgetWheelView* wheel = WheelView.Get()) {
    wheel->Init(widgetDataList, [self](const LobbyWidgetData& widget) {
      if (self.Alive()) self->OnClickWheelButton(widget);
    });
    lobby_view::OnClick(wheel->EditButton.Get(), [self] {
      if (self.Alive()) self->OpenMenu();
    });
    wheel->Show(false, false);
  }
  if (LobbyWidgetMenuView* menu = MenuView.Get()) {
    menu->Init(widgetDataList, [self](const LobbyWidgetData* widget) {
      if (self.Alive()) self->OnClicMenuButton(widget);
    });
    menu->Show(false);
  }
}

void LobbyWidgetTrackPresenter::LoadWidgetData() {
  widgetDataList->clear();
  for (LobbyWidgetData& w : lobby_widgets::Build()) widgetDataList->push_back(std::move(w));
}

void LobbyWidgetTrackPresenter::OpenMenu() {
  LobbyWidgetMenuView* menu = MenuView.Get();
  // A menu already open is left alone: Set would refill its rows from the list and drop a drag
  // order not yet written.
  if (!menu || menu->IsShown()) return;
  // Labelled again in the language in use now.
  menu->Set(widgetDataList);
  menu->Show(true);
}

void LobbyWidgetTrackPresenter::OnClickWheelButton(const LobbyWidgetData& widget) { GoToWidget(widget.Id); }

void LobbyWidgetTrackPresenter::OnClicMenuButton(const LobbyWidgetData* widget) {
  // By now the menu has sorted the shared list, so laying the wheel out again is enough to show
  // the new order.
  if (LobbyWidgetWheelView* wheel = WheelView.Get()) wheel->Set(widgetDataList);
  if (LobbyWidgetMenuView* menu = MenuView.Get()) menu->Show(false);
  if (widget) GoToWidget(widget->Id);
}

void LobbyWidgetTrackPresenter::GoToWidget(int64_t id) {
  if (id < lobby_widgets::FirstId || id > lobby_widgets::LastId) return;
  if (LobbyWidgetWheelView* wheel = WheelView.Get()) wheel->Show(false, false);
  FlowManager* flow = FacadeManager::Flow.Get();
  auto open = [flow](PopupStyle style) {
    if (flow) flow->ChangeSubPopup(style, PopupData{});
  };
  auto link = [](const char* key) {
    MetaDataManager* meta = FacadeManager::Meta;
    // A missing store, config or key gives no address and ends in the message below, just as an
    // empty address does.
    const std::optional<std::string> url = meta && meta->Config ? meta->Config->Get(key) : std::nullopt;
    if (url && !url->empty() && engine::App::OpenUrl(*url)) return;
    // No page configured, or one the browser may not open: say so rather than do nothing.
    MessageManager::ShowMsg(StrMeta::Get("WIDGET_LINK_NONE"), "CONFIRM", "");
  };
  // Id 90000004 gives 3, the runner tutorial. Offsets 8 to 10 pass the range check but have no
  // case of their own, so they show a message.
  switch (id - lobby_widgets::FirstId) {
    case 0: open(PopupStyle::SubLobbyNotice); break;
    case 1: open(PopupStyle::SubLobbyRanking); break;
    case 2: open(PopupStyle::SubLobbyDailyCheck); break;
    case 3: StartTutorial(RacesType::Runner, false); break;
    case 4: StartTutorial(RacesType::Demon, false); break;
    case 5: link("WIDGET_CAFE_LINK"); break;
    case 6: link("WIDGET_OPENCHAT_LINK"); break;
    case 7: open(PopupStyle::SubLobbyOption); break;
    default: MessageManager::ShowMsg(StrMeta::Get("NOT_YET"), "CONFIRM", ""); break;
  }
}

void LobbyWidgetTrackPresenter::StartTutorial(RacesType race, bool justReady) {
  // The match loading is handed over as a callback rather than started here, so when it runs is up
  // to TutorialStart.
  TutorialStart::Start(race, justReady, [] { LobbyMatchStart::LoadingStart(InGameLoading::Tutorial, true); });
}
