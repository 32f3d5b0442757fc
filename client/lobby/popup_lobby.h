#pragma once
// The lobby's root page: creates the deck model, runs the play checks of the Play and
// Training buttons and hands the battle deck to the match, asks for the server time on each
// showing and opens the daily attendance when it is due, and shows the network error a
// cancelled match left behind.
#include <memory>
#include <string>
#include <vector>

#include "client/framework/UI/popup_base.h"
#include "client/framework/lobby_error_msg.h"
#include "client/lobby/lobby_types.h"
#include "client/shop/random_box_link.h"
#include "client/data/const.h"
#include "platform/engine/ui/text.h"
#include "platform/rx/reactive_property.h"

class LobbyDeckModel;
class LobbyPurchases;
class LobbyTopPresenter;
class LobbyMenuPresenter;
class LobbyPagePresenter;
class LobbyHomePresenter;
class LobbyDeckPresenter;
class LobbyMiniLoading;
class LobbyWidgetWheelView;
class LobbyWidgetTrackPresenter;
class LobbyShopPresenter;
class LobbyRewardPresenter;
class LobbyVictorySlots;

class PopupLobby : public PopupBase {
 public:
  const char* TypeName() const override { return "PopupLobby"; }
  // Left by the relay client when a match could not be loaded; shown once by the next Show.
  static inline std::string& ERROR_MSG = LobbyErrorMsg::ERROR_MSG;
  static constexpr const char* Sound_Lobby = "bgm_lobby";

  // Opened with: the menu page to show (the home page when opened with nothing).
  struct Args {
    static constexpr PopupStyle kStyle = PopupStyle::Lobby;
    LobbyMenuState state = LobbyMenuState::Home;
  };

  PopupLobby();
  ~PopupLobby() override;

  void Initialize() override;
  void Show(const PopupData& data) override;

  void ServerTimeUpdate(Const::SystemTime now);
  void AutoDailyCheck(Const::SystemTime now);
  void GamePlay(bool isTraining);
  bool CheckCard(const std::vector<int64_t>& battleDeck);
  // Every box of the lobby opens here (the shop's boxes, the box purchase popup, the timed
  // rewards and the profile reach it through RandomBoxLink): the request's roll, payment and
  // gift in one write; when it is answered the pages and counters show the new state and, on
  // success, the reveal opens with what the box gave. A refusal or a failed write is said in a
  // message (a purchase still waiting for earlier writes says nothing).
  ShopPurchase::Result ShowRandomBox(RandomBoxRequest request);

  LobbyDeckModel* Deck() const { return deck_.get(); }
  LobbyPurchases* Purchases() const { return purchases_.get(); }
  LobbyMenuState State() const { return state_.Value(); }
  // Opens the page of `state` at once (the pager, the menu highlight and the page's contents
  // follow).
  // The shop page opens scrolled to `shopSection` (0 its top, 1 dia goods, 2 gold goods).
  void SetState(LobbyMenuState state, int shopSection = 0);
  // The same with the page sliding in (menu taps); dropped while a page change runs.
  void ChangeState(LobbyMenuState state, int shopSection = 0);
  // The top bar's plus buttons: on the shop page it scrolls there; elsewhere the shop slides
  // in at that section.
  void OpenShopSection(int shopSection);
  // The device's back key: closes the widget edit menu when it is open, else asks whether to
  // quit.
  void OnBackKey();
  // Every page and the top bar shown again from the models (after a purchase or selection).
  void RefreshPages();
  // Re-labels every page; after a real change of language the charts are reloaded first,
  // behind the mini loading overlay.
  void LanguageUpdate();

  engine::Weak<LobbyTopPresenter> Top;
  engine::Weak<LobbyMenuPresenter> Menu;
  engine::Weak<LobbyPagePresenter> Pager;
  engine::Weak<LobbyHomePresenter> Home;
  engine::Weak<LobbyDeckPresenter> DeckPage;
  engine::Weak<LobbyMiniLoading> MiniLoading;
  engine::Weak<LobbyWidgetWheelView> Wheel;
  // The wheel's presenter, with its edit menu.
  engine::Weak<LobbyWidgetTrackPresenter> WidgetTrack;
  // The shop page, made under the pager's Shop page when the lobby first shows.
  engine::Weak<LobbyShopPresenter> ShopPage;
  // The home page's daily and core reward boxes, made with it.
  engine::Weak<LobbyRewardPresenter> HomeRewards;
  // The home page's four victory box slots, filled at each server time.
  engine::Weak<LobbyVictorySlots> VictorySlots;
  // Whether the daily attendance was opened by the last server-time answer (tests).
  bool dailyCheckOpened = false;

 protected:
  void Update() override;

 private:
  void Relabel();
  void LoadSounds();
  // Half a second after a page change: the first stay on the home page opens its tutorial.
  void CheckTutorial();
  std::unique_ptr<LobbyDeckModel> deck_;
  std::unique_ptr<LobbyPurchases> purchases_;
  rx::ReactiveProperty<LobbyMenuState> state_{LobbyMenuState::None};
  int32_t currentLang_ = 1;
  bool initialized_ = false;
  bool viewsReady_ = false;
  bool soundsLoaded_ = false;
};
