/*
 * Remembers which card was tapped and floats a small action window over its tile.
 * SetTooltipCaching stores the selection, fills the details and then places the window.
 * OnlyHideWindow leaves the stored selection in place, while ClearToolTipCaching drops it as well,
 * so the window can vanish while callers still read the chosen card through the getters.
 */
#include "client/lobby/select_card_tooltip_view.h"

#include <algorithm>

#include "client/data/card_meta_data.h"
#include "client/data/meta_data_manager.h"
#include "client/data/str_meta.h"
#include "client/framework/UI/effect_components.h"
#include "client/framework/UI/flow_manager.h"
#include "client/framework/facade_manager.h"
#include "client/lobby/card_equip_view.h"
#include "client/lobby/lobby_view_util.h"
#include "client/lobby/popup_lobby.h"
#include "client/lobby/sub_card_info_presenter.h"

void SelectCardToolTipView::Init() {
  if (engine::GameObject* w = ChoiceDeckWindow.Get()) windowSizeY_ = w->GetTransform().SizeDelta().y;
  // The tile is created once; a later Init finds it alive and keeps it.
  if (!tile_.Get())
    if (CardEquipView* tile = CardEquipView::Create(Card.Get())) tile_ = engine::Weak<CardEquipView>(tile);
  LanguageUpdate();
  ClearToolTipCaching();
}

void SelectCardToolTipView::LanguageUpdate() {
  lobby_view::SetText(txt_Info, StrMeta::Get("INFO"));
  lobby_view::SetText(txt_Use, StrMeta::Get("USE"));
  lobby_view::SetText(txt_Remove, StrMeta::Get("REMOVE"));
}

bool SelectCardToolTipView::IsShown() const {
  const engine::GameObject* w = ChoiceDeckWindow.Get();
  return w && w->ActiveSelf();
}

void SelectCardToolTipView::SetTooltipCaching(int index, CardEquipView* selectCardView, FromCardType p_fromCardType,
                                              int64_t p_cardID) {
  currentSelectCard_ = selectCardView;
  choiceCardIndex_ = index;
  fromCardType_ = p_fromCardType;
  cardID_ = p_cardID;
  SetCardInfoDetail(selectCardView);
  if (p_fromCardType == FromCardType::AnotherThemaCard) return;
  lobby_view::SetActive(ChoiceDeckUse, p_fromCardType == FromCardType::Thema || p_fromCardType == FromCardType::Shared);
  lobby_view::SetActive(ChoiceDeckRemove, p_fromCardType == FromCardType::Equip);
  engine::GameObject* window = ChoiceDeckWindow.Get();
  if (!window || !selectCardView) return;
  window->SetActive(true);
  // The last sibling is drawn over the others, so the tiles do not cover the tooltip.
  Owner()->SetAsLastSibling();
  // The window's top at the tapped card's top, its middle over the card, kept on the page.
  engine::GameObject* parent = Owner()->Parent();
  engine::Transform& tile = selectCardView->Owner()->GetTransform();
  engine::Vec3 corners[4];
  tile.WorldCorners(corners);
  // Corners 1 and 2 are the ends of the tile's top edge, so the mean of their x is the middle of
  // that edge.
  const engine::Vec3 top{(corners[1].x + corners[2].x) / 2.f, corners[1].y, 0.f};
  const engine::Vec3 local = parent ? parent->GetTransform().InverseTransformPoint(top) : top;
  const float half = parent ? parent->GetTransform().Size().x / 2.f : 540.f;
  const float w = Owner()->GetTransform().SizeDelta().x;
  // Each side keeps half the tooltip's width plus 10. A parent 1080 wide and a tooltip 300 wide
  // allow -380 to 380, so a card at 500 puts it at 380. The parent must be at least w + 20 wide
  // for the limits to stay in order.
  const float x = std::clamp(local.x, -half + w / 2.f + 10.f, half - w / 2.f - 10.f);
  Owner()->GetTransform().SetAnchoredPosition({x, local.y + 20.f});
  if (ShakeAnimation* shake = Shake.Get()) shake->PlayAnimation();
}

void SelectCardToolTipView::SetCardInfoDetail(CardEquipView* tapped) {
  if (CardEquipView* own = tile_.Get()) own->SetCard(cardID_, true);
  // An id of 0 means no card; the lookup is skipped and the name is blanked.
  const CardData* card = FacadeManager::Meta && cardID_ > 0 ? FacadeManager::Meta->Card->GetDefaultCard(cardID_) : nullptr;
  lobby_view::SetText(NameTxt, card ? card->name : "");
  const bool support = isAnotherInfoShow && tapped && tapped->IsAnotherThemaCard();
  lobby_view::SetActive(anotherCardWindow, support);
  if (support && tapped->AnotherThemaText.Get()) lobby_view::SetText(AnotherCardTxt, tapped->AnotherThemaText->GetText());
}

void SelectCardToolTipView::ClearToolTipCaching() {
  currentSelectCard_ = nullptr;
  // Index 0 is a real position, so -1 stands for no choice.
  choiceCardIndex_ = -1;
  fromCardType_ = FromCardType::None;
  cardID_ = 0;
  OnlyHideWindow();
}

void SelectCardToolTipView::OnlyHideWindow() { lobby_view::SetActive(ChoiceDeckWindow, false); }

void SelectCardToolTipView::ShowCardInfoWindow() {
  // The popup receives the kept id and origin, and hiding the window afterwards does not clear
  // them.
  if (cardID_ > 0 && FacadeManager::Flow)
    FacadeManager::Flow->ChangeSubPopup(PopupSubDeckCard::Args{cardID_, fromCardType_});
  OnlyHideWindow();
}
