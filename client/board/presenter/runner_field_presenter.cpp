/*
 * Turns the Runner player's touches and the match's state changes into rule requests and view
 * updates. The Observable methods install watches, held through Keep, whose callbacks drive the
 * field view. A lane touch goes to ActionSelectLine, which asks the Runner rules for a run or for
 * the use of a run card. Device and element cards go through UpdateSelectDevice, a touch on an
 * offered slot and then PickSlot, which sends its own packet. Both routes read the chosen card
 * from SelectCardId. Init and InitHandPresenter must have supplied the view and the hand before
 * the watches are installed, because a watch on a missing hand is skipped, not retried.
 */
#include "client/board/presenter/runner_field_presenter.h"

#include "client/board/lane/field_line_ui_view.h"
#include "client/framework/UI/pointer_trigger.h"
#include "client/board/presenter/field_view.h"
#include "client/board/lane/field_line_object_view.h"
#include "client/rules/board/battle_field_model.h"
#include "client/rules/board/runner_slot_model.h"
#include "client/rules/const_match.h"
#include "client/rules/match_charts.h"
#include "client/rules/skylatch_main.h"
#include "platform/rx/watch.h"

void RunnerFieldPresenter::Init(FieldView* view, MatchPresenterLink* manager, SkylatchMain* mainGame) {
  FieldPresenter::Init(view, manager, mainGame);
  // Null when the view is not a TowerFieldView; the card info popup and the run warning are then
  // skipped.
  towerField_ = dynamic_cast<TowerFieldView*>(view);
  if (view) {
    view->Init(this);
    view->ShowLineBox(false, -1);
  }
}

void RunnerFieldPresenter::InitHandPresenter(HandLink* hand) {
  m_RunnerHand = dynamic_cast<RunnerHandLink*>(hand);
  FieldPresenter::InitHandPresenter(hand);
}

void RunnerFieldPresenter::ObservableAddFieldObject() {
  FieldPresenter::ObservableAddFieldObject();
  Keep(SelectDeviceInstantId.Subscribe([this](const int64_t& id) {
    if (fieldView_ && fieldView_->SlotView) fieldView_->SlotView->SelectSlot(id);
  }));
}

void RunnerFieldPresenter::ObservableSelectCard() {
  // A press on the card info popup's panel selects it; the next press elsewhere closes it.
  if (towerField_ && towerField_->SelectCardInfoView)
    OnDeselect(towerField_->SelectCardInfoView->BackgroundObject(), this, [this] { ActionHideSelectCardInfo(); });
  if (!m_RunnerHand) return;
  // The watch captures this raw pointer, so the hand has to outlive the subscription.
  RunnerHandLink* hand = m_RunnerHand;
  Keep(rx::WatchChanges(this, hand->SelectDevice().AsObservable(), [hand] { return hand->SelectDevice().Value(); })
           .Subscribe([this](const StateSelectDevice& s) { UpdateSelectDevice(s); }));
}

void RunnerFieldPresenter::ObservableRun() {
  FieldPresenter::ObservableRun();
  if (!m_MainGame) return;
  if (m_RunnerHand) {
    RunnerHandLink* hand = m_RunnerHand;
    Keep(rx::Watch(this, [hand] { return hand->IsPushedRun(); }).Subscribe([this](const bool& pushed) {
      if (fieldView_) fieldView_->ShowRunnerGuide(pushed);
    }));
  }
  SkylatchMain* main = m_MainGame;
  Keep(rx::Watch(this, [main] { return main->BattleField().WaitLineIndex(); }).Subscribe([this](const int& lane) {
    if (fieldView_) fieldView_->SetWaitLine(lane);
  }));
  // Both ways into lane selection start the warning: the ordinary state and the event one.
  Keep(rx::Watch(this, [main] { return main->GetStateRun(); }).Subscribe([this](const StateRun& s) {
    if ((s == StateRun::SelectLine || s == StateRun::EventSelectLine) && towerField_ && towerField_->RunnerWarningView)
      towerField_->RunnerWarningView->StartWarning();
  }));
}

void RunnerFieldPresenter::SelectCard(int64_t cardId) {
  FieldPresenter::SelectCard(cardId);
  // A card id of -1 means no card is selected, so the lane boxes show for any other id and go away
  // on deselection.
  if (fieldView_) fieldView_->ShowLineBox(cardId != -1, -1);
}

bool RunnerFieldPresenter::ActionStartRun(int lineIndex) {
  return m_MainGame && m_MainGame->Runner().ActionStartRun(lineIndex);
}

// Card picking is disabled only after the rules accept the use; a refused card leaves the hand
// open for another try.
bool RunnerFieldPresenter::ActionUseCard(int64_t cardId, int lineIndex, int lineSlotIndex) {
  if (!m_MainGame) return false;
  const bool ok = m_MainGame->Runner().ActionUseCard(cardId, lineIndex, lineSlotIndex);
  if (ok && hand_) hand_->ShowDisableCardPick(true);
  return ok;
}

// A lane touch is read in a fixed order. A Pushed button starts a plain run and returns, leaving
// the card selection alone. Otherwise a pending device selection swallows the touch, because that
// card needs a slot and not a lane. Only then is the selected card looked at: a run card is used
// on the lane, and the selection is dropped whether or not the use was accepted.
void RunnerFieldPresenter::ActionSelectLine(int lineIndex) {
  if (!m_RunnerHand) return;
  auto& button = m_RunnerHand->IsReadyPlayRun();
  const bool wasPushed = button.Value() == StateRunButton::Pushed;
  // Playing only once a run or a run card is actually asked for: a button left Playing by a
  // request that never went out stays stuck.
  if (wasPushed) {
    button.SetValue(StateRunButton::Playing);
    // Playing is set before the request and taken back on refusal: Pushed, Playing, then None if
    // ActionStartRun returns false.
    if (!ActionStartRun(lineIndex)) button.SetValue(StateRunButton::None);
    return;
  }
  if (m_RunnerHand->SelectDevice().Value() != StateSelectDevice::None) return;
  const int64_t cardId = SelectCardId.Value();
  const CardData* card = m_MainGame ? m_MainGame->Charts().GetCardData(cardId) : nullptr;
  if (card && card->cardCategory == CardCategory::Run) {
    if (m_RunnerHand->IsPushedRun()) button.SetValue(StateRunButton::Playing);
    // The -1 stands for no lane slot: a run card is aimed at the lane as a whole.
    if (!ActionUseCard(cardId, lineIndex, -1)) button.SetValue(StateRunButton::None);
  } else if (button.Value() == StateRunButton::CardPushed) {
    // A card that is not a run card never starts a run: the button goes back.
    button.SetValue(StateRunButton::None);
  }
  m_RunnerHand->UnSelectedCard();
}

// Checks that the selected card has somewhere to go before the slots are offered. Element needs at
// least one element slot that is set, while Food and Tool need a slot whose card has the same
// category. None skips the check and is passed on to DeviceGuide as it is. When nothing fits, the
// player gets a floating message and the card is unselected, so no guide opens.
void RunnerFieldPresenter::UpdateSelectDevice(StateSelectDevice state) {
  if (!m_MainGame || !fieldView_) return;
  auto& slots = m_MainGame->RunnerSlot();
  bool fits = false;
  if (state == StateSelectDevice::Element) {
    for (const auto& s : slots.ElementSlotDatas) fits = fits || (s && s->IsSet);
  } else if (state == StateSelectDevice::Food || state == StateSelectDevice::Tool) {
    const CardCategory want = state == StateSelectDevice::Food ? CardCategory::Food : CardCategory::Tool;
    for (const auto& s : slots.SlotDatas) fits = fits || (s && s->Card.cardCategory == want);
  }
  if (state == StateSelectDevice::None || fits) {
    if (fieldView_->SlotView) fieldView_->SlotView->DeviceGuide(state, [this](int64_t id) { PickSlot(id); });
    return;
  }
  m_MainGame->Message().ShowFloatingText(m_MainGame->Charts().Text(
      state == StateSelectDevice::Element ? "MSG_ACTION_NOT_EQUIP_ELEMENT" : "MSG_ACTION_NOT_EQUIP_RESOURCE"));
  if (hand_) hand_->UnSelectedCard();
}

void RunnerFieldPresenter::PickSlot(int64_t slotInstantId) {
  if (!m_MainGame) return;
  // Setting None makes the device watch call UpdateSelectDevice, which returns early for that
  // state without unselecting the card, so SelectCardId is still read afterwards.
  if (m_RunnerHand) m_RunnerHand->SelectDevice().SetValue(StateSelectDevice::None);
  const int64_t cardId = SelectCardId.Value();
  if (!m_MainGame->Runner().CanUseCard(cardId, 1, 1)) {
    if (hand_) hand_->UnSelectedCard();
    return;
  }
  if (fieldView_ && fieldView_->SlotView) fieldView_->SlotView->SkillHideTouch(true);
  if (m_MainGame->GetStateRun() != StateRun::None) return;  // nothing is sent during a run
  if (hand_) hand_->ShowDisableCardPick(true);
  // The use goes straight to the relay and not through ActionUseCard, which is why card picking is
  // disabled by hand above. The chosen slot travels in itemId; lineIndex is a fixed 0, since the
  // target is a slot and not a lane.
  UseCardPacket packet;
  packet.instantId = Const::GetInstantId();
  packet.racesType = RacesType::Runner;
  packet.cardId = cardId;
  packet.lineIndex = 0;
  packet.itemId = slotInstantId;
  m_MainGame->Relay().UseCard(packet, nullptr);
}

// The popup is attached to the hand's view or to the lane's UI view; when that object is missing,
// Show receives a null parent.
void RunnerFieldPresenter::ActionSelectCardShow(const CardData& card, int lineIndex, bool isHandPos) {
  if (!towerField_ || !towerField_->SelectCardInfoView) return;
  engine::GameObject* parent = nullptr;
  if (isHandPos) {
    parent = hand_ ? hand_->ViewObject() : nullptr;
  } else if (FieldLineObjectView* line = fieldView_->Line(lineIndex)) {
    parent = line->LineUIView ? line->LineUIView->Owner() : nullptr;
  }
  towerField_->SelectCardInfoView->Show(card, nullptr, parent);
}

void RunnerFieldPresenter::ActionHideSelectCardInfo() {
  if (towerField_ && towerField_->SelectCardInfoView) towerField_->SelectCardInfoView->Hide();
}

void RunnerFieldPresenter::SetStateRun(StateRun state) {
  FieldPresenter::SetStateRun(state);
  // Running out of battle time counts as giving up the firewall, which the HUD carries out.
  if (state == StateRun::BattleTimeOver && Hud()) Hud()->GiveUpFirewall();
}

void RunnerFieldPresenter::AccessResult(bool isWin) {
  if (m_Manager) m_Manager->NetStateRun(isWin ? StateRun::SuccessFirewall : StateRun::FailFirewall);
}

void RunnerFieldPresenter::EndGame() {
  FieldPresenter::EndGame();
  ActionHideSelectCardInfo();
  if (hand_) hand_->Hide();
}

// Ready closes the slot detail panel. SummonGo and ReStart both load the avatar again, because the
// lane it stands on is read from the battle field at that moment; ReStart also announces itself
// with a message first.
void RunnerFieldPresenter::AvatarState(StateAvatar state) {
  FieldPresenter::AvatarState(state);
  if (state == StateAvatar::Ready && fieldView_ && fieldView_->SlotView) fieldView_->SlotView->HideDetail();
  if (state == StateAvatar::SummonGo) LoadAvatarView();
  if (state == StateAvatar::ReStart) {
    if (m_MainGame) {
      const std::string text = m_MainGame->Charts().Text("MSG_SKILL_RABYRINTH");
      m_MainGame->Message().ShowRunMsg(text, text, RacesType::Demon);
    }
    LoadAvatarView();
  }
}

void RunnerFieldPresenter::LoadAvatarView() {
  if (!m_MainGame || !m_Manager || !fieldView_ || !m_Manager->Avatar()) return;
  auto& field = m_MainGame->BattleField();
  // Either lane may be absent; its place is then passed as null, and the avatar loader has to
  // accept that.
  FieldLineObjectView* line = fieldView_->Line(field.avatar.lineIndex);
  FieldLineObjectView* shadow = fieldView_->Line(field.ShadowLineIndex());
  m_Manager->Avatar()->LoadAvatar(RacesType::Runner, m_Manager->RunnerModelPath(), line ? line->RunnerPlace : nullptr,
                                  shadow ? shadow->RunnerPlace : nullptr);
}
