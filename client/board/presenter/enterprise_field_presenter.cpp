/*
 * Runs the board for the Demon player, turning touches on lanes into card lists, plays and
 * take-backs of placed creatures. Init resolves the tower view and sets up the subscriptions that
 * redraw lock lines and the slot tooltip. A lane touch goes through ShowSubHandView, whose
 * callbacks lead to ActionUseCard, and from there the rules model accepts or refuses the play.
 * HideSubWindow is the shared way back to a plain board, so most handlers call it before opening
 * something or after finishing.
 */
#include "client/board/presenter/enterprise_field_presenter.h"

#include <algorithm>

#include "client/board/hand/board_art.h"
#include "client/board/lane/field_event_line_view.h"
#include "client/board/lane/field_line_object_view.h"
#include "client/board/lane/field_line_ui_view.h"
#include "client/board/presenter/field_view.h"
#include "client/framework/UI/pointer_trigger.h"
#include "client/data/card_meta_data.h"
#include "client/data/meta_data_manager.h"
#include "client/framework/facade_manager.h"
#include "client/rules/board/battle_field_model.h"
#include "client/rules/board/runner_slot_model.h"
#include "client/rules/const_match.h"
#include "client/rules/match_charts.h"
#include "client/rules/skylatch_main.h"
#include "platform/rx/watch.h"

namespace {
// Serves two purposes: it filters the deck when a server is touched, and it makes OnClickLine
// ignore these same kinds.
const std::vector<FieldType> kServerKinds = {FieldType::Core, FieldType::Treasure, FieldType::Trap, FieldType::ActiveTrap};
bool IsServerKind(FieldType f) { return std::find(kServerKinds.begin(), kServerKinds.end(), f) != kServerKinds.end(); }
}  // namespace

// The base call must come first: it stores the view, manager and game that ShowTouchGuide and the
// handlers below read. With a null game the views are still prepared, but nothing is subscribed.
void EnterpriseFieldPresenter::Init(FieldView* view, MatchPresenterLink* manager, SkylatchMain* mainGame) {
  FieldPresenter::Init(view, manager, mainGame);
  // Stays null when the view is null or of another kind, which is why later uses test it first.
  towerField_ = dynamic_cast<TowerFieldView*>(view);
  if (view) view->Init(this);
  if (towerField_ && towerField_->SubHandView) {
    // The list view is found by interface, not by concrete class. The loop does not stop at a
    // match, so the last matching component is kept.
    for (auto* c : towerField_->SubHandView->GetComponents<engine::Component>())
      if (auto* link = dynamic_cast<SubHandLink*>(c)) SubHandView = link;
    if (SubHandView && mainGame) SubHandView->Init(&mainGame->Demon());
    towerField_->SubHandView->SetActive(false);
  }
  ShowTouchGuide(true);
  if (!mainGame) return;
  SkylatchMain* main = mainGame;
  // Both indices travel as one pair, so the view receives the lock line and the shadow line
  // together.
  Keep(rx::WatchChanges(this, main->BattleField().LockLineChanges(), [main] {
         return std::pair<int, int>(main->BattleField().LockLineIndex(), main->BattleField().ShadowLineIndex());
       }).Subscribe([this](const std::pair<int, int>& lines) {
    if (fieldView_) fieldView_->SetLockLine(lines.first, lines.second);
  }));
  if (towerField_ && towerField_->SlotToolTipView) {
    SlotTooltipLink* tip = towerField_->SlotToolTipView;
    engine::Weak<EnterpriseFieldPresenter> self(this);
    // The tooltip keeps this callback, so it holds the presenter weakly and answers false once the
    // presenter is gone.
    tip->SetSoloMatch([self] {
      const EnterpriseFieldPresenter* p = self.Get();
      return p && p->Manager() && p->Manager()->IsSolo();
    });
    // A press toggles the tooltip: an open one closes, and a closed one opens only when there is
    // at least one active slot to list.
    OnDown(tip->TouchShowTooltip(), this, [this, tip] {
      if (tip->IsOpen()) {
        tip->Hide();
      } else if (!GetActiveSlots().empty()) {
        // Must come before ShowTooltip, because HideSubWindow also hides the tooltip and would
        // close it again at once.
        HideSubWindow(true, true);
        tip->ShowTooltip();
      }
    });
  }
  Keep(rx::Watch(this, [main] { return main->RunnerSlot().SlotDatas.size(); }).Subscribe([this](const size_t&) {
    RefreshTooltip();
  }));
  // Element slots are watched one by one because setting one changes its flag, not the size of a
  // list. Each watch holds a shared copy of its slot, which keeps the slot alive as long as the
  // watch.
  for (const auto& slot : main->RunnerSlot().ElementSlotDatas) {
    if (!slot) continue;
    std::shared_ptr<DeviceSlotData> s = slot;
    Keep(rx::WatchChanges(this, s->SetChanges(), [s] { return s->IsSet; }).Subscribe([this](const bool&) {
      RefreshTooltip();
    }));
  }
}

// The view gets the new list even when it is empty, and is then hidden, so no old entries stay
// behind for the next opening.
void EnterpriseFieldPresenter::RefreshTooltip() {
  if (!towerField_ || !towerField_->SlotToolTipView) return;
  const auto slots = GetActiveSlots();
  towerField_->SlotToolTipView->SlotRefresh(slots);
  if (slots.empty()) towerField_->SlotToolTipView->Hide();
}

// Ordinary slots come first and count whenever they exist; element slots follow and count only
// while a card is set. Two ordinary slots and three element slots with one set give three entries.
std::vector<std::shared_ptr<DeviceSlotData>> EnterpriseFieldPresenter::GetActiveSlots() const {
  std::vector<std::shared_ptr<DeviceSlotData>> out;
  if (!m_MainGame) return out;
  for (const auto& s : m_MainGame->RunnerSlot().SlotDatas)
    if (s) out.push_back(s);
  for (const auto& s : m_MainGame->RunnerSlot().ElementSlotDatas)
    if (s && s->IsSetCard()) out.push_back(s);
  return out;
}

void EnterpriseFieldPresenter::ObservableSelectCard() {
  Keep(rx::WatchChanges(this, SelectCardId.AsObservable(), [this] { return SelectCardId.Value(); }).Subscribe([this](const int64_t& id) {
    // -1 means the card was deselected. Returning here leaves the terminal selection alone; any
    // other id clears it, so picking a card replaces a picked board object.
    if (id == -1) return;
    SelectTerminalInstantId.SetValue(-1);
    if (fieldView_) fieldView_->UnSelectObject();
  }));
}

void EnterpriseFieldPresenter::ObservableSelectLine() {
  FieldPresenter::ObservableSelectLine();
  HideSubWindow(true, true);
  ShowTouchGuide(true);
}

// Adds the runner warning to the base run handling. It starts when the run enters either of the
// two line selection states.
void EnterpriseFieldPresenter::ObservableRun() {
  FieldPresenter::ObservableRun();
  if (!m_MainGame) return;
  SkylatchMain* main = m_MainGame;
  Keep(rx::Watch(this, [main] { return main->GetStateRun(); }).Subscribe([this](const StateRun& s) {
    if ((s == StateRun::SelectLine || s == StateRun::EventSelectLine) && towerField_ && towerField_->RunnerWarningView)
      towerField_->RunnerWarningView->StartWarning();
  }));
}

// Showing recomputes each lane from the model: the first flag is false for a lane without data or
// with a Treasure, and the second is true while its firewall has room. Hiding passes the lane
// number counted from one, so lane 0 is sent as 1.
void EnterpriseFieldPresenter::ShowTouchGuide(bool isShow) {
  if (!fieldView_ || !m_MainGame) return;
  for (int i = 0; i < Const::MAX_BATTLEFIELD_LINE; ++i) {
    FieldLineUIView* ui = fieldView_->UILine(i);
    if (!ui) continue;
    if (isShow) {
      const FieldLineData* line = m_MainGame->BattleField().GetLine(i);
      ui->ShowLineBox(line && !line->Treasure, !m_MainGame->BattleField().IsFullFirewall(i));
    } else {
      ui->ShowTouchLineGuide(i + 1, false);
    }
  }
}

// Gives the object that lane pop-ups are attached to, or null when the view, the lane or its UI is
// absent.
engine::GameObject* EnterpriseFieldPresenter::LaneUiObject(int lineIndex) const {
  FieldLineObjectView* line = fieldView_ ? fieldView_->Line(lineIndex) : nullptr;
  return line && line->LineUIView ? line->LineUIView->Owner() : nullptr;
}

void EnterpriseFieldPresenter::OnClickServer(int lineIndex) {
  HideSubWindow(true, true);
  ShowSubHandView(lineIndex, kServerKinds);
}

// The open windows close even when the firewall is full; in that case no list follows.
void EnterpriseFieldPresenter::OnClickFirewall(int lineIndex) {
  HideSubWindow(true, true);
  if (m_MainGame && !m_MainGame->BattleField().IsFullFirewall(lineIndex)) ShowSubHandView(lineIndex, {FieldType::Creature});
}

// Unlike OnClickFirewall, this tests first, so a rejected touch leaves the open windows as they
// were.
void EnterpriseFieldPresenter::OnClickLine(FieldType type, int lineIndex) {
  if (!m_MainGame || IsServerKind(type) || m_MainGame->BattleField().IsFullFirewall(lineIndex)) return;
  HideSubWindow(true, true);
  ShowSubHandView(lineIndex, {type});
}

// Lists the deck cards of the given kinds, in deck order, for one lane. A lane index outside 0 to
// MAX_BATTLEFIELD_LINE - 1 is ignored before anything is hidden.
void EnterpriseFieldPresenter::ShowSubHandView(int lineIndex, const std::vector<FieldType>& kinds) {
  if (!m_MainGame || lineIndex < 0 || lineIndex >= Const::MAX_BATTLEFIELD_LINE) return;
  ActionHideSelectCardInfo();
  std::vector<std::shared_ptr<const CardData>> cards;
  for (const auto& c : m_MainGame->Demon().Data().battleDeck.deckCards)
    if (c && std::find(kinds.begin(), kinds.end(), c->fieldType) != kinds.end()) cards.push_back(c);
  if (!SubHandView) return;
  // A request that finds the list still open closes it instead of filling it again.
  if (SubHandView->IsOpen()) {
    HideSubWindow(true, true);
    return;
  }
  m_MainGame->Audio().PlaySfx("ingame_cardlist_open");
  SubHandLink::Actions actions;
  // The lane is captured by value, so the chosen card goes to the lane that was touched. The -1
  // means no particular slot in that lane.
  actions.use = [this, lineIndex](const CardData& card) { ActionUseCard(card.num, lineIndex, -1); };
  actions.close = [this] { CloseSubHandView(); };
  actions.longPress = [this, lineIndex](const CardData& card) { ActionLongSelectCard(card, lineIndex); };
  actions.pointerUp = [this] { ActionPointerUp(); };
  // Init left this object inactive, so it has to be switched on before the list is shown.
  if (towerField_ && towerField_->SubHandView) towerField_->SubHandView->SetActive(true);
  SubHandView->Show(std::move(cards), std::move(actions), LaneUiObject(lineIndex));
  // Puts the hand away. The first flag must stay false, since true would close the list that was
  // just opened.
  HideSubWindow(false, true);
}

// Returns whether the rules model took the play. Windows close either way, but the sound and the
// hand changes follow only an accepted one.
bool EnterpriseFieldPresenter::ActionUseCard(int64_t cardId, int lineIndex, int lineSlotIndex) {
  if (!m_MainGame) return false;
  if (m_MainGame->Demon().ActionUseCard(cardId, lineIndex, lineSlotIndex)) {
    // Only a sent play is heard.
    m_MainGame->Audio().PlaySfx("ingame_card_use");
    const CardData* card = m_MainGame->Charts().GetCardData(cardId);
    const CardCategory cat = card ? card->cardCategory : CardCategory::None;
    // Cards of these four categories skip the pick cover. A card without a chart row has category
    // None, so it gets the cover like other non-unit cards.
    const bool unit = cat == CardCategory::Creature || cat == CardCategory::Trap || cat == CardCategory::Treasure ||
                      cat == CardCategory::Core;
    if (!unit && hand_) hand_->ShowDisableCardPick(true);
    if (hand_) hand_->Hide();
    HideSubWindow(true, true);
    return true;
  }
  HideSubWindow(true, true);
  return false;
}

// The base call publishes the selection, then the lane guides follow the card's field type.
// Deselecting with -1, or an id not in the deck, gives None.
void EnterpriseFieldPresenter::SelectCard(int64_t cardId) {
  FieldPresenter::SelectCard(cardId);
  FieldType type = FieldType::None;
  if (cardId != -1 && m_MainGame)
    for (const auto& c : m_MainGame->Demon().Data().battleDeck.deckCards)
      if (c && c->num == cardId) {
        type = c->fieldType;
        break;
      }
  if (fieldView_) fieldView_->SelectGuide(type);
}

void EnterpriseFieldPresenter::ActionSelectCardShow(const CardData& card, int lineIndex, bool isHandPos) {
  if (!towerField_ || !towerField_->SelectCardInfoView) return;
  // The info view hangs on the hand for a hand card and on the lane otherwise; the parent may be
  // null in both cases.
  engine::GameObject* parent = isHandPos ? (hand_ ? hand_->ViewObject() : nullptr) : LaneUiObject(lineIndex);
  towerField_->SelectCardInfoView->Show(card, nullptr, parent);
}

void EnterpriseFieldPresenter::ActionHideSelectCardInfo() {
  if (towerField_ && towerField_->SelectCardInfoView) towerField_->SelectCardInfoView->Hide();
}

// Offers to take a placed creature back. A creature on the locked lane gets no offer, and the card
// list closes before the offer opens.
void EnterpriseFieldPresenter::ActionReverseSelectCard(const std::shared_ptr<CreatureSlotData>& creature) {
  if (!creature || !m_MainGame || !towerField_) return;
  if (creature->LineIndex == m_MainGame->BattleField().LockLineIndex()) return;
  CloseSubHandView();
  if (!towerField_->SelectCardInfoView) return;
  engine::Weak<EnterpriseFieldPresenter> self(this);
  // The offer can stay open for a while, so it must not keep the creature alive by itself.
  std::weak_ptr<CreatureSlotData> offered = creature;
  towerField_->SelectCardInfoView->ReverseSet(
      creature->Card,
      [self, offered](int64_t) {
        // A creature gone from the board meanwhile is not taken back.
        auto c = offered.lock();
        if (EnterpriseFieldPresenter* p = self.Get(); p && c) p->ActionCreatureReverseSpawn(c);
      },
      LaneUiObject(creature->LineIndex));
}

void EnterpriseFieldPresenter::ActionCreatureReverseSpawn(const std::shared_ptr<CreatureSlotData>& creature) {
  if (!m_MainGame || !creature) return;
  // Checked again although the offer already checked it, because the lock can move in between. A
  // creature offered on lane 2 while lane 0 was locked is refused if lane 2 is locked at
  // confirmation.
  if (creature->LineIndex != m_MainGame->BattleField().LockLineIndex()) {
    if (m_Manager) m_Manager->ReverseSpawn(creature->LineIndex, creature->StageIndex);
    return;
  }
  m_MainGame->Message().AddSystemMsg(m_MainGame->Charts().Text("MSG_USECARD_LOCK_LINE"));
  ActionHideSelectCardInfo();
}

void EnterpriseFieldPresenter::ActionLongSelectCard(const CardData& card, int /*lineIndex*/) {
  if (!Hud()) return;
  const MetaDataManager* meta = FacadeManager::Meta;
  const std::string property = meta && meta->Card ? meta->Card->GetCardProperty(card) : std::string();
  Hud()->ShowHandCardHelp(property + " " + BoardArt::DefaultCardName(card), BoardArt::DefaultCardDesc(card),
                          SubHandView ? SubHandView->CardView(card.num) : nullptr);
}

void EnterpriseFieldPresenter::ActionPointerUp() {
  if (Hud()) Hud()->CloseHandCardHelp();
}

// Also redraws the line boxes with the current lock line, so the lanes return to their normal look
// after the list.
void EnterpriseFieldPresenter::CloseSubHandView() {
  if (towerField_ && towerField_->SlotToolTipView) towerField_->SlotToolTipView->Hide();
  if (SubHandView) SubHandView->Close();
  if (fieldView_ && m_MainGame) fieldView_->ShowLineBox(true, m_MainGame->BattleField().LockLineIndex());
}

// The tooltip hides whatever the flags are. fieldCard covers the lane list, the card info and the
// event lines; handCard covers the hand and its selection.
void EnterpriseFieldPresenter::HideSubWindow(bool fieldCard, bool handCard) {
  if (towerField_ && towerField_->SlotToolTipView) towerField_->SlotToolTipView->Hide();
  if (fieldCard) {
    CloseSubHandView();
    ActionHideSelectCardInfo();
    if (fieldView_)
      for (auto* e : fieldView_->FieldEventViewList)
        if (e) e->ShowLine(false, false, false);
  }
  if (handCard && hand_) {
    hand_->UnSelectedCard();
    hand_->Hide();
  }
}

void EnterpriseFieldPresenter::AccessResult(bool isWin) {
  // Only the single client of a training match reports for the Demon side.
  if (m_Manager && m_Manager->IsTraining())
    m_Manager->NetStateRun(isWin ? StateRun::SuccessFirewall : StateRun::FailFirewall);
}

// The base ending already closes the windows and then moves the avatar to End; this second call
// closes them again after those steps.
void EnterpriseFieldPresenter::EndGame() {
  FieldPresenter::EndGame();
  HideSubWindow(true, true);
}

// The base handles each state first. What follows are this side's additions, and states not listed
// add nothing.
void EnterpriseFieldPresenter::AvatarState(StateAvatar state) {
  FieldPresenter::AvatarState(state);
  switch (state) {
    case StateAvatar::Ready:
      if (m_MainGame) m_MainGame->Audio().PlaySfx("ingame_runner_warning");
      HideSubWindow(true, true);
      break;
    case StateAvatar::Set: ActionPointerUp(); break;
    case StateAvatar::SummonGo:
      LoadAvatarView();
      ActionPointerUp();
      break;
    case StateAvatar::ReStart:
      if (m_MainGame) {
        const std::string text = m_MainGame->Charts().Text("MSG_SKILL_RABYRINTH");
        m_MainGame->Message().ShowRunMsg(text, text, RacesType::Demon);
      }
      LoadAvatarView();
      break;
    default: break;
  }
}

// Loads the runner's model at the avatar's lane and at the shadow lane. Either place is passed as
// null when its lane has no view.
void EnterpriseFieldPresenter::LoadAvatarView() {
  if (!m_MainGame || !m_Manager || !fieldView_ || !m_Manager->Avatar()) return;
  auto& field = m_MainGame->BattleField();
  FieldLineObjectView* line = fieldView_->Line(field.avatar.lineIndex);
  FieldLineObjectView* shadow = fieldView_->Line(field.ShadowLineIndex());
  m_Manager->Avatar()->LoadAvatar(RacesType::Demon, m_Manager->RunnerModelPath(), line ? line->RunnerPlace : nullptr,
                                  shadow ? shadow->RunnerPlace : nullptr);
}
