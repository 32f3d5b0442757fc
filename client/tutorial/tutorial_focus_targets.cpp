/*
 * Works out which object on the match screen a tutorial step frames and what happens when the
 * player taps it. ActionFocus is the way in: Plan looks the target up through the hands, the board
 * and its lanes and collects the callbacks, then Show joins these into one action and gives it to
 * the tutorial view. Presenters are captured as plain pointers, so they have to outlive the focus.
 * Missing screen parts end in a null target or a halting plan.
 */
#include "client/tutorial/tutorial_focus_targets.h"

#include "client/board/hand/enterprise_hand_presenter.h"
#include "client/board/hand/enterprise_sub_hand_view.h"
#include "client/board/hand/play_card_view.h"
#include "client/board/hand/runner_hand_presenter.h"
#include "client/board/hand/runner_hand_view.h"
#include "client/board/lane/enterprise_field_dummy.h"
#include "client/board/lane/field_line_object_view.h"
#include "client/board/lane/field_line_ui_view.h"
#include "client/board/presenter/field_presenter.h"
#include "client/board/presenter/field_view.h"
#include "client/board/slot/element_view.h"
#include "client/board/slot/slot_view.h"
#include "client/framework/UI/effect_components.h"
#include "client/data/debugb.h"
#include "client/tutorial/views/tutorial_view.h"
#include "platform/rx/timers.h"

namespace {

engine::GameObject* ObjectOf(const engine::Component* c) { return c ? c->Owner() : nullptr; }

// An index outside the list gives null, so a step with stageIndex -1 finds no firewall instead of
// reading before the first element.
template <class T>
T* At(const std::vector<T*>& list, int index) {
  return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)] : nullptr;
}

SlotView* SlotStrip(FieldPresenter* field) {
  FieldView* view = field ? field->GetFieldView() : nullptr;
  return view && view->SlotViewObject ? view->SlotViewObject->GetComponent<SlotView>() : nullptr;
}

}  // namespace

// Prefers the field's separate tower view and otherwise tries its ordinary view, which counts only
// if it really is a TowerFieldView. Callers must expect null.
TowerFieldView* TutorialFocusTargets::Tower() const {
  if (!screen_.field) return nullptr;
  if (TowerFieldView* t = screen_.field->GetTowerField()) return t;
  return dynamic_cast<TowerFieldView*>(screen_.field->GetFieldView());
}

EnterpriseSubHandView* TutorialFocusTargets::BoardSubHand() const {
  TowerFieldView* t = Tower();
  return t && t->SubHandView ? t->SubHandView->GetComponentInChildren<EnterpriseSubHandView>(true) : nullptr;
}

EnterpriseSubHandView* TutorialFocusTargets::DemonHandSubHand() const {
  EnterpriseHandView* hand = screen_.demonHand ? screen_.demonHand->GetHandView() : nullptr;
  return hand ? hand->SubHandView.Get() : nullptr;
}

FieldDummy* TutorialFocusTargets::LaneObject(const TutorialData& step) const {
  TowerFieldView* t = Tower();
  FieldLineObjectView* line = t ? t->Line(step.lineIndex) : nullptr;
  if (!line) return nullptr;
  FieldObjectView* o = step.stageIndex < 0 ? line->Server() : At(line->Firewalls(), step.stageIndex);
  return dynamic_cast<FieldDummy*>(o);
}

// Looks up the target without acting on the board; whatever the step does there waits in before
// and after. A null target alone does not stop the script, only halts does, so each case has to
// choose which of the two a missing object means.
FocusPlan TutorialFocusTargets::Plan(const TutorialData& step) const {
  FocusPlan p;
  FieldPresenter* field = screen_.field;
  FieldView* board = field ? field->GetFieldView() : nullptr;
  // lane belongs to the field's current view and towerLane to the view found by Tower. They can
  // differ, so each case below has to use the right one.
  FieldLineUIView* lane = board ? board->UILine(step.lineIndex) : nullptr;
  TowerFieldView* tower = Tower();
  FieldLineUIView* towerLane = tower ? tower->UILine(step.lineIndex) : nullptr;
  RunnerHandView* runnerHand = screen_.runnerHand ? screen_.runnerHand->RunnerHand.Get() : nullptr;
  const int64_t code = step.actionCode;
  const int line = step.lineIndex;
  const bool demon = local_ != RacesType::Runner;

  // A hand card of the local Runner, or of the Demon's board card picker.
  auto handCard = [&]() -> PlayCardView* {
    if (demon) {
      EnterpriseSubHandView* sub = BoardSubHand();
      return sub ? sub->GetCardView(code) : nullptr;
    }
    if (!runnerHand) return nullptr;
    for (const auto& v : runnerHand->CardViews)
      if (v && v->CardId() == code) return v.Get();
    return nullptr;
  };
  // The anchor says which part of the card to frame; a card without that part is framed whole. A
  // missing card halts the plan, since there would be nothing to tap.
  auto cardFocus = [&](PlayCardView* card, engine::Weak<engine::GameObject> PlayCardView::*anchor) {
    if (!card) {
      p.halts = true;
      return;
    }
    p.target = (card->*anchor).Get() ? (card->*anchor).Get() : card->Owner();
    p.useTouch = true;
  };

  switch (step.sequenceType) {
    case TutorialType::FocusCard: {
      PlayCardView* card = handCard();
      cardFocus(card, &PlayCardView::FocusCard);
      // The Demon's tap uses the card on the step's line at once, while the Runner's only selects
      // it in the hand. The callback is set even for a missing card, but Show returns before it
      // could run.
      if (demon) {
        p.before = [field, code, line] {
          if (field) field->ActionUseCard(code, line, -1);
        };
      } else {
        RunnerHandPresenter* hand = screen_.runnerHand;
        p.before = [hand, runnerHand, code] {
          if (!hand || !runnerHand) return;
          // The list is gathered when the action runs and not while planning, so it matches the
          // hand as it is at that moment.
          std::vector<PlayCardView*> views;
          for (const auto& v : runnerHand->CardViews) views.push_back(v.Get());
          hand->SelectedCard(views, code);
        };
      }
      break;
    }
    case TutorialType::FocusSlot: {
      SlotView* strip = SlotStrip(field);
      p.target = strip ? strip->FocusSlot.Get() : nullptr;
      break;
    }
    case TutorialType::FocusFirewall: {
      p.target = lane ? At(lane->FirewallGuide, step.stageIndex) : nullptr;
      // Only a step that uses a card asks for a touch here, and only the Demon's also presses the
      // firewall's action button. Other steps merely frame the firewall.
      p.useTouch = step.actionType == TutorialActionType::ActionUseCard;
      if (p.useTouch && demon) {
        // The callback runs after Plan has returned, so it keeps its own copies of this object and
        // the step. It looks the firewall up again then, which also finds one put there in the
        // meantime.
        TutorialFocusTargets self = *this;
        TutorialData s = step;
        p.before = [self, s] {
          if (auto* o = dynamic_cast<EnterpriseFieldDummy*>(self.LaneObject(s))) o->CurrentActionButton();
        };
      }
      break;
    }
    case TutorialType::FocusServer: {
      p.target = lane && lane->TouchServer ? lane->TouchServer->Owner() : nullptr;
      p.useTouch = step.actionType == TutorialActionType::ActionUseCard;
      if (p.useTouch && demon) {
        TutorialFocusTargets self = *this;
        TutorialData s = step;
        // Makes LaneObject return the server whatever stage the step names. Only the copy is
        // changed, because the caller's step has to stay as it is.
        s.stageIndex = -1;
        p.before = [self, s, field, line] {
          // A server with an action button is pressed through it; if there is no such object on
          // the lane, the tap counts as a click on the server place itself.
          if (auto* o = dynamic_cast<EnterpriseFieldDummy*>(self.LaneObject(s)))
            o->CurrentActionButton();
          else if (field)
            field->OnClickServer(line);
        };
      }
      break;
    }
    case TutorialType::FocusChangeAp: {
      p.target = screen_.focusChangeAP;
      p.useTouch = true;
      HandPresenter* hand = screen_.hand;
      p.before = [hand] {
        if (hand) hand->ActionGainCredit();
      };
      break;
    }
    case TutorialType::FocusRun: {
      p.target = runnerHand ? ObjectOf(runnerHand->PlayRun.Get()) : nullptr;
      p.useTouch = true;
      RunnerHandPresenter* hand = screen_.runnerHand;
      p.before = [hand] {
        if (hand) hand->ActionRunButton();
      };
      break;
    }
    case TutorialType::FocusArrow:
      p.target = lane ? ObjectOf(lane->LineArrow) : nullptr;
      p.useTouch = true;
      // The one case that acts after completion: the step is finished first, then the line is
      // selected. With before, the selection would reach the board while this step was still the
      // current one.
      p.after = [field, line] {
        if (field) field->ActionSelectLine(line);
      };
      break;
    case TutorialType::FocusCreditBar: p.target = screen_.focusCredit; break;
    case TutorialType::FocusAPBar: p.target = screen_.focusAP; break;
    case TutorialType::FocusLine:
      p.target = lane ? ObjectOf(lane->TouchFirewall) : nullptr;
      p.useTouch = true;
      p.before = [field, line] {
        if (field) field->OnClickFirewall(line);
      };
      break;
    case TutorialType::FocusScore: p.target = screen_.focusScore; break;
    case TutorialType::FocusGarden: p.target = board ? board->FocusGarden : nullptr; break;
    case TutorialType::FocusCastle: p.target = board ? board->FocusCastle : nullptr; break;
    case TutorialType::FocusHall: p.target = board ? board->FocusHall : nullptr; break;
    case TutorialType::FocusLockLine: p.target = lane ? lane->LineLock : nullptr; break;
    case TutorialType::FocusHand: p.target = runnerHand ? runnerHand->FocusHand.Get() : nullptr; break;
    case TutorialType::FocusEventCard: {
      // The event cards are looked up in the Demon's hand, so for a Runner there is nothing to
      // frame and the script stops.
      if (!demon) {
        p.halts = true;
        break;
      }
      EnterpriseSubHandView* sub = DemonHandSubHand();
      PlayCardView* card = sub ? sub->GetCardViewEventCard(code) : nullptr;
      cardFocus(card, &PlayCardView::FocusCard);
      // Weak references, because the card may leave the hand before the tap; the action then skips
      // the click but still completes the step.
      engine::Weak<EnterpriseSubHandView> subRef(sub);
      engine::Weak<PlayCardView> cardRef(card);
      p.before = [subRef, cardRef] {
        if (subRef && cardRef) subRef->OnClickCard(cardRef.Get());
      };
      break;
    }
    case TutorialType::FocusEventHand: {
      EnterpriseHandView* hand = screen_.demonHand ? screen_.demonHand->GetHandView() : nullptr;
      p.target = hand ? hand->FocusEventView.Get() : nullptr;
      break;
    }
    case TutorialType::FocusHandElement:
    case TutorialType::FocusHandCategory: cardFocus(handCard(), &PlayCardView::FocusCategory); break;
    case TutorialType::FocusHandCost: p.target = screen_.focusCost; break;
    case TutorialType::FocusFieldElement:
    case TutorialType::FocusFieldCore: {
      FieldDummy* o = LaneObject(step);
      // Frames the power display if the object has one, else the whole object. If the lane has no
      // object either, the target is null and the script goes on.
      p.target = o && o->Power ? o->Power->Owner() : ObjectOf(o);
      break;
    }
    case TutorialType::FocusFieldRaiseUp: {
      TutorialData s = step;
      s.stageIndex = -1;
      FieldDummy* o = LaneObject(s);
      // The dial shows from the first raise; before it the whole server is what is framed.
      p.target = o && o->RaiseUpSlider && o->RaiseUpSlider->Owner()->ActiveInHierarchy() ? o->RaiseUpSlider->Owner()
                                                                                          : ObjectOf(o);
      break;
    }
    case TutorialType::FocusFieldCost: {
      FieldDummy* o = LaneObject(step);
      p.target = o && o->Cost ? o->Cost : ObjectOf(o);
      break;
    }
    case TutorialType::FocusFieldSubElement:
    case TutorialType::FocusFieldSubCost: {
      EnterpriseSubHandView* sub = BoardSubHand();
      PlayCardView* card = sub ? sub->GetCardView(code) : nullptr;
      // Both anchors are members of the same type, so one pointer to member picks the part to
      // frame. Unlike cardFocus, this neither falls back to the whole card nor halts when the card
      // is missing.
      const auto anchor =
          step.sequenceType == TutorialType::FocusFieldSubElement ? &PlayCardView::FocusCategory : &PlayCardView::FocusMana;
      p.target = card ? (card->*anchor).Get() : nullptr;
      p.useTouch = true;
      break;
    }
    case TutorialType::FocusKeepBuff:
      // The target comes from the tower's lane, but the card is used through the field presenter,
      // with the step's code and line.
      p.target = towerLane ? towerLane->ServerUIPlace : nullptr;
      p.before = [field, code, line] {
        if (field) field->ActionUseCard(code, line, -1);
      };
      break;
    case TutorialType::FocusLineBuff: p.target = towerLane ? ObjectOf(towerLane->TouchFirewall) : nullptr; break;
    case TutorialType::FocusTargetBuff:
      p.target = towerLane ? At(towerLane->FirewallUIPlaces, step.stageIndex) : nullptr;
      break;
    case TutorialType::FocusElementSlot: {
      SlotView* strip = SlotStrip(field);
      p.target = strip ? strip->FocusElementSlot.Get() : nullptr;
      break;
    }
    case TutorialType::FocusEventHandMana:
    case TutorialType::FocusEventHandCategory: {
      EnterpriseSubHandView* sub = DemonHandSubHand();
      const auto anchor =
          step.sequenceType == TutorialType::FocusEventHandMana ? &PlayCardView::FocusMana : &PlayCardView::FocusCategory;
      // A card that is not in the sub hand arrives as null and halts the plan; a card without the
      // chosen anchor is framed whole.
      cardFocus(sub ? sub->GetCardView(code) : nullptr, anchor);
      break;
    }
    default: p.halts = true; break;  // the access view and unknown types
  }
  return p;
}

void TutorialFocusTargets::Show(TutorialData& step, const FocusPlan& plan, std::function<void()> complete,
                                TutorialView& view) const {
  // Returns without calling complete, so nothing here moves the script on.
  if (plan.halts) {
    Debugb::LogWarning("[tutorial] focus ", static_cast<int>(step.sequenceType), " of step ", step.num,
                       " has no target; the script stops");
    return;
  }
  // Copied out of the plan because the action outlives it: the callers pass a temporary.
  auto before = plan.before, after = plan.after;
  // The tap area, the speaker box and the automatic completion share the action; what the tap
  // does to the board must happen once.
  auto done = std::make_shared<bool>(false);
  auto action = [before, after, complete, done] {
    // The flag goes up before anything runs, so a call made from inside before or complete returns
    // at once. It is shared, so every copy of the action sees it; a plain bool would be copied
    // along with each.
    if (*done) return;
    *done = true;
    // The board acts before the step completes, so the next step finds the result of the tap;
    // after is for what must wait until the script has moved on.
    if (before) before();
    complete();
    if (after) after();
  };
  view.FocusViewShow(plan.target, step, action, plan.useTouch);
}

void TutorialFocusTargets::ActionFocus(TutorialData& step, std::function<void()> complete, TutorialView& view) const {
  Debugb::Log("[tutorial] focus step ", step.num, " type ", static_cast<int>(step.sequenceType));
  // The Demon's card picker has to scroll to the card first, so planning waits for kScrollSeconds
  // and the target is looked up once the list has moved. Every other step is planned and shown at
  // once.
  if (step.sequenceType == TutorialType::FocusCard && local_ != RacesType::Runner) {
    if (EnterpriseSubHandView* sub = BoardSubHand()) sub->SetScrollIndex(step.actionCode);
    TutorialFocusTargets self = *this;
    engine::Weak<TutorialView> viewRef(&view);
    // The step outlives this call: keep a copy for the wait.
    auto kept = std::make_shared<TutorialData>(step);
    // If the view is gone when the wait ends, nothing is shown and complete is not called.
    rx::Timer(kScrollSeconds, &view).Subscribe([self, kept, complete, viewRef](const int64_t&) {
      if (TutorialView* v = viewRef.Get()) self.Show(*kept, self.Plan(*kept), complete, *v);
    });
    return;
  }
  Show(step, Plan(step), std::move(complete), view);
}
