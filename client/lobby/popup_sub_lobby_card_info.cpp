/*
 * Shows one card from its chart row and runs its level-up through the lobby's purchases. Show
 * stores the id and Refresh draws from it; LevelUp sends the same id and has Refresh run again
 * when the purchase answers, so the new state is read back from the shared data rather than passed
 * along.
 */
#include "client/lobby/popup_sub_lobby_card_info.h"

#include "client/data/account_data.h"
#include "client/data/card_meta_data.h"
#include "client/data/level_meta_data.h"
#include "client/data/meta_data_manager.h"
#include "client/data/str_meta.h"
#include "client/framework/UI/flow_manager.h"
#include "client/framework/UI/message_manager.h"
#include "client/framework/UI/popup_manager.h"
#include "client/framework/data_facade.h"
#include "client/framework/facade_manager.h"
#include "client/lobby/card_tile.h"
#include "client/lobby/card_tile_texts.h"
#include "client/lobby/lobby_purchases.h"
#include "client/lobby/lobby_view_util.h"
#include "client/lobby/popup_lobby.h"
#include "client/data/enum_names.h"
#include "client/data/records.h"

void PopupSubLobbyCardInfo::Initialize() {
  PopupSub::Initialize();
  if (built_) return;
  built_ = true;
  // The one tile is built here and refilled by Refresh; if it cannot be made, tile_ stays empty
  // and the texts still show.
  if (CardTile* tile = CardTile::Create(TileHolder.Get(), {0.f, 0.f}, 1.6f)) tile_ = engine::Weak<CardTile>(tile);
  lobby_view::OnClick(btn_LevelUp.Get(), [this] { LevelUp(); });
  lobby_view::OnClick(btn_Close.Get(), [] { FacadeManager::Flow->CloseSubPopup(PopupStyle::SubLobbyCardInfo); });
}

void PopupSubLobbyCardInfo::Show(const PopupData& data) {
  PopupSub::Show(data);
  cardId_ = 0;
  if (const Args* args = data.Get<Args>()) cardId_ = args->cardId;
  Refresh();
}

void PopupSubLobbyCardInfo::Refresh() {
  MetaDataManager* meta = FacadeManager::Meta;
  const CardData* card = meta ? meta->Card->Get(cardId_) : nullptr;
  if (CardTile* tile = tile_.Get(); tile && meta) tile->Set(card, *meta, DataFacade::Account());
  lobby_view::SetText(txt_Close, StrMeta::Get("CLOSE"));
  // Without a chart row there is nothing to level up, and the return keeps the code below from
  // reading a null card.
  if (!card) {
    lobby_view::SetText(txt_Name, "");
    lobby_view::SetActive(btn_LevelUp, false);
    return;
  }
  lobby_view::SetText(txt_Name, card->name);
  lobby_view::SetText(txt_Grade, std::string(EnumName(card->grade)));
  lobby_view::SetText(txt_Desc, card->desc);
  lobby_view::SetText(txt_Story, card->story);
  lobby_view::SetText(txt_Stats, StrMeta::Get("CARD_POWER") + " " + std::to_string(card->power) + "    " +
                                     StrMeta::Get("CARD_CREDIT") + " " + std::to_string(card->credit));
  // A copy, so the level calls below cannot touch the shared chart row.
  CardData levelled = *card;
  const bool max = meta->Level->IsCardMaxLevel(levelled);
  const bool owned = DataFacade::Account().GetMyCardDB(card->num) != nullptr;
  // Experience and gold are not checked here: when either is short the button still shows, and the
  // tap ends in one of LevelUp's notices.
  lobby_view::SetActive(btn_LevelUp, owned && !max);
  lobby_view::SetText(txt_LevelUp,
                      StrMeta::Get("UPGRADE") + "  " + ThousandsText(meta->Level->GetNeedLevelUpGold(levelled)));
}

void PopupSubLobbyCardInfo::LevelUp() {
  auto* lobby = dynamic_cast<PopupLobby*>(FacadeManager::Popup->GetPopup(PopupStyle::Lobby));
  LobbyPurchases* purchases = lobby ? lobby->Purchases() : nullptr;
  if (!purchases) return;
  // The answer may come after either popup is gone, so the callback holds weak references and
  // tests each before use.
  engine::Weak<PopupSubLobbyCardInfo> self(this);
  engine::Weak<PopupLobby> page(lobby);
  const auto result = purchases->CardLevelUp(cardId_, [self, page](LobbyPurchases::Result r) {
    // Only success is announced here, but the redraws below follow whatever the result was.
    if (r == LobbyPurchases::Result::Done) MessageManager::ShowNotice(StrMeta::Get("LEVEL_UP"));
    if (self.Alive()) self->Refresh();
    if (page.Alive()) page->RefreshPages();
  });
  // These two refusals are taken from the call's return value, not from the callback.
  if (result == LobbyPurchases::Result::NotEnoughExp) MessageManager::ShowNotice(StrMeta::Get("MSG_NOT_ENOUGH_CARD_EXP"));
  if (result == LobbyPurchases::Result::NotEnoughCoin) MessageManager::ShowNotice(StrMeta::Get("MSG_NOT_ENOUGH_COIN"));
}
