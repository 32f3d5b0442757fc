/*
 * Fills the equipped-card tiles from the deck model and turns taps on the page into model changes,
 * purchases or popups. Most changes end in ReEquipCardSetting, which rebuilds the tiles from the
 * current preset through the active category filter and then the average and support labels;
 * RefreshCardUpdate is the lighter path that keeps the cards in place. Purchases go question, then
 * request, then a callback that redraws the page. Init must run first, since the model and the
 * lobby are both reached through the deck presenter it stores, and the other methods quietly stop
 * while either is absent.
 */
#include "client/lobby/lobby_deck_equip_presenter.h"

#include <algorithm>

#include "client/data/account_data.h"
#include "client/data/card_meta_data.h"
#include "client/data/character_meta_data.h"
#include "client/data/config_meta_data.h"
#include "client/data/const.h"
#include "client/data/meta_data_manager.h"
#include "client/data/str_meta.h"
#include "client/framework/UI/flow_manager.h"
#include "client/framework/UI/message_manager.h"
#include "client/framework/data_facade.h"
#include "client/framework/facade_manager.h"
#include "client/lobby/card_equip_view.h"
#include "client/lobby/card_tile_texts.h"
#include "client/lobby/lobby_deck_model.h"
#include "client/lobby/lobby_deck_presenter.h"
#include "client/lobby/lobby_purchases.h"
#include "client/lobby/lobby_support_check.h"
#include "client/lobby/lobby_view_util.h"
#include "client/lobby/popup_lobby.h"
#include "client/lobby/preset_slot_view.h"
#include "client/lobby/popup_sub_lobby_another_thema_card.h"
#include "client/lobby/popup_sub_lobby_card_list_info.h"
#include "client/shop/popup_sub_buy_character.h"
#include "client/tutorial/guide/lobby_guide_popups.h"

namespace {
LobbyDeckModel* Model(LobbyDeckPresenter* d) { return d && d->Lobby() ? d->Lobby()->Deck() : nullptr; }
}  // namespace

void LobbyDeckEquipPresenter::Init(LobbyDeckPresenter& presenter) {
  deck_ = &presenter;
  LobbyDeckEquipView* view = View.Get();
  LobbyDeckModel* model = Model(deck_);
  if (!view || !model) return;
  view->Init();
  // Starts on the first preset before the buttons are wired, through the same path a tap on its
  // button takes.
  OnChangePresetIndex(0);
  // Shared by the handlers and subscriptions below, which may fire after this presenter is gone
  // and then do nothing.
  engine::Weak<LobbyDeckEquipPresenter> self(this);
  for (const auto& t : view->CardEquipViews)
    if (CardEquipView* tile = t.Get())
      tile->onClick = [self](CardEquipView& v) {
        if (self.Alive()) self->ChoiceCard(v, v.GetIndex());
      };
  // A support card lent or returned anywhere re-reads the markers' counts.
  for (int c = 0; c < static_cast<int>(model->Characters().size()); ++c)
    for (int p = 0; p < Const::MAX_PRESET_COUNT; ++p)
      model->ObserveAnotherThemaCardCount(c, p).Subscribe([self](const int32_t&) {
        if (self.Alive()) self->RefreshCardUpdate();
      }).AddTo(static_cast<engine::Component*>(this));
  // The slot's index is copied into the handler at this point, so the handler doesn't need the
  // slot view later.
  for (const auto& p : view->PresetBtnList)
    if (PresetSlotView* slot = p.Get())
      lobby_view::OnClick(slot->PresetBtn.Get(), [self, i = slot->GetIndex()] {
        if (self.Alive()) self->OnChangePresetIndex(i);
      });
  lobby_view::OnClick(view->HintBtn.Get(), [self] {
    if (self.Alive()) self->OnTouchHint();
  });
  lobby_view::OnClick(view->AnotherThemaCardBtn.Get(), [self] {
    if (self.Alive()) self->OnSubWindowAnotherThemaCard();
  });
  // The view is looked up again at the tap, because the handler only holds the presenter weakly
  // and the view may have gone before it.
  for (BtnType t : {BtnType::AllView, BtnType::Creature, BtnType::Treasure, BtnType::Event})
    lobby_view::OnClick(view->CategoryButton(t), [self, t] {
      if (self.Alive() && self->View.Get()) self->CheckShowEquipDeckCategory(t, self->View->CategoryButton(t), true);
    });
  lobby_view::OnClick(view->Btn_Buy.Get(), [self] {
    if (self.Alive()) self->TryToBuyCharacter();
  });
  lobby_view::OnClick(view->Btn_DetailCardsInfo.Get(), [self] {
    if (self.Alive()) self->ShowCharacterCardInfo();
  });
  LanguageUpdate();
}

// Creature is a single field type, while Treasure and Event are groups decided by the metadata
// helpers. A value outside the listed ones lets the card through.
bool LobbyDeckEquipPresenter::PassesFilter(BtnType type, const CardData& card) {
  switch (type) {
    case BtnType::AllView: return true;
    case BtnType::Creature: return card.fieldType == FieldType::Creature;
    case BtnType::Treasure: return MetaDataManager::IsKeepUnitCard(card.fieldType);
    case BtnType::Event: return MetaDataManager::IsBattleEventSeriseCard(card.fieldType);
  }
  return true;
}

// A preset that isn't owned is never selected here: the tap turns into an offer to buy it and the
// current preset stays.
void LobbyDeckEquipPresenter::OnChangePresetIndex(int index) {
  LobbyDeckModel* model = Model(deck_);
  LobbyDeckEquipView* view = View.Get();
  if (!model || !view) return;
  if (!model->IsPresetOwned(index)) {
    TryBuyPreset(index);
    return;
  }
  model->SetCurrentPresetIndex(index);
  // Reads the index back from the model, so the highlighted button matches what the model holds
  // and not what was asked for.
  view->SelectPreset(model->CurrentPresetIndex());
  if (deck_) deck_->ClearToolTip();
}

// Brings all preset buttons in line with ownership, then marks the current one again; called after
// a purchase attempt and when the character changes.
void LobbyDeckEquipPresenter::PresetImageUpdate() {
  LobbyDeckModel* model = Model(deck_);
  LobbyDeckEquipView* view = View.Get();
  if (!model || !view) return;
  for (int p = 0; p < Const::MAX_PRESET_COUNT; ++p) view->UnLockPresetImage(p, model->IsPresetOwned(p));
  view->SelectPreset(model->CurrentPresetIndex());
}

// Only asks; the purchase starts in BuyPresetProcess if the player confirms. No question appears
// for an index outside 0 to DeckMax - 1 or for a preset already owned.
void LobbyDeckEquipPresenter::TryBuyPreset(int index) {
  LobbyDeckModel* model = Model(deck_);
  PopupLobby* lobby = deck_ ? deck_->Lobby() : nullptr;
  if (!model || !lobby || !lobby->Purchases()) return;
  if (index < 0 || index >= model->DeckMax() || model->IsPresetOwned(index)) return;
  const std::string ask = lobby_view::FormatArgs(
      StrMeta::Get("MSG_DECK_PRESET_BUY"), {std::string(Const::TEXT_SPRITE_DIA), ThousandsText(lobby->Purchases()->PresetPrice())});
  engine::Weak<LobbyDeckEquipPresenter> self(this);
  MessageManager::ShowMsg(ask, StrMeta::Get("CANCEL"), StrMeta::Get("BUY"), nullptr, [self, index] {
    if (self.Alive()) self->BuyPresetProcess(index);
  });
}

void LobbyDeckEquipPresenter::BuyPresetProcess(int index) {
  PopupLobby* lobby = deck_ ? deck_->Lobby() : nullptr;
  if (!lobby || !lobby->Purchases()) return;
  engine::Weak<LobbyDeckEquipPresenter> self(this);
  engine::Weak<PopupLobby> page(lobby);
  // The result can arrive after the page has closed. The failure message needs no page and is
  // therefore shown before the check on self, while the redraw comes after it and runs for
  // failures as well as for success.
  lobby->Purchases()->BuyPreset(index, [self, page](LobbyPurchases::Result r) {
    // Too little dia, or a refused dia write (the dia is back): the player is told.
    if (r == LobbyPurchases::Result::NotEnoughDia || r == LobbyPurchases::Result::WriteFailed)
      MessageManager::ShowMsg(StrMeta::Get("MSG_NOT_ENOUGH_DIA"), StrMeta::Get("CONFIRM"), "");
    if (!self.Alive()) return;
    self->PresetImageUpdate();
    if (page.Alive()) page->RefreshPages();
  });
}

// The preset and the filter go back to their defaults before CheckBuyCharacter fills the tiles, so
// a filter left from the previous character can't hide cards of the new one.
void LobbyDeckEquipPresenter::CharacterCardChanged(const CharacterData& character) {
  LobbyDeckEquipView* view = View.Get();
  if (!view) return;
  OnChangePresetIndex(0);
  PresetImageUpdate();
  view->OnChangeDeckCategory(BtnType::AllView, view->AllViewBtn.Get());
  view->SetDeckName(character);
  CheckBuyCharacter(character);
}

// A character with no account record counts as not bought, the same as a record whose IsBuy is
// false. The tiles are filled in both cases, and only the view shown over them differs.
void LobbyDeckEquipPresenter::CheckBuyCharacter(const CharacterData& character) {
  LobbyDeckEquipView* view = View.Get();
  if (!view) return;
  const NetworkBE::CharacterDB* record = DataFacade::Account().GetMyCharacterDB(character.num);
  if (record && record->IsBuy) {
    ReEquipCardSetting(true);
    view->ShowEquipCardView();
  } else {
    ReEquipCardSetting(true);
    view->ShowBuyCharacterView(character).Forget();
  }
}

void LobbyDeckEquipPresenter::TryToBuyCharacter() {
  LobbyDeckModel* model = Model(deck_);
  PopupLobby* lobby = deck_ ? deck_->Lobby() : nullptr;
  const CharacterData* row = model ? model->CurrentCharacterRow() : nullptr;
  if (!row || !lobby || !lobby->Purchases()) return;
  // A character not yet released gets a notice instead of a price question.
  if (row->used == UsedState::FALSE) {
    MessageManager::ShowMsg(StrMeta::Get("MSG_CHARACTER_LATER_PUBLISH"), StrMeta::Get("CONFIRM"), "");
    return;
  }
  const std::string ask = lobby_view::FormatArgs(StrMeta::Get("MSG_ACTION_CHARACTER_DECK_BUY"), {ThousandsText(row->price)});
  engine::Weak<LobbyDeckEquipPresenter> self(this);
  engine::Weak<PopupLobby> page(lobby);
  // A copy, because the question and the purchase both finish later, when the model's current row
  // may be another character.
  const CharacterData bought = *row;
  MessageManager::ShowMsg(ask, StrMeta::Get("CANCEL"), StrMeta::Get("BUY"), nullptr, [self, page, bought] {
    if (!page.Alive() || !page->Purchases() || !page->Deck()) return;
    // The purchase is of the deck model's character, which the carousel may have moved.
    if (page->Deck()->CurrentCharacterId() != bought.num) return;
    page->Purchases()->BuyCharacter([self, page, bought](LobbyPurchases::Result r) {
      if (r == LobbyPurchases::Result::NotEnoughDia || r == LobbyPurchases::Result::WriteFailed) {
        MessageManager::ShowMsg(StrMeta::Get("MSG_NOT_ENOUGH_DIA"), StrMeta::Get("CONFIRM"), "");
        return;
      }
      // Results other than Done that were not reported above end silently. After Done the tiles
      // and pages are redrawn first, and the popup for the new character opens last.
      if (r != LobbyPurchases::Result::Done || !self.Alive()) return;
      if (self->deck_) self->deck_->RefreshCardUpdate();
      if (LobbyDeckEquipView* v = self->View.Get()) v->ShowEquipCardView();
      self->ReEquipCardSetting(true);
      if (page.Alive()) page->RefreshPages();
      if (FacadeManager::Flow)
        FacadeManager::Flow->ChangeSubPopup(PopupSubBuyCharacter::Args{bought});
    });
  });
}

void LobbyDeckEquipPresenter::ShowCharacterCardInfo() {
  LobbyDeckModel* model = Model(deck_);
  const CharacterData* row = model ? model->CurrentCharacterRow() : nullptr;
  if (!row || !FacadeManager::Flow) return;
  FacadeManager::Flow->ChangeSubPopup(PopupSubLobbyCardListInfo::Args{row});
}

// Returns true only when the tile was really filled; the caller moves to the next tile on that
// result. An unknown card, one the filter rejects or an index without a tile gives false and
// leaves the tile untouched.
bool LobbyDeckEquipPresenter::PushEquipCardView(int64_t cardID, int index, const std::vector<int64_t>& supportCardsIds,
                                                int maxSupportCardCnt) {
  LobbyDeckEquipView* view = View.Get();
  const CardData* card = FacadeManager::Meta ? FacadeManager::Meta->Card->Get(cardID) : nullptr;
  if (!view || !card || !PassesFilter(view->CardShowType, *card)) return false;
  if (index < 0 || index >= static_cast<int>(view->CardEquipViews.size())) return false;
  CardEquipView* tile = view->CardEquipViews[static_cast<size_t>(index)].Get();
  if (!tile) return false;
  tile->SetCard(cardID, true, &supportCardsIds, maxSupportCardCnt);
  return true;
}

// Rebuilds the tiles from the current preset. With slots 101, 0, 205 and no filter, 101 goes to
// tile 0 and 205 to tile 1, and the tiles from 2 on are cleared, so a tile's index need not equal
// its slot number.
void LobbyDeckEquipPresenter::ReEquipCardSetting(bool isClearToolTip) {
  LobbyDeckModel* model = Model(deck_);
  LobbyDeckEquipView* view = View.Get();
  if (!model || !view) return;
  const auto& slots = model->GetCurPresetEquipCards();
  const std::vector<int64_t> support = model->GetCurAnotherThemaCard();
  const int max = model->SupportSlotCount();
  // Packed from the first tile in slot order: a slot that is empty or filtered out takes none.
  int position = 0;
  for (size_t i = 0; i < slots.size() && position < static_cast<int>(view->CardEquipViews.size()); ++i)
    if (slots[i] > 0 && PushEquipCardView(slots[i], position, support, max)) ++position;
  // The tiles past the last placed card would otherwise keep showing cards from the previous
  // preset or filter.
  for (size_t t = static_cast<size_t>(position); t < view->CardEquipViews.size(); ++t)
    if (CardEquipView* tile = view->CardEquipViews[t].Get()) tile->Clear();
  if (const CharacterData* row = model->CurrentCharacterRow()) view->SetDeckName(*row);
  CalcManaAverage();
  lobby_view::SetText(view->txt_Support, StrMeta::Get("SUPPORT") + " " + std::to_string(support.size()) + "/" +
                                             std::to_string(max));
  // While a card change waits for its target the tooltip stays, even if the caller asked to clear
  // it.
  if (isClearToolTip && deck_ && !deck_->IsStandbyChangeCard) deck_->ClearToolTip();
}

// Uses the whole preset whatever the category filter shows. Empty slots and ids without metadata
// are left out instead of counting as zero: credits 2 and 4 beside an empty slot are passed on as
// just 2 and 4.
void LobbyDeckEquipPresenter::CalcManaAverage() {
  LobbyDeckModel* model = Model(deck_);
  LobbyDeckEquipView* view = View.Get();
  if (!model || !view || !FacadeManager::Meta) return;
  std::vector<int32_t> credits;
  for (int64_t id : model->GetCurPresetEquipCards())
    if (const CardData* card = id > 0 ? FacadeManager::Meta->Card->Get(id) : nullptr) credits.push_back(card->credit);
  lobby_view::SetText(view->TotalManaText, StrMeta::Get("AVERAGE_CREDIT") + " " + AverageCreditText(credits));
}

// A tap means two things: while a change is pending, the tapped card is the one to be replaced;
// otherwise it opens that card's tooltip. Empty tiles are ignored in both cases.
void LobbyDeckEquipPresenter::ChoiceCard(CardEquipView& choiceCard, int cardIndex) {
  if (!deck_ || choiceCard.GetCardID() <= 0) return;
  if (deck_->IsStandbyChangeCard) {
    deck_->ChangeCard(choiceCard.GetCardID(), cardIndex);
    return;
  }
  deck_->ClearToolTip();
  deck_->ShowSelectCardToolTip(cardIndex, &choiceCard, FromCardType::Equip, choiceCard.GetCardID());
}

// The view's filter has to change first, because ReEquipCardSetting reads CardShowType from it
// when placing the cards.
void LobbyDeckEquipPresenter::CheckShowEquipDeckCategory(BtnType type, engine::GameObject* btn, bool clearTooltip) {
  if (LobbyDeckEquipView* view = View.Get()) view->OnChangeDeckCategory(type, btn);
  ReEquipCardSetting(clearTooltip);
}

// Updates the tiles in place, with no repacking and no change to the tooltip. It suits changes
// that leave the equipped cards alone, such as a support card lent elsewhere, which alters only
// the markers and the used/total label.
void LobbyDeckEquipPresenter::RefreshCardUpdate() {
  LobbyDeckModel* model = Model(deck_);
  LobbyDeckEquipView* view = View.Get();
  if (!model || !view) return;
  const std::vector<int64_t> support = model->GetCurAnotherThemaCard();
  const int max = model->SupportSlotCount();
  for (const auto& t : view->CardEquipViews)
    if (CardEquipView* tile = t.Get()) tile->RefreshCardUpdate(&support, max);
  lobby_view::SetText(view->txt_Support, StrMeta::Get("SUPPORT") + " " + std::to_string(support.size()) + "/" +
                                             std::to_string(max));
}

void LobbyDeckEquipPresenter::OnTouchHint() {
  LobbyDeckEquipView* view = View.Get();
  engine::GameObject* hint = view ? view->HintBtn.Get() : nullptr;
  if (!hint || !FacadeManager::Flow) return;
  static constexpr const char* kLines[] = {"MSG_DECK_GUIDE_1", "MSG_DECK_GUIDE_2", "MSG_DECK_GUIDE_3", "MSG_DECK_GUIDE_4",
                                           "MSG_DECK_GUIDE_5", "MSG_DECK_GUIDE_6", "MSG_DECK_GUIDE_7", "MSG_DECK_GUIDE_8"};
  std::string text;
  // Joins the lines with a break before each one except the first, so the text has no empty line
  // at the top.
  for (const char* id : kLines) text += (text.empty() ? "" : "\n") + StrMeta::Get(id);
  // The button's position and size go along with the text, so the popup can be placed relative to
  // it.
  const engine::Vec3 at = hint->GetTransform().WorldPosition();
  const engine::Vec2 size = hint->GetTransform().Size();
  FacadeManager::Flow->AddSubPopup(PopupSubGuide::Args{text, at, size, false});
}

// Gathers the facts, lets CheckSupportPicker decide, and then shows either its message or the
// picker.
void LobbyDeckEquipPresenter::OnSubWindowAnotherThemaCard() {
  LobbyDeckModel* model = Model(deck_);
  MetaDataManager* meta = FacadeManager::Meta;
  const CharacterData* row = model ? model->CurrentCharacterRow() : nullptr;
  if (!model || !meta || !row || !deck_) return;
  AccountData& account = DataFacade::Account();
  const NetworkBE::CharacterDB* record = account.GetMyCharacterDB(row->num);
  SupportCheckInput in;
  // Without a record the level counts as 0, so the check still runs for a character the account
  // doesn't have.
  in.characterLevel = record ? record->Level.Level : 0;
  in.firstThreshold = meta->Config->GetInt("SUPPORT_CARD_1");
  in.boughtOnSide = account.GetMyBuyCharacterCount(row->races);
  in.used = model->GetCurAnotherThemaCardCount();
  in.slots = model->SupportSlotCount();
  // The text lookup is passed in as a function, so the check can build its message without
  // reaching for the string table itself.
  const SupportCheckResult r = CheckSupportPicker(in, [](std::string_view id) { return StrMeta::Get(id); });
  if (!r.open) {
    MessageManager::ShowMsg(r.message, StrMeta::Get("CONFIRM"), "");
    return;
  }
  // The deck page's own sub windows are closed before the picker opens.
  deck_->AllHideSubWindow();
  FacadeManager::Flow->ChangeSubPopup(PopupSubLobbyAnotherThemaCard::Args{row});
}

// The average and support labels join a translated word with a number in code, so they have to be
// rebuilt here as well as the view's fixed texts. The view gets a null row when there is no
// current character.
void LobbyDeckEquipPresenter::LanguageUpdate() {
  LobbyDeckModel* model = Model(deck_);
  if (LobbyDeckEquipView* view = View.Get()) view->LanguageUpdate(model ? model->CurrentCharacterRow() : nullptr);
  CalcManaAverage();
  RefreshCardUpdate();
}
