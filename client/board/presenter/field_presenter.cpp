/*
 * Sets up the battle board common to both sides and wires its touches to virtual handlers that a
 * side's presenter overrides. Init stores the view, manager and game and finds the cameras;
 * InitHandPresenter must follow, since it starts the subscriptions and touch handlers. Touches on
 * event lines play the card held in SelectCardId, the selection shared with the hand. Adapters
 * stand between this class and the hand or slot strip, so neither side depends on the other's
 * concrete type.
 */
#include "client/board/presenter/field_presenter.h"

#include "client/board/hand/card_drag.h"
#include "client/board/lane/field_event_line_view.h"
#include "client/board/lane/field_line_ui_view.h"
#include "client/board/presenter/board_glue.h"
#include "client/board/presenter/field_view.h"
#include "client/board/presenter/in_game_battle_ground.h"
#include "client/board/slot/field_effect_presenter.h"
#include "client/data/const.h"
#include "client/data/pref.h"
#include "client/framework/UI/pointer_trigger.h"
#include "platform/engine/widgets/button.h"
#include "client/rules/const_match.h"
#include "client/rules/match_charts.h"
#include "client/rules/skylatch_main.h"
#include "platform/engine/templates/component_registry.h"

FieldPresenter::FieldPresenter() = default;

// Lets a board object reach its presenter by searching its owner's parents. The result is null for
// a null or ownerless component.
FieldPresenter* BoardPresenterOf(const engine::Component* component) {
  return component && component->Owner() ? component->Owner()->GetComponentInParent<FieldPresenter>() : nullptr;
}

RacesType FieldPresenter::HomeRace() const { return m_MainGame ? m_MainGame->GetHomeInfluence() : RacesType::None; }

HudLink* FieldPresenter::Hud() const { return m_Manager ? m_Manager->Hud() : nullptr; }

// A chart model path of "a/b" becomes "Modeling/Character/a/b.prefab". An empty result also covers
// a missing game or a row with an empty path.
std::string FieldPresenter::CardModelPath(int64_t cardId) const {
  if (!m_MainGame) return {};
  const CardData* row = m_MainGame->Charts().GetDefaultCard(cardId);
  if (!row || row->modelPath.empty()) return {};
  return "Modeling/Character/" + row->modelPath + ".prefab";
}

void FieldPresenter::Init(FieldView* view, MatchPresenterLink* manager, SkylatchMain* mainGame) {
  Owner()->SetActive(true);
  fieldView_ = view;
  m_Manager = manager;
  m_MainGame = mainGame;
  // The battle ground this presenter sits on carries the close-up's camera rig; the match
  // set-up may also have handed a close-up over already. The board's cameras are the screen's.
  battleGround = Owner()->GetComponent<InGameBattleGround>();
  if (battleGround) {
    // The canvas has to be filled in before the battle ground's Init runs, and one that was
    // already set is kept.
    if (!battleGround->MainCanvas && view) battleGround->MainCanvas = view->CanvasUI;
    battleGround->Init(nullptr, nullptr).Forget();
    if (!ObjectCamera) ObjectCamera = battleGround->ObjectCameraView;
    if (!BackgroundCamera) BackgroundCamera = battleGround->BGCam;
  }
  // Last resort when neither an earlier hand-over nor the battle ground gave a camera: the first
  // child component with the camera interface is used.
  if (!ObjectCamera)
    for (auto* c : Owner()->GetComponentsInChildren<engine::Component>(true))
      if (auto* camera = dynamic_cast<ObjectCameraLink*>(c)) {
        ObjectCamera = camera;
        break;
      }
  // Buff icons and effects on the board follow the model from the board's start.
  auto* effects = Owner()->GetComponent<FieldEffectPresenter>();
  // An effect presenter already on the owner is reused, so the board never gets a second one here.
  if (!effects) effects = Owner()->AddComponent<FieldEffectPresenter>();
  effects->Init(mainGame, view);
}

// The hand is stored first because the handlers set up below use it. Several of these steps are
// virtual, so a side's own subscriptions start here too.
void FieldPresenter::InitHandPresenter(HandLink* hand) {
  hand_ = hand;
  // Nothing on the board follows touches or the model until the hand has loaded.
  ObservableAddFieldObject();
  ObservableSelectLine();
  ObservableSelectCard();
  ObservableRun();
  ObservableEmoticon();
  for (auto* c : Owner()->GetComponents<engine::Component>())
    if (auto* effects = dynamic_cast<FieldEffectLink*>(c)) effects->ObservableEvent();
}

// Created on first use and then shared, so all callers receive the same object.
const std::shared_ptr<BoardLinks>& FieldPresenter::SlotLinks() {
  if (!links_) links_ = std::make_shared<BoardLinks>(this);
  return links_;
}

void FieldPresenter::InitHandPresenter(HandPresenter* hand) {
  // Kept in a member because hand_ is only a plain pointer to the adapter and does not keep it
  // alive.
  handAdapter_ = std::make_shared<HandAdapter>(hand);
  InitHandPresenter(static_cast<HandLink*>(handAdapter_.get()));
}

void FieldPresenter::ObservableSelectLine() {
  if (!fieldView_) return;
  // Takes any widget type and skips absent ones, so a lane view may leave out some of its touch
  // areas.
  auto click = [this](auto* widget, std::function<void()> fn) {
    if (widget) OnClick(widget->Owner(), this, std::move(fn));
  };
  for (int i = 0; i < Const::MAX_BATTLEFIELD_LINE; ++i) {
    if (FieldLineUIView* ui = fieldView_->UILine(i)) {
      LaneDropTarget::Mark(ui->Owner(), i);  // hand cards dragged here play on this lane
      click(ui->TouchServer, [this, i] { OnClickServer(i); });
      click(ui->TouchFirewall, [this, i] { OnClickFirewall(i); });
      click(ui->LineArrow, [this, i] { ActionSelectLine(i); });
    }
    // The event list can be shorter than the number of lanes; lanes beyond its end get only the
    // handlers above.
    if (i >= static_cast<int>(fieldView_->FieldEventViewList.size())) continue;
    FieldEventLineView* ev = fieldView_->FieldEventViewList[static_cast<size_t>(i)];
    if (!ev) continue;
    click(ev->TouchLine, [this, i] { OnClickEventLine(i); });
    // The keep area plays to slot index 0, the same index as the first entry in the slot list.
    click(ev->TouchKeep, [this, i] { OnClickEventSlot(i, 0); });
    for (size_t j = 0; j < ev->TouchSlotList.size(); ++j)
      click(ev->TouchSlotList[j], [this, i, j] { OnClickEventSlot(i, static_cast<int>(j)); });
    click(ev->BackGround, [this] { HideSubWindow(true, true); });
  }
}

// The guides go away before the play is tried, so they are gone even if it is refused. Slot -1
// addresses the line as a whole, and with no card selected the id passed on is also -1.
void FieldPresenter::OnClickEventLine(int lineIndex) {
  if (fieldView_) fieldView_->ShowEventCardTouchGuide(false, false, false);
  if (hand_) hand_->ShowEventLineRemoveImg(false);
  ActionUseCard(SelectCardId.Value(), lineIndex, -1);
}

void FieldPresenter::OnClickEventSlot(int lineIndex, int slotIndex) {
  if (fieldView_) fieldView_->ShowEventCardTouchGuide(false, false, false);
  ActionUseCard(SelectCardId.Value(), lineIndex, slotIndex);
}

void FieldPresenter::SelectCard(int64_t cardId) { SelectCardId.SetValue(cardId); }

// Training and solo matches have one client, which must speak for both sides. Otherwise only the
// Runner's client does, so the follow-up requests are not sent twice.
bool FieldPresenter::IsSpeakingClient() const {
  if (m_Manager && (m_Manager->IsTraining() || m_Manager->IsSolo())) return true;
  return HomeRace() == RacesType::Runner;
}

void FieldPresenter::ObservableEmoticon() {
  TowerFieldView* tower = GetTowerField();
  EmoticonLink* picker = tower ? FindLink<EmoticonLink>(tower->EmoticonHandView) : nullptr;
  if (!picker) return;
  // Each press finds the picker again: it may go before the board does.
  engine::Weak<FieldPresenter> self(this);
  // Wraps an action so that each press looks up the board, its tower view and the picker again,
  // and does nothing if one of them is gone.
  auto withPicker = [self](auto act) {
    return [self, act] {
      FieldPresenter* board = self.Get();
      TowerFieldView* view = board ? board->GetTowerField() : nullptr;
      if (EmoticonLink* p = view ? FindLink<EmoticonLink>(view->EmoticonHandView) : nullptr) act(*p);
    };
  };
  const std::vector<engine::widgets::Button*> emoticons = picker->EmoticonButtons();
  // The button's position in the list is its emoticon number. Empty entries are skipped without
  // shifting the numbers of those after them.
  for (size_t k = 0; k < emoticons.size(); ++k)
    if (emoticons[k])
      emoticons[k]->OnClick().Connect(withPicker([k](EmoticonLink& p) { p.OnClickEmoticon(static_cast<int>(k)); }));
  if (auto* lock = picker->LockButton())
    lock->OnClick().Connect(withPicker([](EmoticonLink& p) {
      // The stored preference is switched first, and only then is the picker told to refresh its
      // status.
      Pref::SwitchInt(Const::PREF_EMOTICON_ALLOW, 1);
      p.SetEmoticonAllowStatus();
    }));
  if (auto* balloon = picker->BalloonButton())
    balloon->OnClick().Connect(withPicker([](EmoticonLink& p) { p.OnClickEmoticonOpen(); }));
}

void FieldPresenter::NetShowEmoticon() {
  TowerFieldView* tower = GetTowerField();
  if (EmoticonLink* picker = tower ? FindLink<EmoticonLink>(tower->EmoticonHandView) : nullptr) picker->NetShowEmoticon();
}

// Windows close before the avatar enters its End state, and the event card guides are cleared
// last. HideSubWindow and AvatarState are virtual, so a side's own versions run here.
void FieldPresenter::EndGame() {
  HideSubWindow(true, true);
  AvatarState(StateAvatar::End);
  if (fieldView_) fieldView_->ShowEventCardTouchGuide(false, false, false);
}
