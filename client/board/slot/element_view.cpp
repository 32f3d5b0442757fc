/*
 * Keeps the element badges and slot objects in step with the equipped cards and animates the panel
 * open and closed. AddElement and RemoveElement turn a card's element into an index shared by the
 * badge and slot lists, then bind or release both. ShowDetail moves the holders under the motion_
 * lifetime, and a closing coroutine settles the open state and the buttons. Init puts the badges,
 * flags and buttons into the closed state first.
 */
#include "client/board/slot/element_view.h"

#include "client/board/hand/board_art.h"
#include "client/board/slot/slot_dummy.h"
#include "client/data/card_meta_data.h"
#include "client/rules/board/slot_data.h"
#include "client/rules/const_match.h"
#include "platform/engine/game_object.h"
#include "platform/rx/watch.h"
#include "platform/task/waits.h"
#include "platform/tween/curves.h"
#include "platform/tween/stream.h"

void ElementSlotView::HideElement() {
  // The power watch ends first, so it cannot write a number back into the text cleared below.
  dispose.End();
  if (txt_ElementPower) {
    txt_ElementPower->SetText("");
    txt_ElementPower->Owner()->SetActive(false);
  }
  if (img_Element) img_Element->SetAlpha(0.25f);
}

void ElementSlotView::SetElementSlot(std::shared_ptr<SlotData> slotData) {
  m_SlotData = std::move(slotData);
  // Ends the watch on the previous slot, so two cards never write to the same badge. The new watch
  // shares ownership of its slot data, which therefore lives as long as the watch does. A null
  // slot gets no watch, yet the badge is still lit.
  dispose.Restart(this);
  std::shared_ptr<SlotData> slot = m_SlotData;
  engine::Weak<ElementSlotView> self(this);
  if (slot)
    rx::Watch(dispose.Get(), [slot] { return slot->Power; }).Subscribe([self](const int32_t& p) {
      if (auto* v = self.Get(); v && v->txt_ElementPower) v->txt_ElementPower->SetText(std::to_string(p));
    });
  ShowElement();
}

void ElementSlotView::ShowElement() {
  if (txt_ElementPower) txt_ElementPower->Owner()->SetActive(true);
  if (img_Element) img_Element->SetAlpha(1.f);
}

void ElementSlotView::ElementSetting(int count) {
  // Writes the text only; the next power change seen by the watch replaces it.
  if (txt_ElementPower) txt_ElementPower->SetText(std::to_string(count));
}

namespace {
void SetShown(engine::Component* c, bool on) {
  if (c) c->Owner()->SetActive(on);
}
}  // namespace

void ElementView::Init(SlotBoardLink* manager, bool canOpen) {
  m_manager = manager;
  for (auto& b : ElementSlotViews)
    if (b) b->Init();
  isOpen = false;
  isAnimated = false;
  SetShown(Btn_HideDetail.Get(), false);
  SetShown(Btn_ShowDetail.Get(), canOpen);
  SetShown(Touch_Show.Get(), canOpen);
}

// The enum value is itself the index, so Slots and ElementSlotViews must be filled in the enum's
// order.
int ElementView::SlotIndexOf(const SlotData& slotData) const {
  const int i = static_cast<int>(slotData.Card.firewallType);
  // The card's element comes from outside the panel: Dark and None have no slot here.
  if (i < 0 || i >= Const::MAX_ELEMENT_SLOT) return -1;
  return i;
}

// Badge and slot are looked up separately, so either may be missing without stopping the other. A
// second card of the same element lands on the same index and takes over that place.
void ElementView::AddElement(std::shared_ptr<DeviceSlotData> slotData) {
  if (!slotData) return;
  const int i = SlotIndexOf(*slotData);
  if (i < 0) return;
  if (static_cast<size_t>(i) < ElementSlotViews.size() && ElementSlotViews[i]) ElementSlotViews[i]->SetElementSlot(slotData);
  SlotDummy* slot = static_cast<size_t>(i) < Slots.size() ? Slots[i].Get() : nullptr;
  if (!slot) return;
  slot->Init(m_manager, slotData);
  // The slot's lifetime is taken after slot->Init, so the check after the load concerns this
  // card's binding. The slot object may well outlive the card, which is why the weak pointer alone
  // is not enough.
  [](engine::Weak<SlotDummy> w, std::string key, engine::Lifetime life) -> task::Task<> {
    auto art = co_await BoardArt::Texture(std::move(key));
    SlotDummy* s = w.Get();
    if (!s || life.Ended()) co_return;  // removed while the art loaded
    if (s->Active) {
      s->Active->SetTexture(art);
      s->Active->Owner()->SetActive(true);
    }
    if (s->Power) s->Power->Owner()->SetActive(true);
  }(engine::Weak<SlotDummy>(slot), CardMetaData::GetSlotTexturePath(slotData->Card.num), slot->Binding())
                                                                                                  .Forget();
}

void ElementView::RemoveElement(const std::shared_ptr<DeviceSlotData>& slotData) {
  if (!slotData) return;
  const int i = SlotIndexOf(*slotData);
  if (i < 0) return;
  SlotDummy* slot = static_cast<size_t>(i) < Slots.size() ? Slots[i].Get() : nullptr;
  // The binding is cut before anything is hidden, so an art load still under way finds it ended
  // and does not turn the picture back on.
  if (slot) slot->CutObservable();
  if (static_cast<size_t>(i) < ElementSlotViews.size() && ElementSlotViews[i]) ElementSlotViews[i]->HideElement();
  if (!slot) return;
  SetShown(slot->Power.Get(), false);
  SetShown(slot->GuideButton.Get(), false);
  SetShown(slot->Active.Get(), false);
}

void ElementView::SkillHideTouch(bool isShow) {
  if (Touch_Holder) Touch_Holder->SetActive(isShow);
}

// Opens or closes the panel over 0.3 seconds. The touch controls are off meanwhile, and
// IsShowDetail answers false because isAnimated is set, while isOpen keeps its old value until the
// motion ends.
void ElementView::ShowDetail(bool isShow) {
  isAnimated = true;
  SetShown(Btn_ShowDetail.Get(), false);
  SetShown(Btn_HideDetail.Get(), false);
  SetShown(Touch_Show.Get(), false);
  // Opening needs the holders active before they move. Closing leaves them active here, so the
  // glide back stays visible, and hides them at the end.
  if (isShow) {
    for (auto& h : SlotHolders)
      if (h) h->SetActive(true);
    if (ElementHolder) ElementHolder->SetActive(false);
  }
  // A new open or close takes over the holders from one still under way.
  motion_.Restart(this);
  const engine::Lifetime life = motion_.Get();
  for (size_t i = 0; i < Slots.size() && i < SlotHolders.size(); ++i) {
    engine::Weak<engine::GameObject> holder = SlotHolders[i];
    if (!holder) continue;
    engine::Transform& t = holder->GetTransform();
    const float angle = originAngle;
    if (isShow) {
      // Opening works in world space because the targets are separate objects. It starts from
      // where the holder stands now, and a holder without a target stays in place and only turns.
      const engine::Vec3 from = t.WorldPosition();
      const engine::Vec3 to = i < movingPosList.size() && movingPosList[i] ? movingPosList[i]->GetTransform().WorldPosition() : from;
      tween::Tween(0.3f, 0, 1, tween::Curve::OutQuad, life).Subscribe([holder, from, to](const float& e) {
        if (auto* h = holder.Get()) h->GetTransform().SetWorldPosition(from + (to - from) * e);
      });
      tween::Tween(0.3f, angle, 0, tween::Curve::Linear, life).Subscribe([holder](const float& a) {
        if (auto* h = holder.Get()) h->GetTransform().SetLocalEuler({0, 0, a});
      });
    } else {
      // Home is the local origin, so scaling the start offset is enough: a holder at x 40 is at 20
      // when e is 0.5 and at 0 when e is 1.
      const engine::Vec3 from = t.LocalPosition();
      tween::Tween(0.3f, 0, 1, tween::Curve::OutQuad, life).Subscribe([holder, from](const float& e) {
        if (auto* h = holder.Get()) h->GetTransform().SetLocalPosition(from * (1 - e));
      });
      tween::Tween(0.3f, 0, angle, tween::Curve::Linear, life).Subscribe([holder](const float& a) {
        if (auto* h = holder.Get()) h->GetTransform().SetLocalEuler({0, 0, a});
      });
    }
  }
  [](engine::Weak<ElementView> w, bool show, engine::Lifetime l) -> task::Task<> {
    // Must match the 0.3 seconds of the tweens above; a shorter wait would hide the holders in
    // mid-glide when closing.
    co_await task::Delay(0.3, l);
    ElementView* v = w.Get();
    if (!v) co_return;
    v->isAnimated = false;
    v->isOpen = show;
    SetShown(v->Btn_ShowDetail.Get(), !show);
    SetShown(v->Btn_HideDetail.Get(), show);
    SetShown(v->Touch_Show.Get(), !show);
    if (!show) {
      if (v->ElementHolder) v->ElementHolder->SetActive(true);
      for (auto& h : v->SlotHolders)
        if (h) h->SetActive(false);
    }
  }(engine::Weak<ElementView>(this), isShow, life)
                                                       .Forget();
}
