/*
 * Turns match state into the Runner's hand and Run button, and the player's taps back into state.
 * InitObservable sets up watches on the run state, card use, lock timer and action points, and on
 * the presenter's own selection properties. Those handlers and the button clicks write
 * IsReadyPlayRun, whose watcher repaints the button and clears the card selection when a run is
 * armed. The type of a picked card decides whether it arms a run, asks for a device or does
 * neither. The watches capture m_MainGame once, so it has to be set before InitObservable runs.
 */
#include "client/board/hand/runner_hand_presenter.h"

#include "client/board/hand/board_art.h"
#include "client/board/hand/play_card_view.h"
#include "client/board/hand/press_touch.h"
#include "client/data/card_meta_data.h"
#include "client/data/meta_data_manager.h"
#include "client/framework/facade_manager.h"
#include "client/rules/board/runner_slot_model.h"
#include "client/rules/match_charts.h"
#include "client/rules/runner_model.h"
#include "client/rules/skylatch_main.h"
#include "platform/rx/watch.h"

void RunnerHandPresenter::Awake() {
  if (RunnerHand) RunnerHand->Owner()->SetActive(true);
}

void RunnerHandPresenter::Init(SkylatchMain* mainGame, engine::WeakLink<HandBoardLink> board,
                                                    engine::WeakLink<HandHudLink> hud) {
  // Either link may be the one that is set: each is filled from the other before the base Init
  // runs. If Hand is some other kind of view, the cast leaves RunnerHand null, which is why the
  // methods here test it before use.
  if (!RunnerHand) RunnerHand = dynamic_cast<RunnerHandView*>(Hand.Get());
  if (!Hand) Hand = RunnerHand.Get();
  HandPresenter::Init(mainGame, board, hud);
  BindAssetBar(RacesType::Runner);
  if (RunnerHand) RunnerHand->Init(&mainGame->Runner(), &mainGame->Audio());
}

void RunnerHandPresenter::InitObservable() {
  HandPresenter::InitObservable();
  RunnerHandView* view = RunnerHand.Get();
  if (!view) return;
  ObservableCardView(view->Cards());
  engine::Weak<RunnerHandPresenter> self(this);
  // The three faces share one handler, so the result of a press depends on IsReadyPlayRun and not
  // on which face was hit.
  for (auto* button : {view->PlayRun.Get(), view->WaitRun.Get(), view->StopRun.Get()})
    if (button) button->OnClick().Connect([self] {
        if (auto* h = self.Get()) h->ActionRunButton();
      });
  SkylatchMain* main = m_MainGame;
  auto watch = [this](auto getter, auto fn) { rx::Watch(this, std::move(getter)).Subscribe(std::move(fn)).AddTo(this); };
  watch([main] { return main->GetStateRun(); }, [this](const StateRun& s) { SetStateRun(s); });
  // Taps on the cards are ignored during a run; the faces say so.
  watch([main] { return main->CanUseCard(); }, [this](const bool& can) {
    if (RunnerHand)
      for (PlayCardView* v : RunnerHand->Cards())
        if (v) v->SetPlayable(can);
  });
  // A timer above 0 locks the hand; the change back to 0 unlocks it.
  watch([main] { return main->Runner().LockTimer(); },
        [this](const int64_t& t) {
          if (RunnerHand) RunnerHand->SetLockCard(t > 0);
        });
  watch([main] { return main->Runner().Data().actionPoint; }, [this](const int32_t& ap) { UpdateGainCredit(ap); });
  watch([this] { return SelectSlotId.Value(); }, [this](const int64_t& id) { UpdateDeviceSlot(id); });
  watch([this] { return IsReadyPlayRun.Value(); }, [this](const StateRunButton& s) { UpdatePlayRunButton(s); });
  watch([this] { return SelectCardId.Value(); }, [this](const int64_t& id) { UpdateSelectCard(id); });
}

void RunnerHandPresenter::ObservableCardView(const std::vector<PlayCardView*>& cardViews) {
  HandPresenter::ObservableCardView(cardViews);
  for (PlayCardView* view : cardViews) {
    if (!view) continue;
    engine::Weak<PlayCardView> weakView(view);
    // The first callback shows the help for the card and the second closes it. The card is read
    // when the callback runs, not here, because a place is bound to different cards as the match
    // goes on; a place with no card shows nothing.
    PressTouch::BtnObservable(
        view->TouchObject(), nullptr,
        [this, weakView] {
          PlayCardView* v = weakView.Get();
          if (!v || !v->Card || !m_Hud) return;
          auto* meta = FacadeManager::Meta;
          const std::string property = meta && meta->Card ? meta->Card->GetCardProperty(*v->Card) : std::string();
          m_Hud->ShowHandCardHelp(property + " " + BoardArt::DefaultCardName(*v->Card),
                                  BoardArt::DefaultCardDesc(*v->Card), v->Owner());
        },
        [this] {
          if (m_Hud) m_Hud->CloseHandCardHelp();
        },
        this);
  }
}

// While cards can't be used this returns before the base sees the id, so a selection can be
// neither made nor cleared through here. Otherwise the button is brought in line with the action
// points first.
void RunnerHandPresenter::SelectedCard(const std::vector<PlayCardView*>& cardViews, int64_t id) {
  if (!m_MainGame->CanUseCard()) return;
  UpdateRun();
  HandPresenter::SelectedCard(cardViews, id);
}

// Clearing is a selection of id -1, so it goes through the same CanUseCard gate as a tap.
void RunnerHandPresenter::UnSelectedCard() {
  if (RunnerHand) SelectedCard(RunnerHand->Cards(), -1);
}

// Chooses between Wait and Ready by action points: with a need of 2, 1 point gives Wait and 2
// points give Ready. States such as Pushed, CardPushed or Playing are left as they are, so a
// change in points doesn't undo a run that is armed or under way.
void RunnerHandPresenter::UpdateRun() {
  const int64_t need = m_MainGame->Charts().ConfigNumber("RUNNER_NEED_RUN_AP");
  const StateRunButton s = IsReadyPlayRun.Value();
  if (s == StateRunButton::None || s == StateRunButton::Wait || s == StateRunButton::Ready)
    IsReadyPlayRun.SetValue(m_MainGame->Runner().Data().actionPoint < need ? StateRunButton::Wait : StateRunButton::Ready);
}

void RunnerHandPresenter::UpdateGainCredit(int ap) {
  HandPresenter::UpdateGainCredit(ap);
  UpdateRun();
}

// Going through None is what releases the button after a run, because UpdateRun won't leave
// Pushed, CardPushed, Pause or Playing by itself. Other run states change nothing here.
void RunnerHandPresenter::SetStateRun(StateRun state) {
  if (state == StateRun::End || state == StateRun::None) {
    IsReadyPlayRun.SetValue(StateRunButton::None);
    UpdateRun();
  }
}

bool RunnerHandPresenter::IsPushedRun() const {
  const StateRunButton s = IsReadyPlayRun.Value();
  return s == StateRunButton::Pushed || s == StateRunButton::CardPushed;
}

// Each press moves the button's state machine one step, after hiding the selected card's info.
void RunnerHandPresenter::ActionRunButton() {
  if (m_Board) m_Board->ActionHideSelectCardInfo();
  switch (IsReadyPlayRun.Value()) {
    case StateRunButton::None:
    case StateRunButton::Wait:
      UnSelectedCard();
      break;
    case StateRunButton::Ready:
      // Setting Pushed also clears the card selection, through the watcher that calls
      // UpdatePlayRunButton.
      IsReadyPlayRun.SetValue(StateRunButton::Pushed);
      if (m_Board) m_Board->HideSlotDetail();
      break;
    case StateRunButton::Pushed:
      IsReadyPlayRun.SetValue(StateRunButton::Ready);
      break;
    // This run was armed by a card, so cancelling it drops the card as well. None comes first so
    // that UpdateRun may choose a state again, and the direct UpdateRun call covers the case where
    // UnSelectedCard returns early because cards can't be used.
    case StateRunButton::CardPushed:
      IsReadyPlayRun.SetValue(StateRunButton::None);
      UnSelectedCard();
      UpdateRun();
      break;
    default:
      break;
  }
}

// A run armed by the button and a selected card exclude each other. CardPushed keeps its
// selection, since that card is what armed the run.
void RunnerHandPresenter::UpdatePlayRunButton(StateRunButton state) {
  if (RunnerHand) RunnerHand->UpdatePlayRunButton(state);
  if (state == StateRunButton::Pushed) UnSelectedCard();
}

void RunnerHandPresenter::UpdateSelectCard(int64_t id) {
  // The device kind is reset before anything else, so the previous card's kind can't outlast its
  // selection.
  SelectDevice.SetValue(StateSelectDevice::None);
  // No card, such as -1, ends here without touching IsReadyPlayRun. Otherwise the deselection that
  // follows Pushed would cancel the run just armed.
  if (id < 1) return;
  MatchCharts& charts = m_MainGame->Charts();
  const CardData* card = charts.GetCardData(id);
  if (!card) return;
  if (MetaDataManager::IsEventRun(*card)) {
    if (m_Board) m_Board->HideSlotDetail();
    IsReadyPlayRun.SetValue(StateRunButton::CardPushed);
    return;
  }
  // A card that is neither a run event nor a slot event cancels an armed run. The state goes
  // CardPushed, None, then Ready or Wait by the action points.
  if (card->fieldType != FieldType::SlotEvent) {
    if (IsPushedRun()) IsReadyPlayRun.SetValue(StateRunButton::None);
    UpdateRun();
    return;
  }
  // The loop doesn't stop at a match, so with several device skills on one card the last one
  // decides.
  for (int64_t skillId : card->skillIds) {
    const SkillData* skill = charts.GetSkillData(skillId);
    if (!skill) continue;
    if (skill->skillType == SkillType::ElementEvent) SelectDevice.SetValue(StateSelectDevice::Element);
    else if (skill->skillType == SkillType::FoodEvent) SelectDevice.SetValue(StateSelectDevice::Food);
    else if (skill->skillType == SkillType::ToolEvent) SelectDevice.SetValue(StateSelectDevice::Tool);
  }
}

void RunnerHandPresenter::UpdateDeviceSlot(int64_t slotId) {
  // A slot id of -1 keeps the data of the slot picked before.
  if (slotId != -1) m_SelectDeviceSlotData = m_MainGame->RunnerSlot().GetDeviceSlotDataById(SelectSlotId.Value());
}

void RunnerHandPresenter::UseCardAnimation(int64_t selectCardId) {
  if (RunnerHand) RunnerHand->UpdateCardHide(selectCardId);
}

// The sound depends on the card still being held by a place in the hand, but endAction runs in
// either case, so the caller's sequence goes on.
void RunnerHandPresenter::UseCard(int64_t selectCardId, int, int, int64_t, std::function<void()> endAction) {
  UnSelectedCard();
  if (RunnerHand && RunnerHand->PlaceOf(selectCardId) >= 0) PlaySfx("ingame_card_use");
  if (endAction) endAction();
}

void RunnerHandPresenter::UpdateCard(int64_t cardID) {
  if (RunnerHand) RunnerHand->UpdateCardView(cardID);
}

void RunnerHandPresenter::SetAccessHand(engine::WeakLink<AccessHandPanelLink> accessHandView) {
  HandPresenter::SetAccessHand(accessHandView);
  if (accessHandView) accessHandView->ShowUnchosen();
}
