#include "client/lobby/lobby_deck_presenter.h"

#include "client/data/account_data.h"
#include "client/data/card_meta_data.h"
#include "client/data/character_meta_data.h"
#include "client/data/const.h"
#include "client/data/meta_data_manager.h"
#include "client/framework/UI/flow_manager.h"
#include "client/framework/assets/g_resource_manager.h"
#include "client/framework/data_facade.h"
#include "client/framework/facade_manager.h"
#include "client/lobby/card_equip_view.h"
#include "client/lobby/inner_reused_scroll.h"
#include "client/lobby/lobby_change_deck_view.h"
#include "client/lobby/lobby_deck_card_presenter.h"
#include "client/lobby/lobby_deck_character_view.h"
#include "client/lobby/lobby_deck_equip_presenter.h"
#include "client/lobby/lobby_deck_model.h"
#include "client/lobby/lobby_deck_view.h"
#include "client/lobby/lobby_home_presenter.h"
#include "client/lobby/lobby_page_presenter.h"
#include "client/lobby/lobby_view_util.h"
#include "client/lobby/popup_lobby.h"
#include "client/lobby/select_card_tooltip_view.h"
#include "client/data/debugb.h"
#include "client/lobby/sub_character_info_presenter.h"
#include "platform/tween/stream.h"

namespace {
// The deck the page shows, for the log of scripted runs.
void LogDeck(const LobbyDeckModel& model) {
  Debugb::Info("[lobby] deck page: character " + std::to_string(model.CurrentCharacterId()) + ", preset " +
             std::to_string(model.CurrentPresetIndex()) + ", " + std::to_string(model.GetBattleCard().size()) + " cards");
}
}  // namespace

void LobbyDeckPresenter::Init(PopupLobby& lobby) {
  IsStandbyChangeCard = false;
  lobby_ = &lobby;
  LobbyDeckModel* model = lobby.Deck();
  MetaDataManager* meta = FacadeManager::Meta;
  if (!model || !meta) return;
  engine::Weak<LobbyDeckPresenter> self(this);
  if (LobbyDeckView* view = LobbyDeckView_.Get()) {
    view->onShowPage = [self] {
      if (self.Alive()) self->ShowPage();
    };
    view->onHidePage = [self] {
      if (self.Alive()) self->HidePage();
    };
    lobby_view::OnClick(view->Background.Get(), [self] {
      if (self.Alive()) self->AllHideSubWindow();
    });
  }
  if (LobbyDeckCharacterPresenter* carousel = DeckCharacterPresenter.Get()) {
    std::vector<const CharacterData*> rows;
    for (const CharacterDeckData& c : model->Characters())
      if (const CharacterData* row = meta->Character->GetCharacter(c.CharacterId)) rows.push_back(row);
    carousel->onSelect = [self](int index) {
      LobbyDeckModel* m = self.Alive() && self->lobby_ ? self->lobby_->Deck() : nullptr;
      if (!m) return;
      if (index != m->SelectCharacterIndex()) self->IsChangeDB = true;
      m->SetSelectCharacterIndex(index);
    };
    carousel->onCenterTouch = [self](int index) {
      if (self.Alive()) self->OpenCharacterInfo(index);
    };
    carousel->Init(rows, model->SelectCharacterIndex(), lobby.Pager.Get());
  }
  if (LobbyDeckEquipPresenter* equip = DeckEquipPresenter.Get()) equip->Init(*this);
  const FromCardType lists[] = {FromCardType::Thema, FromCardType::Shared};
  for (size_t i = 0; i < DeckCardPresenter.size() && i < 2; ++i)
    if (LobbyDeckCardPresenter* list = DeckCardPresenter[i].Get()) list->Init(*this, lists[i]);
  if (SelectCardToolTipView* tip = SelectCardToolTipView_.Get()) {
    tip->Init();
    lobby_view::OnClick(tip->ChoiceDeckInfo.Get(), [self] {
      if (self.Alive() && self->SelectCardToolTipView_.Get()) self->SelectCardToolTipView_->ShowCardInfoWindow();
    });
    for (engine::GameObject* button : {tip->ChoiceDeckUse.Get(), tip->ChoiceDeckRemove.Get()})
      lobby_view::OnClick(button, [self] {
        if (self.Alive()) self->SwapCard();
      });
  }
  if (LobbyChangeDeckView* banner = LobbyChangeView.Get()) banner->Init();
  model->ObservableSelectCardIndex().Subscribe([self](const int& index) {
    if (self.Alive()) self->CharacterCardChanged(index);
  }).AddTo(static_cast<engine::Component*>(this));
  model->ObserverCurrentPresetIndex().Subscribe([self](const int&) {
    if (!self.Alive()) return;
    self->AllHideSubWindow();
    if (LobbyDeckEquipPresenter* equip = self->DeckEquipPresenter.Get()) equip->ReEquipCardSetting(true);
    if (self->lobby_ && self->lobby_->Deck()) LogDeck(*self->lobby_->Deck());
  }).AddTo(static_cast<engine::Component*>(this));
}

void LobbyDeckPresenter::CharacterCardChanged(int index) {
  LobbyDeckModel* model = lobby_ ? lobby_->Deck() : nullptr;
  const CharacterData* row = model ? model->CurrentCharacterRow() : nullptr;
  if (!row) return;
  AllHideSubWindow();
  // A selection made elsewhere moves the carousel too.
  if (LobbyDeckCharacterPresenter* carousel = DeckCharacterPresenter.Get())
    if (LobbyDeckCharacterView* view = carousel->View.Get(); view && view->centerIndex.Value() != index) view->Select(index);
  for (const auto& l : DeckCardPresenter)
    if (LobbyDeckCardPresenter* list = l.Get()) list->ReSetUsedScroll();
  if (LobbyDeckEquipPresenter* equip = DeckEquipPresenter.Get()) equip->CharacterCardChanged(*row);
  LogDeck(*model);
}

void LobbyDeckPresenter::ShowPage() {
  IsChangeDB = false;
  if (LobbyDeckCharacterPresenter* carousel = DeckCharacterPresenter.Get())
    if (LobbyDeckCharacterView* view = carousel->View.Get()) view->ResetForShow();
  ++scrollSerial_;
  if (LobbyDeckView* view = LobbyDeckView_.Get())
    if (LobbyDeckScrollView* scroll = view->DeckScrollView.Get()) scroll->SetPosY(0.f);
  AllHideSubWindow();
}

void LobbyDeckPresenter::HidePage() {
  if (!IsChangeDB) return;
  IsChangeDB = false;
  // The selection reaches the backend with the user record; a failure is only logged.
  DataFacade::Account().UpdateUserDB();
}

void LobbyDeckPresenter::OpenCharacterInfo(int index) {
  LobbyDeckModel* model = lobby_ ? lobby_->Deck() : nullptr;
  MetaDataManager* meta = FacadeManager::Meta;
  if (!model || !meta || index < 0 || index >= static_cast<int>(model->Characters().size())) return;
  const CharacterData* row = meta->Character->GetCharacter(model->Characters()[static_cast<size_t>(index)].CharacterId);
  const NetworkBE::CharacterDB* record = row ? DataFacade::Account().GetMyCharacterDB(row->num) : nullptr;
  // A character not bought yet is offered by the buy panel below instead.
  if (!record || !record->IsBuy || !FacadeManager::Flow) return;
  if (LobbyDeckCharacterPresenter* carousel = DeckCharacterPresenter.Get())
    if (LobbyDeckCharacterView* view = carousel->View.Get()) view->StopScroll();
  FacadeManager::Flow->ChangeSubPopup(PopupSubDeckCharacter::Args{*row});
}

void LobbyDeckPresenter::ScrollTo(float y, float seconds) {
  LobbyDeckView* view = LobbyDeckView_.Get();
  LobbyDeckScrollView* scroll = view ? view->DeckScrollView.Get() : nullptr;
  if (!scroll) return;
  const float from = scroll->GetPosY();
  const uint64_t serial = ++scrollSerial_;
  engine::Weak<LobbyDeckPresenter> self(this);
  engine::Weak<LobbyDeckScrollView> scrollW(scroll);
  tween::Stream(seconds, this).Subscribe([self, scrollW, serial, from, y](const float& p) {
    if (!self.Alive() || self->scrollSerial_ != serial) return;
    if (LobbyDeckScrollView* s = scrollW.Get()) s->SetPosY(tween::Lerp(from, y, p));
  });
}

void LobbyDeckPresenter::ClearToolTip() {
  if (SelectCardToolTipView* tip = SelectCardToolTipView_.Get()) tip->ClearToolTipCaching();
}

void LobbyDeckPresenter::AllHideSubWindow() {
  ClearToolTip();
  if (LobbyChangeDeckView* banner = LobbyChangeView.Get()) banner->HideChangeView();
  if (LobbyDeckEquipPresenter* equip = DeckEquipPresenter.Get())
    if (LobbyDeckEquipView* view = equip->View.Get())
      for (const auto& t : view->CardEquipViews)
        if (CardEquipView* tile = t.Get()) tile->Blink(false);
  IsStandbyChangeCard = false;
}

bool LobbyDeckPresenter::IsTooltipShown() const {
  const SelectCardToolTipView* tip = SelectCardToolTipView_.Get();
  return tip && tip->IsShown();
}

int64_t LobbyDeckPresenter::TooltipCard() const {
  const SelectCardToolTipView* tip = SelectCardToolTipView_.Get();
  return tip ? tip->CardID() : 0;
}

CardEquipView* LobbyDeckPresenter::SlotTile(size_t tile) const {
  LobbyDeckEquipPresenter* equip = DeckEquipPresenter.Get();
  LobbyDeckEquipView* view = equip ? equip->View.Get() : nullptr;
  return view && tile < view->CardEquipViews.size() ? view->CardEquipViews[tile].Get() : nullptr;
}

CardEquipView* LobbyDeckPresenter::StandbyTile(FromCardType list, size_t position) const {
  const size_t i = list == FromCardType::Thema ? 0 : 1;
  LobbyDeckCardPresenter* p = i < DeckCardPresenter.size() ? DeckCardPresenter[i].Get() : nullptr;
  LobbyDeckCardView* view = p ? p->LobbyDeckCardView_.Get() : nullptr;
  InnerReUsedScroll* scroll = view ? view->UsedScroll.Get() : nullptr;
  return scroll && position < scroll->CardViewList().size() ? scroll->CardViewList()[position].Get() : nullptr;
}

void LobbyDeckPresenter::ShowSelectCardToolTip(int cardIndex, CardEquipView* cardView, FromCardType fromType, int64_t cardID) {
  SelectCardToolTipView* tip = SelectCardToolTipView_.Get();
  if (!tip) return;
  tip->SetTooltipCaching(cardIndex, cardView, fromType, cardID);
  if (fromType == FromCardType::AnotherThemaCard || !cardView) return;
  // A window that would run off the bottom edge brings the page up by what is missing.
  const float touchY = cardView->Owner()->GetTransform().WorldPosition().y;
  const float needed = tip->WindowSizeY() + 100.f;
  if (needed < touchY) return;
  LobbyDeckView* view = LobbyDeckView_.Get();
  if (LobbyDeckScrollView* scroll = view ? view->DeckScrollView.Get() : nullptr)
    ScrollTo(scroll->GetPosY() + (needed - touchY), TooltipScrollSeconds);
}

void LobbyDeckPresenter::SwapCard() {
  LobbyDeckModel* model = lobby_ ? lobby_->Deck() : nullptr;
  SelectCardToolTipView* tip = SelectCardToolTipView_.Get();
  LobbyDeckEquipPresenter* equip = DeckEquipPresenter.Get();
  if (!model || !tip || !equip || tip->CardID() <= 0) return;
  auto relist = [this] {
    for (const auto& l : DeckCardPresenter)
      if (LobbyDeckCardPresenter* list = l.Get()) list->ReSetUsedScroll();
  };
  switch (tip->From()) {
    case FromCardType::None: return;
    case FromCardType::Equip:
      model->RemoveEquipped(tip->CardID());
      relist();
      AllHideSubWindow();
      equip->ReEquipCardSetting(true);
      return;
    default: break;
  }
  switch (model->EquipIntoEmptySlot(tip->CardID(), tip->From(), tip->ChoiceCardIndex())) {
    case LobbyDeckModel::EquipResult::Equipped:
      relist();
      ClearToolTip();
      equip->ReEquipCardSetting(true);
      break;
    case LobbyDeckModel::EquipResult::NoEmptySlot:
    case LobbyDeckModel::EquipResult::SupportLimit:
      // Every equipped card in view, and the player picks the one to replace.
      if (LobbyDeckEquipView* view = equip->View.Get())
        equip->CheckShowEquipDeckCategory(LobbyDeckEquipView::BtnType::AllView, view->AllViewBtn.Get(), false);
      StandByChangeCard();
      break;
  }
}

void LobbyDeckPresenter::StandByChangeCard() {
  SelectCardToolTipView* tip = SelectCardToolTipView_.Get();
  if (!tip) return;
  if (tip->From() == FromCardType::AnotherThemaCard)
    if (LobbyDeckEquipPresenter* equip = DeckEquipPresenter.Get())
      if (LobbyDeckEquipView* view = equip->View.Get())
        for (const auto& t : view->CardEquipViews)
          if (CardEquipView* tile = t.Get(); tile && tile->IsAnotherThemaCard()) tile->Blink(true);
  if (LobbyChangeDeckView* banner = LobbyChangeView.Get()) {
    banner->ShowChangeStandby(nullptr);
    engine::Weak<LobbyChangeDeckView> bannerW(banner);
    GResourceManager::LoadAssetAsync<engine::render::TexturePtr>(
        CardMetaData::GetCardSpritePath(tip->CardID()), [bannerW](engine::render::TexturePtr texture) {
          if (LobbyChangeDeckView* b = bannerW.Get(); b && b->IsShown())
            if (auto* img = b->cardImage.Get()) img->SetTexture(std::move(texture));
        });
  }
  tip->OnlyHideWindow();
  IsStandbyChangeCard = true;
  ScrollTo(Const::PIN_AUTO_SCROLL_CHANGE_DECK, ReplaceScrollSeconds);
}

void LobbyDeckPresenter::ChangeCard(int64_t choiceCardID, int slotIndex) {
  (void)slotIndex;  // the replaced card is found by its id, not by its place on screen
  LobbyDeckModel* model = lobby_ ? lobby_->Deck() : nullptr;
  SelectCardToolTipView* tip = SelectCardToolTipView_.Get();
  if (!model || !tip || !IsStandbyChangeCard) return;
  // The support limit keeps replace mode on.
  if (!model->Replace(tip->CardID(), tip->From(), tip->ChoiceCardIndex(), choiceCardID)) return;
  for (const auto& l : DeckCardPresenter)
    if (LobbyDeckCardPresenter* list = l.Get()) list->ReSetUsedScroll();
  AllHideSubWindow();
  if (LobbyDeckEquipPresenter* equip = DeckEquipPresenter.Get()) equip->ReEquipCardSetting(true);
}

void LobbyDeckPresenter::UseSupportCard(int64_t cardId) {
  AllHideSubWindow();
  if (SelectCardToolTipView* tip = SelectCardToolTipView_.Get()) tip->SetTooltipCaching(1, nullptr, FromCardType::AnotherThemaCard, cardId);
  SwapCard();
}

void LobbyDeckPresenter::RefreshCardUpdate() {
  if (LobbyDeckEquipPresenter* equip = DeckEquipPresenter.Get()) equip->RefreshCardUpdate();
  for (const auto& l : DeckCardPresenter)
    if (LobbyDeckCardPresenter* list = l.Get()) list->RefreshCardUpdate();
  if (LobbyDeckCharacterPresenter* carousel = DeckCharacterPresenter.Get()) carousel->RefreshInfo();
  if (lobby_ && lobby_->Home.Get()) lobby_->Home->RefreshInfo();
}

void LobbyDeckPresenter::LanguageUpdate() {
  if (LobbyDeckCharacterPresenter* carousel = DeckCharacterPresenter.Get()) carousel->LanguageUpdate();
  if (LobbyDeckEquipPresenter* equip = DeckEquipPresenter.Get()) equip->LanguageUpdate();
  for (const auto& l : DeckCardPresenter)
    if (LobbyDeckCardPresenter* list = l.Get()) list->LanguageUpdate();
}
