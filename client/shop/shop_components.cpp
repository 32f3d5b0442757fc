/*
 * Ties the field names of the shop page and five popups to C++ members through the engine's
 * component registry. One guarded function makes six registrations, each a chain that starts with
 * the class's type name and goes on with pairs of a string and a member pointer. The compiler
 * checks the member pointer but not the string, so a misspelt string still builds. Run the
 * function before anything looks these classes up by name. The server notice banner is not among
 * them: its own header declares a separate registration function.
 */
#include "client/shop/shop_components.h"

#include "client/shop/lobby_shop_presenter.h"
#include "client/shop/popup_sub_daily_check.h"
#include "client/shop/popup_sub_lobby_reward.h"
#include "client/shop/popup_sub_notice.h"
#include "client/shop/popup_sub_option.h"
#include "client/shop/popup_sub_ranking.h"
#include "platform/engine/templates/component_registry.h"

// To add a field, declare it in its class and add one binding here with the same spelling.
// Renaming a member breaks the build at its binding, which is the reminder to change the string
// beside it as well.
void RegisterShopComponents() {
  // The flag outlives the call, so a second call finds it set and registers nothing twice.
  static bool done = false;
  if (done) return;
  // Set before the first registration, so a call made while the chains below are still running
  // also returns at once.
  done = true;
  // Held by reference: a plain auto would copy the registry and the bindings would go into the
  // copy.
  auto& r = engine::ComponentRegistry::Get();
  // The only one of the six classes with no Canvas binding; every field goes through Bind.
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
  // Here and in the four popups below, Canvas goes through BindExplicit and all other fields
  // through Bind. Keep that split when a chain is copied for a new popup.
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
  // This class spells its button Btn_Close where the reward popup has btn_Close. Each string
  // follows its own class, so a line pasted from another chain needs its capitals checked.
  r.Register<PopupSubDailyCheck>("PopupSubDailyCheck")
      .BindExplicit("Canvas", &PopupSubDailyCheck::Canvas)
      .Bind("tf_Window", &PopupSubDailyCheck::tf_Window)
      .Bind("Slots", &PopupSubDailyCheck::Slots)
      .Bind("Btn_Close", &PopupSubDailyCheck::Btn_Close)
      .Bind("txt_Period", &PopupSubDailyCheck::txt_Period)
      .Bind("txt_Title", &PopupSubDailyCheck::txt_Title)
      .Bind("txt_Close", &PopupSubDailyCheck::txt_Close);
  // Two close buttons are bound, btn_Close and btn_DetailClose. Swapping their strings would still
  // compile and exchange the two buttons. The title field is txt_title here, not txt_Title.
  r.Register<PopupSubNotice>("PopupSubNotice")
      .BindExplicit("Canvas", &PopupSubNotice::Canvas)
      .Bind("tf_Window", &PopupSubNotice::tf_Window)
      .Bind("Rows", &PopupSubNotice::Rows)
      .Bind("btn_Close", &PopupSubNotice::btn_Close)
      .Bind("go_DetailWindow", &PopupSubNotice::go_DetailWindow)
      .Bind("btn_DetailClose", &PopupSubNotice::btn_DetailClose)
      .Bind("img_DetailBack", &PopupSubNotice::img_DetailBack)
      .Bind("txt_Header", &PopupSubNotice::txt_Header)
      .Bind("txt_content", &PopupSubNotice::txt_content)
      .Bind("txt_title", &PopupSubNotice::txt_title)
      .Bind("txt_author", &PopupSubNotice::txt_author)
      .Bind("txt_date", &PopupSubNotice::txt_date)
      .Bind("txt_DetailClose", &PopupSubNotice::txt_DetailClose);
  // All, Demon and Runner each have a Btn_ and a txt_ binding. The two are independent, so a new
  // entry of this kind needs both lines.
  r.Register<PopupSubRanking>("PopupSubRanking")
      .BindExplicit("Canvas", &PopupSubRanking::Canvas)
      .Bind("tf_Window", &PopupSubRanking::tf_Window)
      .Bind("Rows", &PopupSubRanking::Rows)
      .Bind("MyRank", &PopupSubRanking::MyRank)
      .Bind("Btn_Close", &PopupSubRanking::Btn_Close)
      .Bind("Btn_All", &PopupSubRanking::Btn_All)
      .Bind("Btn_Demon", &PopupSubRanking::Btn_Demon)
      .Bind("Btn_Runner", &PopupSubRanking::Btn_Runner)
      .Bind("txt_Header", &PopupSubRanking::txt_Header)
      .Bind("txt_All", &PopupSubRanking::txt_All)
      .Bind("txt_Demon", &PopupSubRanking::txt_Demon)
      .Bind("txt_Runner", &PopupSubRanking::txt_Runner)
      .Bind("txt_Empty", &PopupSubRanking::txt_Empty);
  // Names follow no single pattern here: soundSwitch goes with txt_Sound, bgmSwitch with txt_BGM,
  // languageBtn with txt_language. Copy the member's spelling instead of deriving it.
  r.Register<PopupSubOption>("PopupSubOption")
      .BindExplicit("Canvas", &PopupSubOption::Canvas)
      .Bind("tf_Window", &PopupSubOption::tf_Window)
      .Bind("soundSwitch", &PopupSubOption::soundSwitch)
      .Bind("bgmSwitch", &PopupSubOption::bgmSwitch)
      .Bind("guideSwitch", &PopupSubOption::guideSwitch)
      .Bind("vibeSwitch", &PopupSubOption::vibeSwitch)
      .Bind("googleConnection", &PopupSubOption::googleConnection)
      .Bind("facebookConnection", &PopupSubOption::facebookConnection)
      .Bind("appleConnection", &PopupSubOption::appleConnection)
      .Bind("logoutBtn", &PopupSubOption::logoutBtn)
      .Bind("serviceTermsBtn", &PopupSubOption::serviceTermsBtn)
      .Bind("servicePolicyBtn", &PopupSubOption::servicePolicyBtn)
      .Bind("languageBtn", &PopupSubOption::languageBtn)
      .Bind("btn_Close", &PopupSubOption::btn_Close)
      .Bind("txt_Header", &PopupSubOption::txt_Header)
      .Bind("txt_AppVersion", &PopupSubOption::txt_AppVersion)
      .Bind("txt_language", &PopupSubOption::txt_language)
      .Bind("txt_Sound", &PopupSubOption::txt_Sound)
      .Bind("txt_BGM", &PopupSubOption::txt_BGM)
      .Bind("txt_Guide", &PopupSubOption::txt_Guide)
      .Bind("txt_Vibe", &PopupSubOption::txt_Vibe)
      .Bind("txt_Logout", &PopupSubOption::txt_Logout)
      .Bind("txt_Terms", &PopupSubOption::txt_Terms)
      .Bind("txt_Policy", &PopupSubOption::txt_Policy);
}
