/*
 * Runs the widget of one object on the field: its buttons, cost and power labels, model animation
 * and button pulse. StartObservable binds presses and watches on the slot record; the watches
 * refresh the widget, and the presses go on to the field presenter. When the record's IsReSet
 * becomes true, ActiveResetUI picks the buttons to show and restarts the pulse. The delayed button
 * and the pulse are coroutines with a lifetime each, so a reset or a removal can end them
 * separately.
 */
#include "client/board/lane/enterprise_field_dummy.h"

#include <random>

#include "client/board/lane/press_trigger.h"
#include "client/board/presenter/match_services.h"
#include "client/board/presenter/enterprise_field_presenter.h"
#include "client/rules/board/slot_data.h"
#include "client/rules/const_match.h"
#include "platform/log/log.h"
#include "platform/rx/watch.h"
#include "platform/task/waits.h"
#include "platform/engine/time.h"
#include "platform/tween/curves.h"

namespace {
void SetImageAlpha(engine::widgets::Button* button, float a) {
  if (!button) return;
  if (auto* image = button->Owner()->GetComponent<engine::ui::Image>()) {
    engine::Color c = image->GetColor();
    c.a = a;
    image->SetColor(c);
  }
}
}  // namespace

void EnterpriseFieldDummy::Init(FieldPresenter* presenter, std::shared_ptr<SlotData> slot) {
  FieldDummy::Init(presenter, std::move(slot));
  easeLoopAlpha_ = true;
}

void EnterpriseFieldDummy::ShowObject(bool isShow) {
  FieldDummy::ShowObject(isShow);
  SafeActive(m_Model, isShow);
  // The idle animation is chosen again on each showing, because IsActive may have changed while
  // the object was hidden.
  if (isShow && m_CreatureView && m_CreatureSlotData)
    m_CreatureView->SetAnimation(m_CreatureSlotData->IsActive ? StateCreature::Act_Idle : StateCreature::NoAct_Idle);
}

bool EnterpriseFieldDummy::Select(bool isSelect) {
  // The submenu follows the result the base returns, not the value that was asked for.
  const bool result = FieldDummy::Select(isSelect);
  ShowSubMenu(result);
  return result;
}

void EnterpriseFieldDummy::ShowSubMenu(bool isOn) { SafeActive(SelectedImage, isOn); }

void EnterpriseFieldDummy::StartObservable() {
  FieldDummy::StartObservable();
  // This listener isn't handed to Keep, so the flag prevents a second connection when
  // StartObservable runs again. RemoveObject and ActionDestroyObject disconnect it and clear the
  // flag.
  if (TouchToggle && !toggleListening_) {
    engine::Weak<EnterpriseFieldDummy> self(this);
    toggleListener_ = TouchToggle->OnValueChanged().Connect([self](bool on) {
      if (auto* v = self.Get()) v->OnTouchToggle(on);
    });
    toggleListening_ = true;
  }
  if (ActiveButton) {
    // On each of the three buttons a tap performs that button's action, while a long press leads
    // to the card through ActionActiveObjectClick.
    Keep(OnPress(ActiveButton->Owner(), PressKind::Tap, [this] { ActionActiveObject(); }));
    Keep(OnPress(ActiveButton->Owner(), PressKind::LongPress, [this] { ActionActiveObjectClick(); }));
  }
  if (RaiseUpButton) {
    Keep(OnPress(RaiseUpButton->Owner(), PressKind::Tap, [this] { ActionRaiseUpObject(); }));
    Keep(OnPress(RaiseUpButton->Owner(), PressKind::LongPress, [this] { ActionActiveObjectClick(); }));
  }
  if (CompleteButton) {
    Keep(OnPress(CompleteButton->Owner(), PressKind::Tap, [this] { ActionCompleteObject(); }));
    Keep(OnPress(CompleteButton->Owner(), PressKind::LongPress, [this] { ActionActiveObjectClick(); }));
  }
  if (Active) Keep(OnPress(Active->Owner(), PressKind::LongPress, [this] { ActionActiveObjectClick(); }));
  // The handlers below share ownership of this record, so it stays alive for them and they go on
  // reading the same one even if m_CreatureSlotData is changed.
  std::shared_ptr<CreatureSlotData> rec = m_CreatureSlotData;
  if (!rec) return;
  // IsReSet works as a one-time signal: the rules set it, and ActiveResetUI clears it again once
  // it has been handled.
  Keep(rx::Watch(this, [rec] { return rec->IsReSet; }).Subscribe([this](const bool& v) { ActiveResetUI(v); }));
  if (TouchBox) {
    Keep(OnPress(TouchBox->Owner(), PressKind::Tap, [this, rec] {
      if (auto* p = dynamic_cast<EnterpriseFieldPresenter*>(m_FieldPresenter)) p->OnClickLine(rec->Card.fieldType, rec->LineIndex);
    }));
    Keep(OnPress(TouchBox->Owner(), PressKind::LongPress, [this, rec] {
      if (m_FieldPresenter) m_FieldPresenter->ActionSelectCardShow(rec->Card, rec->LineIndex, false);
    }));
  }
  Keep(rx::Watch(this, [rec] { return rec->Power; }).Subscribe([this](const int32_t& v) {
    if (PowerCount) PowerCount->SetText(std::to_string(v));
  }));
  Keep(rx::Watch(this, [rec] { return rec->ActiveMana; }).Subscribe([this](const int32_t& v) {
    if (CostCount) CostCount->SetText(Const::STR_DIGIT_00(v));
  }));
  ShowSubMenu(false);
}

task::Task<bool> EnterpriseFieldDummy::SetObject(engine::GameObject* parentModel, engine::GameObject* parentUI) {
  engine::Weak<EnterpriseFieldDummy> self(this);
  if (!co_await FieldDummy::SetObject(parentModel, parentUI)) co_return false;
  // The widget may have been destroyed or lost its record during the wait, so both are tested
  // before any member is used.
  if (!self.Alive() || !m_CreatureSlotData) co_return false;
  std::shared_ptr<CreatureSlotData> rec = m_CreatureSlotData;
  // The old watch is dropped first, so a reused widget doesn't react to the production of its
  // previous record.
  produceWatch_.Dispose();
  produceWatch_ = rx::Watch(this, [rec] { return rec->ProduceAction; }).Subscribe([this](const int32_t& v) {
    UpdateProduceAction(v);
  });
  if (m_CreatureView) m_CreatureView->SetAnimation(StateCreature::Summon);
  co_return true;
}

// The cost is shown only while the object is inactive. Activation also takes away the button and
// the crash timer, which have no more use then.
void EnterpriseFieldDummy::SetActiveObject(bool isActive) {
  FieldDummy::SetActiveObject(isActive);
  SafeActive(Active, isActive);
  SafeActive(Cost, !isActive);
  if (isActive) {
    SafeActive(ActiveButton, false);
    if (CrashTimerSlide) SafeActive(CrashTimerSlide, false);
    if (m_CreatureView) m_CreatureView->SetAnimation(StateCreature::Active);
  }
}

// A finished raise replaces the raise button with the complete button. A trap loses the raise
// button but gets no complete button. False changes nothing.
void EnterpriseFieldDummy::SetRaiseUpComplete(bool on) {
  if (!on) return;
  SafeActive(RaiseUpButton, false);
  if (m_CreatureSlotData && m_CreatureSlotData->Card.fieldType != FieldType::Trap) {
    SafeActive(Cost, false);
    SafeActive(CompleteButton, true);
  }
}

void EnterpriseFieldDummy::ActiveResetUI(bool flag) {
  if (!m_CreatureSlotData) return;
  auto& rec = *m_CreatureSlotData;
  if (flag) {
    // The cost needs a price of at least 1, an inactive object and no raise amount. A price of 3
    // with RaiseAmountMax 0 shows it; with RaiseAmountMax 2 it stays hidden.
    SafeActive(Cost, rec.GetActiveMana() >= 1 && !rec.IsActive && rec.RaiseAmountMax < 1);
    SafeActive(ActiveButton, false);
    // raiseUp picks one of two buttons: at 0 the active button appears after a delay, at 1 or more
    // the raise button appears at once.
    DelayActiveButton(rec.Card.raiseUp < 1);
    SafeActive(RaiseUpButton, rec.Card.raiseUp > 0);
    SafeActive(CompleteButton, false);
    InitAlpha(true);
    if (m_Model)
      for (auto* c : m_Model->GetComponentsInChildren<engine::Component>(true))
        if (auto* cover = dynamic_cast<IdleCoverLink*>(c)) {
          cover->Show(true);
          break;
        }
  }
  // Clearing the flag lets the next reset count as a change. The watcher may then call in again
  // with false, which does nothing but clear it once more.
  rec.IsReSet = false;
}

void EnterpriseFieldDummy::DelayActiveButton(bool flag) {
  // Restarting the lifetime cancels a delay still running, so a button due from an earlier reset
  // can't appear after this one has decided against it.
  buttonLife_.Restart(this);
  if (!flag) {
    SafeActive(ActiveButton, false);
    return;
  }
  ShowActiveButtonLater().Forget();
}

task::Task<> EnterpriseFieldDummy::ShowActiveButtonLater() {
  try {
    co_await task::Delay(1.0, buttonLife_.Get());
  } catch (const task::OperationCanceled&) {
    // Returns without touching a member, since the widget itself may be gone by now.
    co_return;  // reset again or removed
  }
  SafeActive(ActiveButton, true);
}

// All three buttons get the same alpha, so the pulse carries on whichever of them is visible.
void EnterpriseFieldDummy::SetAlpha(float from, float to, float ease) {
  const float a = from + (to - from) * ease;
  SetImageAlpha(ActiveButton, a);
  SetImageAlpha(RaiseUpButton, a);
  SetImageAlpha(CompleteButton, a);
}

void EnterpriseFieldDummy::InitAlpha(bool isShow) {
  easeLoopAlpha_ = isShow;
  // With an ease of 1 this gives 0 + 0.5 * 1 = 0.5, the low end of the pulse, so the first rise
  // starts without a jump.
  SetAlpha(0, 0.5f, 1);
  // One pulse per object: a new reset restarts it instead of adding another.
  if (isShow) {
    pulseLife_.Restart(this);
    Pulse().Forget();
  } else {
    pulseLife_.End();
  }
}

// Fades the buttons up and down until its lifetime ends or easeLoopAlpha_ is cleared; pulses_
// counts the pulses still running.
task::Task<> EnterpriseFieldDummy::Pulse() {
  ++pulses_;
  // The lifetime is taken once at the start, so this pulse stays tied to its own and ends when a
  // later reset replaces it.
  engine::Lifetime life = pulseLife_.Get();
  engine::Weak<EnterpriseFieldDummy> self(this);
  std::mt19937 rng(std::random_device{}());
  std::uniform_int_distribution<int> pause(1, 3999);
  try {
    while (easeLoopAlpha_) {
      // The pause is random, between 3.001 and 6.999 s, so objects reset together don't pulse in
      // step.
      co_await task::Delay(3.0 + pause(rng) / 1000.0, life);
      // The first leg goes from 0.5 to 0.8 and the second goes back, 2 s each. Halfway through the
      // first, at t = 1, the curve gives 0.5 and the alpha is 0.65.
      for (int leg = 0; leg < 2; ++leg) {
        double t = 0;
        while (t < 2.0) {
          co_await task::NextFrame(life);
          t += engine::Time::DeltaTime();
          // The last frame usually runs past 2 s; the limit of 1 makes the leg end exactly on its
          // final alpha.
          const float e = tween::Evaluate(tween::Curve::InOutCubic, static_cast<float>(std::min(t / 2.0, 1.0)));
          if (leg == 0)
            SetAlpha(0.5f, 0.8f, e);
          else
            SetAlpha(0.8f, 0.5f, e);
        }
      }
    }
  } catch (const task::OperationCanceled&) {
  }
  // A cancelled pulse may outlive the widget, so the counter is reached through the weak link.
  if (self.Get()) --self->pulses_;
}

void EnterpriseFieldDummy::HideSubWindows() {
  if (m_FieldPresenter) m_FieldPresenter->HideSubWindow(true, true);
}

void EnterpriseFieldDummy::ActionActiveObject() {
  ShowSubMenu(false);
  if (m_FieldPresenter && m_CreatureSlotData) m_FieldPresenter->ActionActiveObject(*m_CreatureSlotData);
  HideSubWindows();
}

void EnterpriseFieldDummy::ActionRaiseUpObject() {
  ShowSubMenu(false);
  if (m_FieldPresenter && m_CreatureSlotData) m_FieldPresenter->RaiseUpFieldObject(*m_CreatureSlotData);
  HideSubWindows();
}

void EnterpriseFieldDummy::ActionCompleteObject() {
  ShowSubMenu(false);
  if (m_FieldPresenter && m_CreatureSlotData) m_FieldPresenter->CompleteFieldObject(*m_CreatureSlotData);
  HideSubWindows();
}

// The sub windows are hidden before the presenter is called, the other way round from the tap
// actions, so that whatever this call opens isn't closed straight away.
void EnterpriseFieldDummy::ActionActiveObjectClick() {
  HideSubWindows();
  ShowSubMenu(false);
  if (m_FieldPresenter && m_CreatureSlotData) m_FieldPresenter->ActionReverseSelectCard(m_CreatureSlotData);
}

void EnterpriseFieldDummy::ActionDestroyObject() {
  ShowSubMenu(false);
  // The listener goes before the presenter destroys the object, so toggle changes during the
  // destruction don't come back here. With the flag cleared, RemoveObject won't disconnect it
  // twice.
  if (TouchToggle && toggleListening_) {
    TouchToggle->OnValueChanged().Disconnect(toggleListener_);
    toggleListening_ = false;
  }
  if (m_FieldPresenter && m_CreatureSlotData) m_FieldPresenter->DestroyFieldObject(*m_CreatureSlotData);
}

void EnterpriseFieldDummy::ActionInfoObject() { ShowSubMenu(false); }

void EnterpriseFieldDummy::ActionUseObject() {
  if (m_FieldPresenter && m_CreatureSlotData) m_FieldPresenter->UseFieldObject(*m_CreatureSlotData);
}

void EnterpriseFieldDummy::OnTouchToggle(bool isOn) {
  // Switching on is ignored here, because Select is what opens the submenu.
  if (!isOn) ShowSubMenu(false);
}

// Stands in for a tap on the button currently shown; with none shown, nothing happens.
void EnterpriseFieldDummy::CurrentActionButton() {
  if (IsShown(ActiveButton)) ActionActiveObject();
  if (IsShown(RaiseUpButton)) ActionRaiseUpObject();
  if (IsShown(CompleteButton)) ActionCompleteObject();
}

void EnterpriseFieldDummy::UpdateProduceAction(int value) {
  if (value == 0 || !m_CreatureSlotData) return;
  // The amount is taken out of the record before the flight starts. The watch then sees 0, which
  // the test above ignores, and a second gain of the same size still counts as a change: 2, 0, 2.
  m_CreatureSlotData->ProduceAction = 0;
  if (m_FieldPresenter && m_FieldPresenter->Hud()) m_FieldPresenter->Hud()->PlayCreditFlight(Owner(), value);
}

void EnterpriseFieldDummy::RemoveObject() {
  // Everything the object started for its record ends with it: the pulse, the delayed
  // button, the production watch and the toggle listener; a reused object starts clean.
  easeLoopAlpha_ = false;
  pulseLife_.End();
  buttonLife_.End();
  produceWatch_.Dispose();
  if (TouchToggle && toggleListening_) {
    TouchToggle->OnValueChanged().Disconnect(toggleListener_);
    toggleListening_ = false;
  }
  FieldDummy::RemoveObject();
}

void EnterpriseFieldDummy::OnDestroy() {
  // Deselecting also hides the submenu. Ending both lifetimes afterwards cancels the coroutines,
  // which would otherwise wake up on a destroyed widget.
  Select(false);
  easeLoopAlpha_ = false;
  pulseLife_.End();
  buttonLife_.End();
}
