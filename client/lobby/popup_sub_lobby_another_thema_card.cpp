/*
 * Fills a grid of card tiles on each opening and keeps one picked id for the two action buttons.
 * Show rebuilds cards_ and clears the pick, a tap sends its index to Pick, and Use and Info work
 * from picked_ alone, where 0 means nothing is picked. tiles_ is a pool that grows and is never
 * cut back, and tile i stands for cards_[i], so the two must keep the same order.
 */
#include "client/lobby/popup_sub_lobby_another_thema_card.h"

#include <algorithm>

#include "client/data/account_data.h"
#include "client/data/card_meta_data.h"
#include "client/data/meta_data_manager.h"
#include "client/data/records.h"
#include "client/data/str_meta.h"
#include "client/framework/UI/flow_manager.h"
#include "client/framework/UI/popup_manager.h"
#include "client/framework/data_facade.h"
#include "client/framework/facade_manager.h"
#include "client/lobby/card_tile.h"
#include "client/lobby/lobby_deck_model.h"
#include "client/lobby/lobby_deck_presenter.h"
#include "client/lobby/lobby_view_util.h"
#include "client/lobby/popup_lobby.h"
#include "client/lobby/popup_sub_lobby_card_info.h"

namespace {
// Null when there is no popup manager, no lobby, or a popup of another type in that slot; callers
// check before using it.
PopupLobby* Lobby() {
  return FacadeManager::Popup ? dynamic_cast<PopupLobby*>(FacadeManager::Popup->GetPopup(PopupStyle::Lobby)) : nullptr;
}
}  // namespace

void PopupSubLobbyAnotherThemaCard::Initialize() {
  PopupSub::Initialize();
  if (built_) return;
  built_ = true;
  lobby_view::OnClick(btn_Close.Get(), [] { FacadeManager::Flow->CloseSubPopup(PopupStyle::SubLobbyAnotherThemaCard); });
  lobby_view::OnClick(btn_Info.Get(), [this] { Info(); });
  lobby_view::OnClick(btn_Use.Get(), [this] { Use(); });
}

void PopupSubLobbyAnotherThemaCard::Show(const PopupData& data) {
  PopupSub::Show(data);
  const Args* args = data.Get<Args>();
  const CharacterData* character = args ? args->character : nullptr;
  MetaDataManager* meta = FacadeManager::Meta;
  PopupLobby* lobby = Lobby();
  cards_.clear();
  // A pick from the last showing must not survive, since that card may not be in the new list.
  picked_ = 0;
  if (character && meta) {
    cards_ = meta->Card->GetAnotherThemaCardIDs(*character);
    // Cards already lent to this preset are not offered again.
    if (lobby && lobby->Deck()) {
      const std::vector<int64_t> lent = lobby->Deck()->GetCurAnotherThemaCard();
      std::erase_if(cards_, [&lent](int64_t id) { return std::find(lent.begin(), lent.end(), id) != lent.end(); });
    }
  }
  lobby_view::SetText(txt_Title, StrMeta::Get("SUPPORT"));
  lobby_view::SetText(txt_Close, StrMeta::Get("CLOSE"));
  lobby_view::SetText(txt_Info, StrMeta::Get("INFO"));
  lobby_view::SetText(txt_Use, StrMeta::Get("USE"));
  lobby_view::SetText(txt_Picked, "");
  lobby_view::SetText(txt_Empty, cards_.empty() ? StrMeta::Get("MSG_SUPPORT_CARD_NO_CARD") : "");
  AccountData& account = DataFacade::Account();
  // Makes only the tiles the pool lacks: with 8 from before and 10 cards, two are added. Tile 5 is
  // column 1 of row 1, so x is (1 - 1.5) * 225 = -112.5 and y is -290 * 1.5 - 10 = -445.
  for (size_t i = tiles_.size(); i < cards_.size(); ++i) {
    const float x = (static_cast<float>(i % Columns) - 1.5f) * CellW;
    const float y = -CellH * (static_cast<float>(i / Columns) + 0.5f) - 10.f;
    CardTile* tile = CardTile::Create(Content.Get(), {x, y}, 0.9f);
    // Stopping at the first failure keeps tile i paired with cards_[i]; skipping one would shift
    // the rest.
    if (!tile) break;
    // Rows hang from the top of the list, which grows downwards.
    engine::Transform& t = tile->Owner()->GetTransform();
    t.SetAnchors({0.5f, 1.f}, {0.5f, 1.f});
    t.SetAnchoredPosition({x, y});
    // Captures the index, not the card id, because the tile is reused for whichever card holds
    // that place next time.
    tile->onClick = [this, i](int64_t) { Pick(i); };
    tiles_.emplace_back(tile);
  }
  // Runs over the whole pool, so tiles left from a longer list are hidden.
  for (size_t i = 0; i < tiles_.size(); ++i) {
    CardTile* tile = tiles_[i].Get();
    if (!tile) continue;
    const CardData* card = i < cards_.size() && meta ? meta->Card->Get(cards_[i]) : nullptr;
    tile->Owner()->SetActive(card != nullptr);
    if (meta) tile->Set(card, *meta, account);
  }
  if (engine::GameObject* content = Content.Get()) {
    engine::Transform& t = content->GetTransform();
    // Rounds up to whole rows: 5 cards give (5 + 3) / 4 = 2 rows, 580 high, and no cards give 0.
    const size_t rows = (cards_.size() + Columns - 1) / Columns;
    t.SetSizeDelta({t.SizeDelta().x, CellH * static_cast<float>(rows)});
    t.SetAnchoredPosition({t.AnchoredPosition().x, 0.f});
  }
  lobby_view::SetActive(btn_Info, false);
  lobby_view::SetActive(btn_Use, false);
}

void PopupSubLobbyAnotherThemaCard::Pick(size_t index) {
  if (index >= cards_.size()) return;
  picked_ = cards_[index];
  MetaDataManager* meta = FacadeManager::Meta;
  const CardData* card = meta ? meta->Card->Get(picked_) : nullptr;
  lobby_view::SetText(txt_Picked, card ? card->name : "");
  lobby_view::SetActive(btn_Info, true);
  lobby_view::SetActive(btn_Use, true);
}

void PopupSubLobbyAnotherThemaCard::Use() {
  // Copied before the close, so the id handed to the deck page does not depend on this popup's
  // state afterwards.
  const int64_t id = picked_;
  if (id <= 0) return;
  PopupLobby* lobby = Lobby();
  FacadeManager::Flow->CloseSubPopup(PopupStyle::SubLobbyAnotherThemaCard);
  if (lobby && lobby->DeckPage.Get()) lobby->DeckPage->UseSupportCard(id);
}

void PopupSubLobbyAnotherThemaCard::Info() {
  if (picked_ > 0) FacadeManager::Flow->ChangeSubPopup(PopupSubLobbyCardInfo::Args{picked_});
}
