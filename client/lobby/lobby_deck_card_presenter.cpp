/*
 * Keeps one standby card list in step with the deck model, which holds the cards and their order.
 * AddCard and RemoveCard change the model first and then call ReSetUsedScroll, which reads the
 * list back into the scroll; a change of preset reaches the same method through a subscription.
 * The scroll's card count in turn sets the list's height through SetRows. Init has to run first,
 * because the model is reached through the parent it stores.
 */
#include "client/lobby/lobby_deck_card_presenter.h"

#include <algorithm>

#include "client/data/const.h"
#include "client/data/str_meta.h"
#include "client/lobby/card_equip_view.h"
#include "client/lobby/inner_reused_scroll.h"
#include "client/lobby/lobby_deck_model.h"
#include "client/lobby/lobby_deck_presenter.h"
#include "client/lobby/lobby_view_util.h"
#include "client/lobby/popup_lobby.h"

// With the default sizes, 3 rows give a minimum height of 80 + 3 * 400 = 1280 and a scroll 1200
// tall. With 0 rows the layout falls to the 80 of the header, while the scroll and its parent keep
// the height of one row, 400.
void LobbyDeckCardView::SetRows(int rows) {
  if (auto* l = layout.Get()) l->min_height = baseSizeY + cardSizeY * static_cast<float>(std::max(rows, 0));
  if (InnerReUsedScroll* scroll = UsedScroll.Get()) {
    engine::Transform& t = scroll->Owner()->GetTransform();
    t.SetSizeDelta({t.SizeDelta().x, cardSizeY * static_cast<float>(std::max(rows, 1))});
    if (engine::GameObject* p = scroll->Parent.Get()) {
      engine::Transform& pt = p->GetTransform();
      pt.SetSizeDelta({pt.SizeDelta().x, cardSizeY * static_cast<float>(std::max(rows, 1))});
    }
  }
}

namespace {
LobbyDeckModel* Model(LobbyDeckPresenter* d) { return d && d->Lobby() ? d->Lobby()->Deck() : nullptr; }
}  // namespace

void LobbyDeckCardPresenter::Init(LobbyDeckPresenter& presenter, FromCardType type) {
  parent_ = &presenter;
  cardType = type;
  LobbyDeckCardView* view = LobbyDeckCardView_.Get();
  LobbyDeckModel* model = Model(parent_);
  InnerReUsedScroll* scroll = view ? view->UsedScroll.Get() : nullptr;
  if (!view || !model || !scroll) return;
  // The callbacks hold a weak reference, so a tap or a preset change that arrives after this
  // component is gone does nothing.
  engine::Weak<LobbyDeckCardPresenter> self(this);
  // Set before the scroll's Init, so that a tile made during it gets its tap handler too.
  scroll->onTileCreated = [self](CardEquipView& tile) {
    tile.onClick = [self](CardEquipView& v) {
      if (self.Alive()) self->ChoiceCard(v);
    };
  };
  scroll->Init(Const::MAX_ALL_COMMON_DECK_COUNT);
  // The list grows with its card count; the first row stays the top.
  engine::Weak<LobbyDeckCardView> viewW(view);
  scroll->capturedDeckCount.AsObservable().Subscribe([viewW](const int& n) {
    if (LobbyDeckCardView* v = viewW.Get()) v->SetRows(InnerReUsedScroll::GetLine(n));
  }).AddTo(static_cast<engine::Component*>(this));
  model->ObserverCurrentPresetIndex().Subscribe([self](const int&) {
    if (self.Alive()) self->ReSetUsedScroll();
  }).AddTo(static_cast<engine::Component*>(this));
  LanguageUpdate();
}

void LobbyDeckCardPresenter::ReSetUsedScroll() {
  LobbyDeckCardView* view = LobbyDeckCardView_.Get();
  LobbyDeckModel* model = Model(parent_);
  InnerReUsedScroll* scroll = view ? view->UsedScroll.Get() : nullptr;
  if (!model || !scroll) return;
  const std::vector<int64_t>& ids = model->GetCurPresetFromCards(cardType);
  scroll->SetCount(static_cast<int>(ids.size()));
  scroll->ElementReSetting(ids);
}

void LobbyDeckCardPresenter::ChoiceCard(CardEquipView& choiceCard) {
  if (!parent_) return;
  parent_->ClearToolTip();
  // The tile's index is the card's position in the list.
  if (choiceCard.IsSet()) parent_->ShowSelectCardToolTip(choiceCard.GetIndex(), &choiceCard, cardType, choiceCard.GetCardID());
}

void LobbyDeckCardPresenter::AddCard(int64_t cardId) {
  if (LobbyDeckModel* model = Model(parent_)) model->AddCurPresetFromCard(cardId, cardType);
  ReSetUsedScroll();
}

// Takes a position in the list, the same index ChoiceCard hands to the tooltip, and not a card id.
void LobbyDeckCardPresenter::RemoveCard(int cardSlotIndex) {
  if (LobbyDeckModel* model = Model(parent_)) model->RemoveCurPresetFromCardAt(cardSlotIndex, cardType);
  ReSetUsedScroll();
}

// Refreshes the existing tiles in place, without fetching the list from the model as
// ReSetUsedScroll does.
void LobbyDeckCardPresenter::RefreshCardUpdate() {
  LobbyDeckCardView* view = LobbyDeckCardView_.Get();
  InnerReUsedScroll* scroll = view ? view->UsedScroll.Get() : nullptr;
  if (!scroll) return;
  for (const auto& t : scroll->CardViewList())
    if (CardEquipView* tile = t.Get()) tile->RefreshCardUpdate();
}

void LobbyDeckCardPresenter::LanguageUpdate() {
  LobbyDeckCardView* view = LobbyDeckCardView_.Get();
  if (!view) return;
  lobby_view::SetText(view->txt_Title, StrMeta::Get(cardType == FromCardType::Thema ? "STANDBY_THEME_CARDS" : "STANDBY_SHARED_CARDS"));
  if (InnerReUsedScroll* scroll = view->UsedScroll.Get()) scroll->LanguageUpdate();
}
