/*
 * Runs the Demon's hand around its event-card bar. Init settles which hand view is used and opens
 * the bar with the battle deck's event-series cards, and InitObservable connects the credit, the
 * Event button and the bar's cards. The bar reports touches back through callbacks: a first touch
 * stores the card in SelectCardId, and a second is checked against it, then against cooldown and
 * credit. An Event card is then played at once, while the buff kinds only switch on a touch guide
 * on the board.
 */
#include "client/board/hand/enterprise_hand_presenter.h"

#include "client/board/hand/board_art.h"
#include "client/board/hand/enterprise_sub_hand_view.h"
#include "client/board/hand/play_card_view.h"
#include "client/board/hand/press_touch.h"
#include "client/data/card_meta_data.h"
#include "client/data/meta_data_manager.h"
#include "client/framework/facade_manager.h"
#include "client/rules/enterprise_model.h"
#include "client/rules/skylatch_main.h"
#include "platform/engine/game_object.h"
#include "platform/rx/watch.h"

// The bar hides its own object in Awake, so it is switched on again when the hand starts.
void EnterpriseHandView::Start() {
  HandView::Start();
  if (SubHandView) SubHandView->Owner()->SetActive(true);
  ShowDisableCardPick(false);
}

// Null while the hand view or its bar is missing, so callers check the result before use.
EnterpriseSubHandView* EnterpriseHandPresenter::Bar() const {
  return enterpriseHand ? enterpriseHand->SubHandView.Get() : nullptr;
}

void EnterpriseHandPresenter::Init(SkylatchMain* mainGame, engine::WeakLink<HandBoardLink> board,
                                                            engine::WeakLink<HandHudLink> hud) {
  // Either field may be the one that is bound: the typed one is cast from Hand, and Hand is filled
  // from the typed one. Both steps come before HandPresenter::Init, so it already finds Hand set.
  if (!enterpriseHand) enterpriseHand = dynamic_cast<EnterpriseHandView*>(Hand.Get());
  if (!Hand) Hand = enterpriseHand.Get();
  HandPresenter::Init(mainGame, board, hud);
  BindAssetBar(RacesType::Demon);
  ShowSubHandView(true);
}

// Opening gathers the cards and cooldown records anew and needs m_MainGame; closing needs only the
// bar.
void EnterpriseHandPresenter::ShowSubHandView(bool isShow) {
  EnterpriseSubHandView* bar = Bar();
  if (!bar) return;
  if (!isShow) {
    bar->Show(false);
    return;
  }
  EnterpriseModel& demon = m_MainGame->Demon();
  std::vector<std::shared_ptr<const CardData>> cards;
  for (const auto& c : demon.Data().battleDeck.deckCards)
    if (c && MetaDataManager::IsBattleEventSeriseCard(c->fieldType)) cards.push_back(c);
  // The bar keeps these raw pointers and watches them, so the cooltimer's records must outlive the
  // showing.
  std::vector<const CardCooltimeData*> cooltimes;
  for (const auto& r : demon.Cooltimer().EventCardCooltimers()) cooltimes.push_back(r.get());
  engine::Weak<EnterpriseHandPresenter> self(this);
  // The callbacks hold the presenter weakly, so a touch that comes after it is gone does nothing.
  // The null parent leaves the bar where it hangs in the hierarchy.
  bar->Show(
      std::move(cards), std::move(cooltimes),
      [self](const CardData& c) {
        if (auto* h = self.Get()) h->OnSelectCard(c);
      },
      [self](const CardData& c) {
        if (auto* h = self.Get()) h->OnUseCard(c);
      },
      [self] {
        if (auto* h = self.Get()) h->OnCloseSubHand();
      },
      [self](const CardData& c) {
        if (auto* h = self.Get()) h->OnLongSelectCard(c);
      },
      [self] {
        if (auto* h = self.Get()) h->OnPointerUp();
      },
      nullptr);
}

void EnterpriseHandPresenter::InitObservable() {
  HandPresenter::InitObservable();
  SkylatchMain* main = m_MainGame;
  rx::Watch(this, [main] { return main->Demon().Data().actionPoint; })
      .Subscribe([this](const int32_t& ap) { UpdateGainCredit(ap); })
      .AddTo(this);
  engine::Weak<EnterpriseHandPresenter> self(this);
  if (enterpriseHand && enterpriseHand->EventButton)
    enterpriseHand->EventButton->OnClick().Connect([self] {
      if (auto* h = self.Get()) h->OnClickEventButton();
    });
  // Only the long press is taken here. The view's card is read when the press fires, since
  // scrolling can give a view another card. These subscriptions are tied to the presenter, unlike
  // the bar's own, which are renewed with each showing.
  if (EnterpriseSubHandView* bar = Bar())
    for (PlayCardView* view : bar->GetAllCard()) {
      if (!view) continue;
      engine::Weak<PlayCardView> weakView(view);
      PressTouch::BtnObservable(view->TouchObject(), nullptr,
                                [self, weakView] {
                                  auto* h = self.Get();
                                  auto* v = weakView.Get();
                                  if (h && v && v->Card) h->ShowInfo(v->Card->num);
                                },
                                nullptr, this);
    }
  if (EnterpriseSubHandView* bar = Bar()) DragCardViews(bar->GetAllCard());
}

// The bar and HelperView are switched in opposite ways from one reading of IsShow, taken before
// the toggle: with the bar open, wasOpen is true, so the bar closes and the helper appears.
void EnterpriseHandPresenter::OnClickEventButton() {
  if (m_Board) m_Board->ShowEventCardTouchGuide(false, false, false);
  EnterpriseSubHandView* bar = Bar();
  const bool wasOpen = bar && bar->IsShow();
  ShowSubHandView(!wasOpen);
  if (HelperView) HelperView->SetActive(wasOpen);
}

void EnterpriseHandPresenter::OnSelectCard(const CardData& card) {
  if (m_Board) m_Board->HideSubWindow(true, false);
  // OnUseCard compares with this value, so a use without a pick of the same card before it is
  // ignored.
  SelectCardId.SetValue(card.num);
}

void EnterpriseHandPresenter::OnUseCard(const CardData& card) {
  if (card.num <= 0 || card.num != SelectCardId.Value()) return;
  EnterpriseModel& demon = m_MainGame->Demon();
  // Cooldown is checked before credit, so a card that fails both shows only the cooldown message.
  if (!demon.Cooltimer().IsFinishEventCardCooltime(card.num)) {
    FloatingText("MSG_USECARD_COOLTIME");
    return;
  }
  // The listed credit, as the rules ask: reductions are not applied to this check.
  if (!demon.Data().CheckCredit(card.credit)) {
    FloatingText("MSG_ACTION_NOT_ENOUGH_MP");
    return;
  }
  switch (card.fieldType) {
    // An Event card takes no target, so it is played at once with -1 for both positions. The buff
    // kinds below play nothing yet: they turn on their guide and wait for a target.
    case FieldType::Event:
      if (m_Board) {
        m_Board->ShowEventCardTouchGuide(false, false, false);
        m_Board->ActionUseCard(card.num, -1, -1);
      }
      break;
    case FieldType::LineBuff:
      if (m_Board) m_Board->ShowEventCardTouchGuide(true, false, false);
      ShowEventLineRemoveImg(true);
      break;
    case FieldType::CreatureBuff:
      if (m_Board) m_Board->ShowEventCardTouchGuide(false, true, false);
      ShowEventLineRemoveImg(true);
      break;
    case FieldType::KeepBuff:
      if (m_Board) m_Board->ShowEventCardTouchGuide(false, false, true);
      ShowEventLineRemoveImg(true);
      break;
    default:
      ShowEventLineRemoveImg(true);
      break;
  }
}

void EnterpriseHandPresenter::OnLongSelectCard(const CardData& card) {
  EnterpriseSubHandView* bar = Bar();
  if (!m_Hud || !bar) return;
  // Null when no view holds the card at the moment; the help still opens then, only without an
  // object to go with it.
  PlayCardView* view = bar->GetCardView(card.num);
  auto* meta = FacadeManager::Meta;
  const std::string property = meta && meta->Card ? meta->Card->GetCardProperty(card) : std::string();
  m_Hud->ShowHandCardHelp(property + " " + BoardArt::DefaultCardName(card), BoardArt::DefaultCardDesc(card),
                          view ? view->Owner() : nullptr);
}

void EnterpriseHandPresenter::OnPointerUp() {
  if (m_Hud) m_Hud->CloseHandCardHelp();
}

void EnterpriseHandPresenter::UnSelectedCard() {
  if (EnterpriseSubHandView* bar = Bar()) bar->UnSelectCard();
}

// Only the mark goes; the bar itself stays open.
void EnterpriseHandPresenter::Hide() { UnSelectedCard(); }

void EnterpriseHandPresenter::UseCardAnimation(int64_t) { UnSelectedCard(); }

// There is no animation to wait for, so endAction runs before this returns, and whatever the
// caller hung on it still happens.
void EnterpriseHandPresenter::UseCard(int64_t, int, int, int64_t, std::function<void()> endAction) {
  Hide();
  if (endAction) endAction();
}

void EnterpriseHandPresenter::SetAccessHand(engine::WeakLink<AccessHandPanelLink> accessHandView) {
  HandPresenter::SetAccessHand(accessHandView);
  if (accessHandView) accessHandView->ShowUnchosen();
}
