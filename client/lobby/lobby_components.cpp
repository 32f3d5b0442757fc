#include "client/lobby/lobby_components.h"

#include "client/lobby/card_tile.h"
#include "client/lobby/lobby_deck_presenter.h"
#include "client/lobby/lobby_home_presenter.h"
#include "client/lobby/lobby_menu_presenter.h"
#include "client/lobby/lobby_mini_loading.h"
#include "client/lobby/lobby_widget_menu_element.h"
#include "client/lobby/lobby_widget_menu_view.h"
#include "client/lobby/lobby_widget_track_presenter.h"
#include "client/lobby/lobby_widget_wheel_view.h"
#include "client/lobby/lobby_page_presenter.h"
#include "client/lobby/lobby_top_presenter.h"
#include "client/lobby/popup_lobby.h"
#include "client/lobby/popup_sub_lobby_card_info.h"
#include "client/lobby/popup_sub_lobby_card_list_info.h"
#include "client/lobby/popup_sub_lobby_another_thema_card.h"
#include "client/lobby/popup_sub_lobby_character_info.h"
#include "client/shop/shop_components.h"
#include "platform/engine/templates/component_registry.h"

void RegisterLobbyComponents() {
  RegisterShopComponents();
  auto& r = engine::ComponentRegistry::Get();
  r.Register<PopupLobby>("PopupLobby")
      .BindExplicit("Canvas", &PopupLobby::Canvas)
      .Bind("tf_Window", &PopupLobby::tf_Window)
      .Bind("Top", &PopupLobby::Top, "TopBar")
      .Bind("Menu", &PopupLobby::Menu, "MenuBar")
      .Bind("Pager", &PopupLobby::Pager, "Pages")
      .Bind("Home", &PopupLobby::Home, "Page_Home")
      .Bind("DeckPage", &PopupLobby::DeckPage, "Page_Deck")
      .Bind("MiniLoading", &PopupLobby::MiniLoading, "MiniLoading")
      .Bind("Wheel", &PopupLobby::Wheel, "WidgetWheel")
      .Bind("WidgetTrack", &PopupLobby::WidgetTrack, ".");
  r.Register<LobbyWidgetTrackPresenter>("LobbyWidgetTrackPresenter")
      .Bind("WheelView", &LobbyWidgetTrackPresenter::WheelView, "WidgetWheel")
      .Bind("MenuView", &LobbyWidgetTrackPresenter::MenuView, "WidgetMenu");
  r.Register<LobbyWidgetMenuView>("LobbyWidgetMenuView")
      .Bind("reorderbleList", &LobbyWidgetMenuView::reorderbleList, "Content")
      .Bind("baseElement", &LobbyWidgetMenuView::baseElement, "Element")
      .Bind("CloseBack", &LobbyWidgetMenuView::CloseBack)
      .Bind("btn_Close", &LobbyWidgetMenuView::btn_Close)
      .Bind("txt_Title", &LobbyWidgetMenuView::txt_Title)
      .Bind("txt_Hint", &LobbyWidgetMenuView::txt_Hint)
      .Bind("txt_Close", &LobbyWidgetMenuView::txt_Close);
  r.Register<LobbyWidgetMenuElement>("LobbyWidgetMenuElement")
      .Bind("ToggleObject", &LobbyWidgetMenuElement::ToggleObject, "Toggle")
      .Bind("WidgetIcon", &LobbyWidgetMenuElement::WidgetIcon, "Icon")
      .Bind("NameText", &LobbyWidgetMenuElement::NameText, "txt_Name")
      .Bind("DescText", &LobbyWidgetMenuElement::DescText, "txt_Desc")
      .Bind("Glow", &LobbyWidgetMenuElement::Glow);
  r.Register<LobbyMiniLoading>("LobbyMiniLoading")
      .Bind("go_Window", &LobbyMiniLoading::go_Window, "Window")
      .Bind("txt_Load", &LobbyMiniLoading::txt_Load)
      .Bind("loadAnim", &LobbyMiniLoading::loadAnim);
  r.Register<LobbyWidgetWheelView>("LobbyWidgetWheelView")
      .Bind("WidgetObject", &LobbyWidgetWheelView::WidgetObject, "Wheel")
      .Bind("CloseBG", &LobbyWidgetWheelView::CloseBG)
      .Bind("EditButton", &LobbyWidgetWheelView::EditButton, "btn_Edit")
      .Bind("txt_Edit", &LobbyWidgetWheelView::txt_Edit)
      .BindExplicit("views", &LobbyWidgetWheelView::views);
  r.Register<LobbyTopPresenter>("LobbyTopPresenter")
      .Bind("txt_Nick", &LobbyTopPresenter::txt_Nick)
      .Bind("txt_Level", &LobbyTopPresenter::txt_Level)
      .Bind("txt_Gold", &LobbyTopPresenter::txt_Gold)
      .Bind("txt_Dia", &LobbyTopPresenter::txt_Dia)
      .Bind("btn_GoldPlus", &LobbyTopPresenter::btn_GoldPlus)
      .Bind("btn_DiaPlus", &LobbyTopPresenter::btn_DiaPlus);
  r.Register<LobbyMenuPresenter>("LobbyMenuPresenter")
      .Bind("btn_Shop", &LobbyMenuPresenter::btn_Shop)
      .Bind("btn_Home", &LobbyMenuPresenter::btn_Home)
      .Bind("btn_Deck", &LobbyMenuPresenter::btn_Deck)
      .Bind("btn_Widget", &LobbyMenuPresenter::btn_Widget)
      .Bind("txt_Widget", &LobbyMenuPresenter::txt_Widget)
      .Bind("txt_Shop", &LobbyMenuPresenter::txt_Shop)
      .Bind("txt_Home", &LobbyMenuPresenter::txt_Home)
      .Bind("txt_Deck", &LobbyMenuPresenter::txt_Deck)
      .Bind("img_Active", &LobbyMenuPresenter::img_Active);
  r.Register<LobbyPagePresenter>("LobbyPagePresenter")
      .Bind("page_Shop", &LobbyPagePresenter::page_Shop, "Page_Shop")
      .Bind("page_Home", &LobbyPagePresenter::page_Home, "Page_Home")
      .Bind("page_Deck", &LobbyPagePresenter::page_Deck, "Page_Deck");
  r.Register<LobbyHomePresenter>("LobbyHomePresenter")
      .Bind("txt_CharName", &LobbyHomePresenter::txt_CharName)
      .Bind("txt_CharStyle", &LobbyHomePresenter::txt_CharStyle)
      .Bind("txt_Race", &LobbyHomePresenter::txt_Race)
      .Bind("img_Portrait", &LobbyHomePresenter::img_Portrait)
      .Bind("img_Race", &LobbyHomePresenter::img_Race)
      .Bind("btn_Play", &LobbyHomePresenter::btn_Play)
      .Bind("btn_Training", &LobbyHomePresenter::btn_Training)
      .Bind("txt_Play", &LobbyHomePresenter::txt_Play)
      .Bind("txt_Training", &LobbyHomePresenter::txt_Training);
  r.Register<LobbyDeckPresenter>("LobbyDeckPresenter")
      .Bind("txt_Title", &LobbyDeckPresenter::txt_Title)
      .Bind("txt_Support", &LobbyDeckPresenter::txt_Support)
      .Bind("txt_Average", &LobbyDeckPresenter::txt_Average)
      .Bind("txt_Standby", &LobbyDeckPresenter::txt_Standby)
      .Bind("Characters", &LobbyDeckPresenter::Characters)
      .Bind("Slots", &LobbyDeckPresenter::Slots)
      .Bind("Standby", &LobbyDeckPresenter::Standby)
      .Bind("btn_Support", &LobbyDeckPresenter::btn_Support)
      .Bind("Tooltip", &LobbyDeckPresenter::Tooltip)
      .Bind("btn_TipInfo", &LobbyDeckPresenter::btn_TipInfo)
      .Bind("btn_TipAction", &LobbyDeckPresenter::btn_TipAction)
      .Bind("Banner", &LobbyDeckPresenter::Banner)
      .Bind("txt_TipName", &LobbyDeckPresenter::txt_TipName)
      .Bind("txt_TipInfo", &LobbyDeckPresenter::txt_TipInfo)
      .Bind("txt_TipAction", &LobbyDeckPresenter::txt_TipAction)
      .Bind("txt_Banner", &LobbyDeckPresenter::txt_Banner)
      .BindExplicit("presets", &LobbyDeckPresenter::presets);
  r.Register<CardTile>("CardTile")
      .Bind("img_Frame", &CardTile::img_Frame)
      .Bind("img_Icon", &CardTile::img_Icon)
      .Bind("txt_Cost", &CardTile::txt_Cost)
      .Bind("txt_Name", &CardTile::txt_Name)
      .Bind("txt_Level", &CardTile::txt_Level)
      .Bind("txt_Progress", &CardTile::txt_Progress)
      .Bind("img_Gauge", &CardTile::img_Gauge)
      .Bind("obj_Support", &CardTile::obj_Support)
      .Bind("txt_Support", &CardTile::txt_Support)
      .Bind("obj_Empty", &CardTile::obj_Empty)
      .Bind("img_Splash", &CardTile::img_Splash);
  r.Register<PopupSubLobbyCardInfo>("PopupSubLobbyCardInfo")
      .BindExplicit("Canvas", &PopupSubLobbyCardInfo::Canvas)
      .Bind("tf_Window", &PopupSubLobbyCardInfo::tf_Window)
      .Bind("TileHolder", &PopupSubLobbyCardInfo::TileHolder)
      .Bind("btn_LevelUp", &PopupSubLobbyCardInfo::btn_LevelUp)
      .Bind("btn_Close", &PopupSubLobbyCardInfo::btn_Close)
      .Bind("txt_Name", &PopupSubLobbyCardInfo::txt_Name)
      .Bind("txt_Grade", &PopupSubLobbyCardInfo::txt_Grade)
      .Bind("txt_Desc", &PopupSubLobbyCardInfo::txt_Desc)
      .Bind("txt_Story", &PopupSubLobbyCardInfo::txt_Story)
      .Bind("txt_Stats", &PopupSubLobbyCardInfo::txt_Stats)
      .Bind("txt_LevelUp", &PopupSubLobbyCardInfo::txt_LevelUp)
      .Bind("txt_Close", &PopupSubLobbyCardInfo::txt_Close);
  r.Register<PopupSubLobbyCharacterInfo>("PopupSubLobbyCharacterInfo")
      .BindExplicit("Canvas", &PopupSubLobbyCharacterInfo::Canvas)
      .Bind("tf_Window", &PopupSubLobbyCharacterInfo::tf_Window)
      .Bind("img_Portrait", &PopupSubLobbyCharacterInfo::img_Portrait)
      .Bind("img_Race", &PopupSubLobbyCharacterInfo::img_Race)
      .Bind("txt_Name", &PopupSubLobbyCharacterInfo::txt_Name)
      .Bind("txt_Style", &PopupSubLobbyCharacterInfo::txt_Style)
      .Bind("txt_Race", &PopupSubLobbyCharacterInfo::txt_Race)
      .Bind("txt_Desc", &PopupSubLobbyCharacterInfo::txt_Desc)
      .Bind("txt_Skills", &PopupSubLobbyCharacterInfo::txt_Skills)
      .Bind("txt_Buy", &PopupSubLobbyCharacterInfo::txt_Buy)
      .Bind("txt_Owned", &PopupSubLobbyCharacterInfo::txt_Owned)
      .Bind("txt_Close", &PopupSubLobbyCharacterInfo::txt_Close)
      .Bind("btn_Buy", &PopupSubLobbyCharacterInfo::btn_Buy)
      .Bind("btn_Close", &PopupSubLobbyCharacterInfo::btn_Close)
      .Bind("btn_Cards", &PopupSubLobbyCharacterInfo::btn_Cards)
      .Bind("txt_Cards", &PopupSubLobbyCharacterInfo::txt_Cards);
  r.Register<PopupSubLobbyCardListInfo>("PopupSubLobbyCardListInfo")
      .BindExplicit("Canvas", &PopupSubLobbyCardListInfo::Canvas)
      .Bind("tf_Window", &PopupSubLobbyCardListInfo::tf_Window)
      .Bind("Content", &PopupSubLobbyCardListInfo::Content)
      .Bind("btn_Close", &PopupSubLobbyCardListInfo::btn_Close)
      .Bind("txt_Title", &PopupSubLobbyCardListInfo::txt_Title)
      .Bind("txt_Close", &PopupSubLobbyCardListInfo::txt_Close);
  r.Register<PopupSubLobbyAnotherThemaCard>("PopupSubLobbyAnotherThemaCard")
      .BindExplicit("Canvas", &PopupSubLobbyAnotherThemaCard::Canvas)
      .Bind("tf_Window", &PopupSubLobbyAnotherThemaCard::tf_Window)
      .Bind("Content", &PopupSubLobbyAnotherThemaCard::Content)
      .Bind("btn_Close", &PopupSubLobbyAnotherThemaCard::btn_Close)
      .Bind("btn_Info", &PopupSubLobbyAnotherThemaCard::btn_Info)
      .Bind("btn_Use", &PopupSubLobbyAnotherThemaCard::btn_Use)
      .Bind("txt_Title", &PopupSubLobbyAnotherThemaCard::txt_Title)
      .Bind("txt_Close", &PopupSubLobbyAnotherThemaCard::txt_Close)
      .Bind("txt_Info", &PopupSubLobbyAnotherThemaCard::txt_Info)
      .Bind("txt_Use", &PopupSubLobbyAnotherThemaCard::txt_Use)
      .Bind("txt_Picked", &PopupSubLobbyAnotherThemaCard::txt_Picked)
      .Bind("txt_Empty", &PopupSubLobbyAnotherThemaCard::txt_Empty);
}
