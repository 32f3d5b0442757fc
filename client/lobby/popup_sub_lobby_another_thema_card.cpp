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
#include "client/lobby/card_equip_view.h"
#include "client/lobby/inner_reused_scroll.h"
#include "platform/task/waits.h"
#include "client/lobby/lobby_deck_model.h"
#include "client/lobby/lobby_deck_presenter.h"
#include "client/lobby/lobby_view_util.h"
#include "client/lobby/popup_lobby.h"
#include "client/lobby/sub_card_info_presenter.h"

namespace {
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
  Fill().Forget();
  lobby_view::SetActive(btn_Info, false);
  lobby_view::SetActive(btn_Use, false);
}

task::Task<void> PopupSubLobbyAnotherThemaCard::Fill() {
  const uint64_t serial = ++fillSerial_;
  engine::Weak<PopupSubLobbyAnotherThemaCard> self(this);
  while (self.Alive() && self->ReusedScroll.Get() && !self->ReusedScroll->IsInitComplete()) co_await task::Delay(0.1, self);
  MultiReuseComponent* grid = self.Alive() ? self->ReusedScroll.Get() : nullptr;
  if (!grid || self->fillSerial_ != serial) co_return;
  grid->SetCount(static_cast<int>(self->cards_.size()));
  const auto& cells = grid->GetAllComponets();
  for (size_t i = 0; i < cells.size(); ++i) {
    CardEquipView* tile = cells[i].Get() ? cells[i]->GetComponent<CardEquipView>() : nullptr;
    if (!tile) continue;
    tile->Init(static_cast<int>(i));
    if (i < self->cards_.size()) tile->SetCard(self->cards_[i], true);
    tile->onClick = [self](CardEquipView& v) {
      if (self.Alive()) self->Pick(static_cast<size_t>(v.GetIndex()));
    };
  }
  // The content as tall as its rows, from its top.
  if (engine::GameObject* content = grid->GetContentTransform()) {
    const size_t rows = (std::min(self->cards_.size(), cells.size()) + 3) / 4;
    engine::Transform& t = content->GetTransform();
    t.SetSizeDelta({t.SizeDelta().x, 20.f + 316.f * static_cast<float>(rows)});
  }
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
  const int64_t id = picked_;
  if (id <= 0) return;
  PopupLobby* lobby = Lobby();
  FacadeManager::Flow->CloseSubPopup(PopupStyle::SubLobbyAnotherThemaCard);
  if (lobby && lobby->DeckPage.Get()) lobby->DeckPage->UseSupportCard(id);
}

void PopupSubLobbyAnotherThemaCard::Info() {
  if (picked_ > 0) FacadeManager::Flow->ChangeSubPopup(PopupSubDeckCard::Args{picked_});
}
