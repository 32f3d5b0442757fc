/*
 * Opens and closes a small button menu beside a board slot and picks which buttons fit the slot's
 * data. Show places the menu and hands the data to Set, which unlocks the buttons, lets the
 * subclass choose through SetObject and then connects the close button. Closing only hides things:
 * the last slot data stays stored.
 */
#include "client/board/slot/slot_select_view.h"

#include "client/rules/board/slot_data.h"

namespace {
void ShowObject(const engine::Weak<engine::widgets::Button>& button, bool show) {
  if (button) button->Owner()->SetActive(show);
}
}  // namespace

bool SlotSelectView::IsShow() const { return SelectView && SelectView->ActiveSelf(); }

void SlotSelectView::Init() { Show(false, nullptr, 0, nullptr); }

void SlotSelectView::Show(bool isShow, engine::GameObject* rectTrans, int positionY,
                          std::shared_ptr<SlotData> slotData) {
  ShowObject(CloseButton, isShow);
  if (SelectView) SelectView->SetActive(isShow);
  if (!isShow) return;
  if (SelectView && rectTrans) {
    engine::Vec3 at = rectTrans->GetTransform().WorldPosition();
    at.y += static_cast<float>(positionY);
    SelectView->GetTransform().SetWorldPosition(at);
  }
  Set(std::move(slotData));
}

void SlotSelectView::Set(std::shared_ptr<SlotData> slotData) {
  m_SlotData = std::move(slotData);
  SetLock(false);
  if (!m_SlotData) return;
  SetObject(m_SlotData);
  InitObservable();
}

// Disconnects from the button the connection was made on, which subscribed_ remembers, because
// CloseButton may point elsewhere by now.
void SlotSelectView::Dispose() {
  if (auto* b = subscribed_.Get()) b->OnClick().Disconnect(closeId_);
  subscribed_.Reset();
  closeId_ = 0;
}

void SlotSelectView::InitObservable() {
  // Start and Set both come through here, so the old connection goes first; otherwise one press
  // would run several handlers.
  Dispose();
  if (!CloseButton) return;
  engine::Weak<SlotSelectView> self(this);
  subscribed_ = CloseButton;
  closeId_ = CloseButton->OnClick().Connect([self] {
    if (auto* v = self.Get()) v->Show(false, nullptr, 0, nullptr);
  });
}

void SlotSelectView::SetLock(bool isLock) {
  for (auto* b : {DestroyButton.Get(), RaiseUpButton.Get()})
    if (b) b->SetInteractable(!isLock);
}

void SlotSelectView::SetActiveObject(bool isActive) { ShowObject(ActiveButton, !isActive); }

void SlotSelectView::RemoveObject() { engine::GameObject::Destroy(Owner()); }

void TerminalSlotSelectView::SetObject(const std::shared_ptr<SlotData>& slotData) {
  const auto* creature = dynamic_cast<const CreatureSlotData*>(slotData.get());
  const bool canRaise = creature && creature->RaiseAmountMax > 0;
  ShowObject(ActiveButton, false);
  ShowObject(RaiseUpButton, false);
  ShowObject(CompleteButton, false);
  if (canRaise) {
    // A raise count of 2 out of 3 shows the raise button; 3 out of 3 swaps it for the complete
    // button.
    const bool full = creature->RaiseAmount >= creature->RaiseAmountMax;
    ShowObject(RaiseUpButton, !full);
    ShowObject(CompleteButton, full);
  }
  ShowObject(InfoButton, false);
}
