#include "client/shop/shop_components.h"

#include "client/shop/lobby_shop_presenter.h"
#include "client/shop/popup_sub_daily_check.h"
#include "client/shop/popup_sub_lobby_reward.h"
#include "platform/engine/templates/component_registry.h"

void RegisterShopComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  auto& r = engine::ComponentRegistry::Get();
  r.Register<LobbyShopPresenter>("LobbyShopPresenter")
      .Bind("txt_Title", &LobbyShopPresenter::txt_Title)
      .Bind("Txt_DailyGoodsTimer", &LobbyShopPresenter::Txt_DailyGoodsTimer)
      .Bind("ShopScrollView", &LobbyShopPresenter::ShopScrollView)
      .Bind("Content", &LobbyShopPresenter::Content)
      .Bind("ItemBuyView", &LobbyShopPresenter::ItemBuyView)
      .Bind("Background", &LobbyShopPresenter::Background)
      .Bind("Btn_Buy", &LobbyShopPresenter::Btn_Buy)
      .Bind("Btn_Cancel", &LobbyShopPresenter::Btn_Cancel)
      .Bind("txt_BuyName", &LobbyShopPresenter::txt_BuyName)
      .Bind("txt_BuyPrice", &LobbyShopPresenter::txt_BuyPrice)
      .Bind("txt_BuyDesc", &LobbyShopPresenter::txt_BuyDesc)
      .Bind("txt_Buy", &LobbyShopPresenter::txt_Buy)
      .Bind("txt_Cancel", &LobbyShopPresenter::txt_Cancel)
      .Bind("img_BuyItem", &LobbyShopPresenter::img_BuyItem);
  r.Register<PopupSubLobbyReward>("PopupSubLobbyReward")
      .BindExplicit("Canvas", &PopupSubLobbyReward::Canvas)
      .Bind("tf_Window", &PopupSubLobbyReward::tf_Window)
      .Bind("go_BoxWindow", &PopupSubLobbyReward::go_BoxWindow)
      .Bind("btn_Open", &PopupSubLobbyReward::btn_Open)
      .Bind("go_CardWindow", &PopupSubLobbyReward::go_CardWindow)
      .Bind("btn_Close", &PopupSubLobbyReward::btn_Close)
      .Bind("tf_Circle", &PopupSubLobbyReward::tf_Circle)
      .Bind("Content", &PopupSubLobbyReward::Content)
      .Bind("tf_AppearLoc", &PopupSubLobbyReward::tf_AppearLoc)
      .Bind("img_Box", &PopupSubLobbyReward::img_Box)
      .Bind("txt_Title", &PopupSubLobbyReward::txt_Title)
      .Bind("txt_Open", &PopupSubLobbyReward::txt_Open)
      .Bind("txt_Close", &PopupSubLobbyReward::txt_Close);
  r.Register<PopupSubDailyCheck>("PopupSubDailyCheck")
      .BindExplicit("Canvas", &PopupSubDailyCheck::Canvas)
      .Bind("tf_Window", &PopupSubDailyCheck::tf_Window)
      .Bind("Slots", &PopupSubDailyCheck::Slots)
      .Bind("Btn_Close", &PopupSubDailyCheck::Btn_Close)
      .Bind("txt_Period", &PopupSubDailyCheck::txt_Period)
      .Bind("txt_Title", &PopupSubDailyCheck::txt_Title)
      .Bind("txt_Close", &PopupSubDailyCheck::txt_Close);
}
