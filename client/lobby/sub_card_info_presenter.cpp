/*
 * Runs the card detail popup, which forwards Initialize and Show to a presenter that fills the
 * view from card metadata and the account's card state. Level-up and exchange go through the lobby
 * page's purchases object, and a completed one leads back to Refresh. The exchange window works on
 * one CardExchange value, replaced on opening and copied on execution. Update watches the scroll
 * views each frame and, when a drag ends, has the nearest page chosen and eased to the centre.
 * Init must run before Show, as it creates the tile and sizes the page distances.
 */
#include "client/lobby/sub_card_info_presenter.h"

#include <cctype>
#include <cmath>

#include "client/data/account_data.h"
#include "client/data/card_meta_data.h"
#include "client/data/config_meta_data.h"
#include "client/data/const.h"
#include "client/data/enum_names.h"
#include "client/data/level_meta_data.h"
#include "client/data/meta_data_manager.h"
#include "client/data/skill_meta_data.h"
#include "client/data/str_meta.h"
#include "client/framework/UI/flow_manager.h"
#include "client/framework/UI/message_manager.h"
#include "client/framework/UI/popup_manager.h"
#include "client/framework/UI/widgets/overlap_scroll_rect.h"
#include "client/framework/const_ui.h"
#include "client/framework/data_facade.h"
#include "client/framework/facade_manager.h"
#include "client/lobby/card_equip_view.h"
#include "client/lobby/card_tile_texts.h"
#include "client/lobby/lobby_deck_presenter.h"
#include "client/lobby/lobby_purchases.h"
#include "client/lobby/lobby_view_util.h"
#include "client/lobby/popup_lobby.h"
#include "platform/task/waits.h"

namespace {
std::string Upper(std::string_view s) {
  std::string out(s);
  // toupper is undefined for negative values other than EOF, which bytes above 127 become where
  // char is signed, hence the cast.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}
float CenterX(const engine::GameObject* o) {
  engine::Vec3 c[4];
  o->GetTransform().WorldCorners(c);
  // Corners 0 and 2 are diagonal opposites, so their mean x is the centre wherever the pivot lies.
  return (c[0].x + c[2].x) / 2.f;
}
}  // namespace

// ---- view --------------------------------------------------------------------------------

void SubCardInfoView::Init() {
  if (!tile_.Get())
    if (CardEquipView* tile = CardEquipView::Create(TileHolder.Get(), 1.3f)) tile_ = engine::Weak<CardEquipView>(tile);
  // ResetScrolls returns to the positions recorded here and below, so this has to run while the
  // contents are at rest.
  if (auto* s = Scroll.Get())
    if (engine::GameObject* c = s->Content()) pagesRest_ = c->GetTransform().AnchoredPosition();
  if (OverlapScrollRect* story = StoryScroll.Get()) {
    story->SetParent(Scroll.Get());
    if (engine::GameObject* c = story->Content()) storyRest_ = c->GetTransform().AnchoredPosition();
  }
}

CardEquipView* SubCardInfoView::Tile() const { return tile_.Get(); }

void SubCardInfoView::MarkPage(int page) {
  // A page outside the list matches no mark and leaves them all unselected.
  for (size_t i = 0; i < MarkList.size(); ++i)
    if (engine::GameObject* m = MarkList[i].Get())
      lobby_view::SetSprite(engine::Weak<engine::ui::Image>(m->GetComponent<engine::ui::Image>()),
                            static_cast<int>(i) == page ? SelectMark : UnSelectMark);
}

void SubCardInfoView::ResetScrolls() {
  if (auto* s = Scroll.Get()) {
    // Movement is stopped first, so that what is left of a drag does not carry the content away
    // from its restored position.
    s->StopMovement();
    if (engine::GameObject* c = s->Content()) c->GetTransform().SetAnchoredPosition(pagesRest_);
  }
  if (OverlapScrollRect* story = StoryScroll.Get()) {
    story->StopMovement();
    if (engine::GameObject* c = story->Content()) c->GetTransform().SetAnchoredPosition(storyRest_);
  }
}

// ---- presenter ---------------------------------------------------------------------------

void SubCardInfoPresenter::Init() {
  SubCardInfoView* view = View.Get();
  if (!view) return;
  view->Init();
  // Both the price shown in the exchange window and the one passed to the purchase come from this
  // field, so they agree.
  if (FacadeManager::Meta) exchangeGoldCost_ = FacadeManager::Meta->Config->GetInt("EXCHANGE_COST_GOLD");
  // Pages run from 0 to maxPage inclusive; a maxPage of 2 needs three distances.
  centerDistance_.assign(static_cast<size_t>(maxPage + 1), 0.f);
  // The steps above repeat on each call, while the handlers below are wired once.
  if (isInit_) return;
  isInit_ = true;
  engine::Weak<SubCardInfoPresenter> self(this);
  // Binds a button to a member function through a weak handle, so a click after the presenter is
  // gone does nothing.
  auto on = [self](const engine::Weak<engine::GameObject>& o, void (SubCardInfoPresenter::*f)()) {
    lobby_view::OnClick(o.Get(), [self, f] {
      if (SubCardInfoPresenter* p = self.Get()) (p->*f)();
    });
  };
  // Use and Remove share one handler, which is not told which of them was pressed.
  on(view->UseButton, &SubCardInfoPresenter::OnClickUseCard);
  on(view->RemoveButton, &SubCardInfoPresenter::OnClickUseCard);
  on(view->LevelUpImage, &SubCardInfoPresenter::OnClickCardUpgrade);
  on(view->Btn_ExChange, &SubCardInfoPresenter::OpenExchangeView);
  on(view->Btn_ExChangeExec, &SubCardInfoPresenter::ExchangeExecution);
  on(view->Btn_ExChangeClose, &SubCardInfoPresenter::CloseExchangeView);
  on(view->Img_ExChangeBG, &SubCardInfoPresenter::CloseExchangeView);
  on(view->Btn_Next, &SubCardInfoPresenter::ExchangeNext);
  on(view->Btn_Prior, &SubCardInfoPresenter::ExchangePrior);
  on(view->Btn_Max, &SubCardInfoPresenter::ExchangeMax);
  on(view->Btn_Min, &SubCardInfoPresenter::ExchangeMin);
  lobby_view::OnClick(view->Btn_Close.Get(), [] {
    if (FacadeManager::Flow) FacadeManager::Flow->CloseSubPopup(PopupStyle::SubLobbyCardInfo);
  });
}

void SubCardInfoPresenter::Show(const PopupData& data) {
  // All state of the last opening is dropped first, so data without Args gives card 0 with no
  // origin instead of the previous card.
  isSnap_ = false;
  cardId_ = 0;
  from_ = FromCardType::None;
  lobby_ = nullptr;
  if (const PopupSubDeckCard::Args* args = data.Get<PopupSubDeckCard::Args>()) {
    cardId_ = args->cardId;
    from_ = args->from;
  }
  // A missing lobby is tolerated here, since the upgrade and exchange handlers look it up again.
  if (FacadeManager::Popup) lobby_ = dynamic_cast<PopupLobby*>(FacadeManager::Popup->GetPopup(PopupStyle::Lobby));
  SubCardInfoView* view = View.Get();
  if (!view) return;
  if (CardEquipView* tile = view->Tile()) tile->SetCard(cardId_, false);
  currentPage = 0;
  view->MarkPage(0);
  view->ResetScrolls();
  lobby_view::SetActive(view->Go_ExChangeWindow, false);
  // Exactly one of the two buttons is shown; an origin of None gets Use.
  lobby_view::SetActive(view->RemoveButton, from_ == FromCardType::Equip);
  lobby_view::SetActive(view->UseButton, from_ != FromCardType::Equip);
  Refresh();
}

// Redraws the card's texts, grade look and level row from current data. The chosen page and the
// exchange window are left alone, so purchase callbacks can call it while the popup is open.
void SubCardInfoPresenter::Refresh() {
  SubCardInfoView* view = View.Get();
  MetaDataManager* meta = FacadeManager::Meta;
  const CardData* card = meta ? meta->Card->Get(cardId_) : nullptr;
  if (!view || !card) return;
  if (CardEquipView* tile = view->Tile()) tile->SetCard(cardId_, false);
  lobby_view::SetText(view->NameText, card->name);
  lobby_view::SetText(view->CurDescText, card->desc);
  lobby_view::SetText(view->StoryText, card->story);
  // The story's scroll content takes the story's height once it is laid out.
  engine::Weak<SubCardInfoView> viewW(view);
  // The handle is a parameter and not a capture: parameters are copied into the coroutine frame,
  // whereas captures would die with the temporary lambda at the end of this statement.
  [](engine::Weak<SubCardInfoView> v) -> task::Task<void> {
    co_await task::Delay(0.1, v);
    // The view may have gone during the delay, so each object is fetched again and tested.
    SubCardInfoView* sv = v.Get();
    OverlapScrollRect* story = sv ? sv->StoryScroll.Get() : nullptr;
    engine::ui::Text* text = sv ? sv->StoryText.Get() : nullptr;
    if (!story || !text || !story->Content()) co_return;
    // The content is never shorter than the scroll view: a text of 200 in a view of 300 gives 300,
    // and a text of 900 gives 900.
    const float h = std::max(text->PreferredHeight(), story->Owner()->GetTransform().Size().y);
    engine::Transform& t = story->Content()->GetTransform();
    t.SetSizeDelta({t.SizeDelta().x, h});
    engine::Transform& tt = text->Owner()->GetTransform();
    tt.SetSizeDelta({tt.SizeDelta().x, h});
    // The offset is half the difference between the content's height and the text's; when both are
    // 900 it is 0.
    tt.SetAnchoredPosition({tt.AnchoredPosition().x, -h / 2.f + t.Size().y / 2.f});
  }(viewW)
                                                      .Forget();
  lobby_view::SetText(view->RarityText, Const::GetGrade(card->grade));
  const int g = static_cast<int>(card->grade);
  // Grades 1 to 4 index lists that start at 0, so grade 3 takes entry 2. With another grade or a
  // short list, the sprites and colours stay as they were.
  if (g >= 1 && g <= 4 && static_cast<int>(view->Btns.size()) >= g) {
    lobby_view::SetSprite(view->GradeBoxImage, view->Btns[static_cast<size_t>(g - 1)]);
    // When the type list has no entry for this grade, the grade box sprite is used for the type
    // box too.
    lobby_view::SetSprite(view->TypeBoxImage, static_cast<int>(view->TypeBtns.size()) >= g ? view->TypeBtns[static_cast<size_t>(g - 1)]
                                                                                        : view->Btns[static_cast<size_t>(g - 1)]);
    if (static_cast<int>(view->colors.size()) >= g)
      for (auto* t : {view->LevelText.Get(), view->SecondCategoryText.Get()})
        if (t) t->SetColor(view->colors[static_cast<size_t>(g - 1)]);
  }
  // The skills of the card as the player has it.
  const CardData* levelled = meta->Card->GetMyLevelCard(cardId_);
  // Without a levelled row, the base card supplies both the skills and the level.
  const CardData& at = levelled ? *levelled : *card;
  std::string skills;
  for (const SkillData* skill : meta->Skill->Get(at.skillIds))
    if (skill && !skill->desc.empty()) skills += skill->desc + "\n";
  lobby_view::SetText(view->NextDescText, skills);
  // The level as the player has the card (its level card's level).
  const CardDB* owned = DataFacade::Account().GetMyCardDB(cardId_);
  lobby_view::SetText(view->LevelText, "Lv " + std::to_string(owned ? owned->Level.Level : at.level));
  // The level helpers work on a local copy, so the shared metadata row is not handed to them.
  CardData row = *card;
  const bool max = meta->Level->IsCardMaxLevel(row);
  // At the top level the exchange button takes the place of the level-up button; the two branches
  // must set the same widgets, because they keep their state from one Refresh to the next.
  lobby_view::SetActive(view->OverRow, max);
  if (max) {
    lobby_view::SetActive(view->Go_UpIcon, false);
    lobby_view::SetText(view->SliderLevelText, std::string(Const::STR_CARD_LEVEL_MAX));
    // This replaces the numeric level written above, so it has to come after it.
    lobby_view::SetText(view->LevelText, "Lv " + std::string(Const::STR_CARD_LEVEL_MAX));
    lobby_view::SetText(view->priceText, "MAX");
    lobby_view::SetActive(view->LevelUpImage, false);
    lobby_view::SetActive(view->Btn_ExChange, true);
    lobby_view::SetText(view->TxT_overCardCnt, std::to_string(meta->Level->GetCardExpMaxOver(row)));
    if (auto* s = view->LevelSlider.Get()) {
      // A range of 0 to 1 with value 0 shows an empty bar whatever limits the previous card left.
      s->SetMinValue(0);
      s->SetMaxValue(1);
      s->SetValueWithoutNotify(0);
    }
  } else {
    lobby_view::SetActive(view->Btn_ExChange, false);
    lobby_view::SetActive(view->LevelUpImage, true);
    lobby_view::SetText(view->priceText, ThousandsText(meta->Level->GetNeedLevelUpGold(row)) + " " +
                                             std::string(Const::TEXT_SPRITE_COIN));
    // With 7 of 10 the text reads 7/10 and the icon stays hidden; with 12 of 10 it reads 12/10 and
    // the icon shows.
    const int64_t need = meta->Level->GetCardNeedExp(row), cur = meta->Level->GetCardCurExp(row);
    if (auto* s = view->LevelSlider.Get()) {
      s->SetMinValue(0);
      s->SetMaxValue(static_cast<float>(need));
      s->SetValueWithoutNotify(static_cast<float>(cur));
    }
    lobby_view::SetText(view->SliderLevelText, std::to_string(cur) + "/" + std::to_string(need));
    // The icon depends on card experience alone. A lack of coins is reported when the button is
    // pressed.
    lobby_view::SetActive(view->Go_UpIcon, cur >= need);
  }
  SetCategories(*card);
}

void SubCardInfoPresenter::SetCategories(const CardData& card) {
  SubCardInfoView* view = View.Get();
  lobby_view::SetText(view->SecondCategoryText, card.cardStyle);
  // The style above is shown as stored, while the category's enum name in capitals serves as a key
  // into the string table.
  lobby_view::SetText(view->FirstCategoryText, StrMeta::Get(Upper(EnumName(card.cardCategory))));
}

void SubCardInfoPresenter::OnClickUseCard() {
  PopupLobby* lobby = lobby_.Get();
  // The card is not passed on: the deck page swaps by its own state, not by cardId_. The swap
  // comes before the sub popups are backed out of.
  if (lobby && lobby->DeckPage.Get()) lobby->DeckPage->SwapCard();
  if (FacadeManager::Flow) FacadeManager::Flow->AllBackSubPopup();
}

void SubCardInfoPresenter::OnClickCardUpgrade() {
  PopupLobby* lobby = lobby_.Get() ? lobby_.Get() : nullptr;
  // The handle taken in Show may be empty by now, so the lobby is looked up once more before
  // giving up.
  if (!lobby) lobby = FacadeManager::Popup ? dynamic_cast<PopupLobby*>(FacadeManager::Popup->GetPopup(PopupStyle::Lobby)) : nullptr;
  LobbyPurchases* purchases = lobby ? lobby->Purchases() : nullptr;
  if (!purchases) return;
  engine::Weak<SubCardInfoPresenter> self(this);
  engine::Weak<PopupLobby> page(lobby);
  // The callback works with this copy, as the presenter may show another card by the time it runs.
  const int64_t id = cardId_;
  // The outcome arrives by two ways: the returned value announces a refusal for lack of experience
  // or coins, and the callback announces success.
  const auto result = purchases->CardLevelUp(id, [self, page, id](LobbyPurchases::Result r) {
    if (r == LobbyPurchases::Result::Done && FacadeManager::Meta)
      if (const CardData* card = FacadeManager::Meta->Card->Get(id))
        MessageManager::ShowNotice(card->name + " " + StrMeta::Get("MSG_ACTION_LEVELUP"));
    if (self.Alive()) self->Refresh();
    // The lobby pages are redrawn on their own condition, so they are brought up to date even if
    // this popup is gone.
    if (page.Alive()) {
      if (page->DeckPage.Get()) page->DeckPage->RefreshCardUpdate();
      page->RefreshPages();
    }
  });
  if (result == LobbyPurchases::Result::NotEnoughExp) MessageManager::ShowNotice(StrMeta::Get("MSG_NOT_ENOUGH_CARD_EXP"));
  if (result == LobbyPurchases::Result::NotEnoughCoin) MessageManager::ShowNotice(StrMeta::Get("MSG_NOT_ENOUGH_COIN"));
}

// ---- exchange ----------------------------------------------------------------------------

void SubCardInfoPresenter::OpenExchangeView() {
  SubCardInfoView* view = View.Get();
  MetaDataManager* meta = FacadeManager::Meta;
  const CardData* card = meta ? meta->Card->Get(cardId_) : nullptr;
  if (!view || !card) return;
  CardData row = *card;
  // The grade's name in capitals completes the config keys below; a grade named Rare would read
  // the keys ending in RARE.
  const std::string grade = Upper(EnumName(card->grade));
  // A fresh value drops the amount chosen at the last opening, which may have been for another
  // card.
  exchange_ = CardExchange{};
  exchange_.surplus = meta->Level->GetCardExpMaxOver(row);
  exchange_.step = meta->Config->GetInt("CARD_EXP_OVER_LIMIT_COUNT_" + grade);
  exchange_.diaPerStep = meta->Config->GetInt("CARD_EXP_OVER_LIMIT_REWARD_" + grade);
  // These two texts show a single step: the number of cards it takes and the dia it gives.
  lobby_view::SetText(view->TxT_MinCard, std::to_string(exchange_.step) + std::string(Const::GetGradeIcon(card->grade)));
  lobby_view::SetText(view->TxT_MinDiaReward, std::to_string(exchange_.diaPerStep) + " " + std::string(Const::TEXT_SPRITE_DIA));
  lobby_view::SetText(view->TxT_exchangeMaxCardCnt, std::to_string(exchange_.surplus) + std::string(Const::TEXT_SPRITE_EXCHANGE));
  lobby_view::SetText(view->TxT_Gold, ThousandsText(exchangeGoldCost_));
  // The dia text is computed from exchange_, so its fields are filled before this call.
  UpdateExchangeTexts();
  lobby_view::SetActive(view->Go_ExChangeWindow, true);
}

// Redraws the two values that change while the window is open; the four amount buttons alter
// exchange_ and then come here. The other texts are set once by OpenExchangeView.
void SubCardInfoPresenter::UpdateExchangeTexts() {
  SubCardInfoView* view = View.Get();
  if (!view) return;
  lobby_view::SetText(view->TxT_CurExchangeCnt, std::to_string(exchange_.amount));
  lobby_view::SetText(view->TxT_Dia, ThousandsText(exchange_.Dia()));
}

void SubCardInfoPresenter::ExchangeNext() {
  exchange_.Next();
  UpdateExchangeTexts();
}
void SubCardInfoPresenter::ExchangePrior() {
  exchange_.Prior();
  UpdateExchangeTexts();
}
void SubCardInfoPresenter::ExchangeMax() {
  exchange_.Max();
  UpdateExchangeTexts();
}
void SubCardInfoPresenter::ExchangeMin() {
  exchange_.Min();
  UpdateExchangeTexts();
}

void SubCardInfoPresenter::CloseExchangeView() {
  // This only hides the window; exchange_ keeps its amount until the next opening replaces it.
  if (SubCardInfoView* view = View.Get()) lobby_view::SetActive(view->Go_ExChangeWindow, false);
}

void SubCardInfoPresenter::ExchangeExecution() {
  PopupLobby* lobby = lobby_.Get() ? lobby_.Get()
                                   : (FacadeManager::Popup ? dynamic_cast<PopupLobby*>(FacadeManager::Popup->GetPopup(PopupStyle::Lobby)) : nullptr);
  LobbyPurchases* purchases = lobby ? lobby->Purchases() : nullptr;
  if (!purchases) return;
  // The amount buttons can change exchange_ before the result arrives, so a copy is taken and the
  // success notice names the dia of the amount submitted.
  const CardExchange chosen = exchange_;
  engine::Weak<SubCardInfoPresenter> self(this);
  engine::Weak<PopupLobby> page(lobby);
  const auto r = purchases->Exchange(cardId_, chosen, exchangeGoldCost_, [self, page, chosen](LobbyPurchases::Result result) {
    // Any other result changes nothing on screen here; the refusals with a message are handled
    // from the returned value below.
    if (result != LobbyPurchases::Result::Done) return;
    MessageManager::ShowNotice(lobby_view::FormatArgs(StrMeta::Get("MSG_EXCHANGE_SUCCESS"), {std::to_string(chosen.Dia())}));
    if (self.Alive()) self->Refresh();
    if (page.Alive()) {
      if (page->DeckPage.Get()) page->DeckPage->RefreshCardUpdate();
      page->RefreshPages();
    }
  });
  // The three refusals explain themselves and leave the window open, so the amount can be changed
  // and tried again.
  switch (r) {
    case LobbyPurchases::Result::NoExchangeAmount:
      MessageManager::ShowMsg(StrMeta::Get("MSG_NO_EXCHANGE_CARD"), StrMeta::Get("CONFIRM"), "");
      return;
    case LobbyPurchases::Result::NoExchangeDia:
      // The message names the step, the number of cards that one unit of reward takes.
      MessageManager::ShowMsg(lobby_view::FormatArgs(StrMeta::Get("MSG_NOT_MEANING_EXCHANGE_CARD"), {std::to_string(chosen.step)}),
                              StrMeta::Get("CONFIRM"), "");
      return;
    case LobbyPurchases::Result::NotEnoughCoin:
      MessageManager::ShowMsg(StrMeta::Get("MSG_NOT_ENOUGH_COIN"), StrMeta::Get("CONFIRM"), "");
      return;
    case LobbyPurchases::Result::Done: CloseExchangeView(); return;
    default: return;
  }
}

// ---- pages -------------------------------------------------------------------------------

float SubCardInfoPresenter::PageDistance(int page) const {
  // A page without an entry yields 0, which Update takes as already centred, so no snap moves the
  // content.
  return page >= 0 && page < static_cast<int>(centerDistance_.size()) ? centerDistance_[static_cast<size_t>(page)] : 0.f;
}

void SubCardInfoPresenter::ChoosePage() {
  SubCardInfoView* view = View.Get();
  if (!view) return;
  // Leftover scroll movement would work against the easing that Update starts next.
  if (auto* s = view->Scroll.Get()) s->StopMovement();
  int best = 0;
  // Signs are ignored, and the equal case lets the later page win: distances of 50 and -50 for
  // pages 0 and 1 choose page 1.
  for (int i = 1; i < static_cast<int>(centerDistance_.size()); ++i)
    if (std::fabs(centerDistance_[static_cast<size_t>(i)]) <= std::fabs(centerDistance_[static_cast<size_t>(best)])) best = i;
  currentPage = best;
  view->MarkPage(best);
  // From here Update moves the content; this method only selects the target.
  isSnap_ = true;
}

void SubCardInfoPresenter::Update() {
  SubCardInfoView* view = View.Get();
  engine::widgets::ScrollRect* scroll = view ? view->Scroll.Get() : nullptr;
  if (!scroll) return;
  const float sx = CenterX(scroll->Owner());
  // The distance is positive when the page lies left of the scroll view's centre, so the content
  // has to move right. It is measured before the choice below, which relies on this frame's
  // values.
  for (size_t i = 0; i < centerDistance_.size() && i < view->elementList.size(); ++i)
    if (const engine::GameObject* p = view->elementList[i].Get()) centerDistance_[i] = sx - CenterX(p);
  // The end of a drag on either scroll view picks the page.
  const bool dragging = scroll->Dragging() || (view->StoryScroll.Get() && view->StoryScroll->Dragging());
  // A drag has ended when the last frame had one and this frame has none, so the comparison must
  // come before wasDragging_ is overwritten.
  if (wasDragging_ && !dragging) ChoosePage();
  // A new drag cancels a snap in progress, leaving the content to the finger.
  if (dragging) isSnap_ = false;
  wasDragging_ = dragging;
  if (!isSnap_) return;
  const float d = PageDistance(currentPage);
  // The easing shrinks with the distance and would not quite arrive, so within one unit it counts
  // as done.
  if (std::fabs(d) <= 1.f) {
    isSnap_ = false;
    return;
  }
  if (engine::GameObject* content = scroll->Content()) {
    engine::Transform& t = content->GetTransform();
    // Each frame covers 30 percent of what is left: where content and world units match, 100 moves
    // by 30, then the remaining 70 by 21. The speed therefore follows the frame rate.
    const float step = 0.3f * std::fabs(d);
    t.SetAnchoredPosition({t.AnchoredPosition().x + (d > 0 ? step : -step), t.AnchoredPosition().y});
  }
}

// ---- popup -------------------------------------------------------------------------------

void PopupSubDeckCard::Initialize() {
  PopupSub::Initialize();
  // The presenter is set up here so that its tile and handlers exist before the first Show.
  if (SubCardInfoPresenter* p = Presenter.Get()) p->Init();
}

void PopupSubDeckCard::Show(const PopupData& data) {
  PopupSub::Show(data);
  // The data is passed on whole, because the presenter takes the Args out of it itself.
  if (SubCardInfoPresenter* p = Presenter.Get()) p->Show(data);
}
