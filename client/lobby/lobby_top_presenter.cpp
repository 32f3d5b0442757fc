/*
 * Binds the top bar's texts to the account. Init subscribes to gold, dia and experience and wires
 * the plus buttons, while Refresh reads nickname, level and both counters in one pass. The
 * callbacks hold weak handles and the subscriptions are tied to this component, so a late change
 * finds nothing to write to.
 */
#include "client/lobby/lobby_top_presenter.h"

#include "client/data/account_data.h"
#include "client/framework/data_facade.h"
#include "client/lobby/card_tile_texts.h"
#include "client/lobby/lobby_view_util.h"
#include "client/lobby/popup_lobby.h"
#include "platform/engine/ui/rich_text.h"

void LobbyTopPresenter::Init(PopupLobby& lobby) {
  // The counters follow the account's values as they change, whoever changed them.
  AccountData& account = DataFacade::Account();
  engine::Weak<LobbyTopPresenter> self(this);
  account.ObservableGold().Subscribe([self](const int32_t& gold) {
    if (self.Alive()) lobby_view::SetText(self->txt_Gold, ThousandsText(gold));
  }).AddTo(static_cast<engine::Component*>(this));
  account.ObservableDia().Subscribe([self](const int32_t& dia) {
    if (self.Alive()) lobby_view::SetText(self->txt_Dia, ThousandsText(dia));
  }).AddTo(static_cast<engine::Component*>(this));
  // The experience value itself is ignored: Refresh reads the account again, so a level that
  // changed along with it is shown too.
  account.ObservableAccountExp().Subscribe([self](const int64_t&) {
    if (self.Alive()) self->Refresh();
  }).AddTo(static_cast<engine::Component*>(this));
  // Held weakly because the buttons' handlers may outlive the lobby page; a click then does
  // nothing.
  engine::Weak<PopupLobby> page(&lobby);
  lobby_view::OnClick(btn_GoldPlus.Get(), [page] {
    if (auto* l = page.Get()) l->OpenShopSection(GoldSection);
  });
  lobby_view::OnClick(btn_DiaPlus.Get(), [page] {
    if (auto* l = page.Get()) l->OpenShopSection(DiaSection);
  });
}

void LobbyTopPresenter::Refresh() {
  AccountData& account = DataFacade::Account();
  const UserDB& user = account.user();
  const std::string& nick = account.loginData().NickName;
  // The nickname is the player's own text: shown as typed, never as markup.
  lobby_view::SetText(txt_Nick, engine::ui::EscapeRichText(nick.empty() ? account.loginData().Id : nick));
  lobby_view::SetText(txt_Level, std::to_string(user.Level.Level));
  lobby_view::SetText(txt_Gold, ThousandsText(account.Coin()));
  lobby_view::SetText(txt_Dia, ThousandsText(account.Dia()));
}
