/*
 * Keeps one preset button's look in step with two independent states, selected and owned. Init
 * starts it locked and unselected; afterwards SetBuyPresetSlot and the two select calls each
 * change their own half.
 */
#include "client/lobby/preset_slot_view.h"

#include <string>

#include "client/lobby/lobby_view_util.h"

void PresetSlotView::Init(int index) {
  myIndex_ = index;
  // The label counts from one, so index 0 reads 1.
  lobby_view::SetText(NumberText, std::to_string(index + 1));
  if (auto* t = NumberText.Get()) t->Owner()->SetActive(false);
  lobby_view::SetActive(LockImage, true);
  UnSelectedSlot();
}

void PresetSlotView::SelectSlot() {
  selected_ = true;
  if (engine::GameObject* b = PresetBtn.Get())
    lobby_view::SetSprite(engine::Weak<engine::ui::Image>(b->GetComponent<engine::ui::Image>()), SelectSprite);
}

void PresetSlotView::UnSelectedSlot() {
  selected_ = false;
  if (engine::GameObject* b = PresetBtn.Get())
    lobby_view::SetSprite(engine::Weak<engine::ui::Image>(b->GetComponent<engine::ui::Image>()), UnSelectSprite);
}

void PresetSlotView::SetBuyPresetSlot(bool isBuy) {
  if (auto* t = NumberText.Get()) t->Owner()->SetActive(isBuy);
  lobby_view::SetActive(LockImage, !isBuy);
}
