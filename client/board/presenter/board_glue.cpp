/*
 * Forwards calls between the hand, the slot strip and the field presenter through three thin
 * adapters, so that each side can call the other without owning it. Every adapter looks its target
 * up through a weak handle at the time of the call. Once the target is gone, commands do nothing
 * and queries return a neutral result: false, -1, null or a fallback property.
 */
#include "client/board/presenter/board_glue.h"

#include "client/board/hand/hand_presenter.h"
#include "client/board/hand/runner_hand_presenter.h"
#include "client/board/presenter/field_presenter.h"
#include "client/board/presenter/field_view.h"
#include "client/board/slot/element_view.h"
#include "client/board/slot/slot_view.h"
#include "client/rules/board/slot_data.h"
#include "client/rules/skylatch_main.h"

// The cast is done once; runner_ is null for a hand that is not the Runner's, and that is what
// later selects the fallback properties.
HandAdapter::HandAdapter(HandPresenter* hand) : hand_(hand), runner_(dynamic_cast<RunnerHandPresenter*>(hand)) {}

rx::ReactiveProperty<int64_t>& HandAdapter::SelectCardId() {
  HandPresenter* h = hand_.Get();
  // A reference has to be returned even without a hand. Whoever subscribes to the fallback hears
  // nothing from a real hand, so fetch the property again after the hand changes.
  return h ? h->SelectCardId : noCard_;
}
void HandAdapter::UnSelectedCard() {
  if (HandPresenter* h = hand_.Get()) h->UnSelectedCard();
}
void HandAdapter::Hide() {
  if (HandPresenter* h = hand_.Get()) h->Hide();
}
void HandAdapter::ShowDisableCardPick(bool show) {
  if (HandPresenter* h = hand_.Get()) h->ShowDisableCardPick(show);
}
void HandAdapter::ShowEventLineRemoveImg(bool show) {
  if (HandPresenter* h = hand_.Get()) h->ShowEventLineRemoveImg(show);
}
engine::GameObject* HandAdapter::ViewObject() {
  HandPresenter* h = hand_.Get();
  return h ? h->Owner() : nullptr;
}
rx::ReactiveProperty<StateRunButton>& HandAdapter::IsReadyPlayRun() {
  // runner_ was looked up at construction and says nothing about lifetime, so hand_ is asked
  // whether the object still exists before it is used.
  return runner_ && hand_.Alive() ? runner_->IsReadyPlayRun : noButton_;
}
rx::ReactiveProperty<StateSelectDevice>& HandAdapter::SelectDevice() {
  return runner_ && hand_.Alive() ? runner_->SelectDevice : noDevice_;
}

SlotStripAdapter::SlotStripAdapter(SlotView* view, FieldPresenter* presenter) : view_(view), presenter_(presenter) {}

void SlotStripAdapter::Init(MatchPresenterLink* /*manager*/) {
  FieldPresenter* p = presenter_.Get();
  // With the presenter gone the strip is still initialised, with null links and as not the
  // Runner's.
  if (SlotView* v = view_.Get()) v->Init(p ? p->SlotLinks().get() : nullptr, p && p->HomeRace() == RacesType::Runner);
}
void SlotStripAdapter::Add(RacesType race, const std::shared_ptr<DeviceSlotData>& slot) {
  if (SlotView* v = view_.Get()) v->Add(race, slot);
}
void SlotStripAdapter::Remove(RacesType race, const std::shared_ptr<DeviceSlotData>& slot) {
  if (SlotView* v = view_.Get()) v->Remove(race, slot);
}
void SlotStripAdapter::SelectSlot(int64_t instantId) {
  if (SlotView* v = view_.Get()) v->SelectSlot(instantId);
}
void SlotStripAdapter::DeviceGuide(StateSelectDevice state, std::function<void(int64_t)> pick) {
  SlotView* v = view_.Get();
  if (!v) return;
  // Turns the strip's record callback into one that takes an id. The lambda owns pick because the
  // strip may call it after this function has returned; a null record or an empty pick is ignored.
  v->DeviceGuide(state, [pick = std::move(pick)](const std::shared_ptr<SlotData>& slot) {
    if (pick && slot) pick(slot->InstantId);
  });
}
void SlotStripAdapter::HideDetail() {
  if (SlotView* v = view_.Get()) v->HideDetail();
}
void SlotStripAdapter::SetLockCover(bool show) {
  if (SlotView* v = view_.Get()) v->SetLockCover(show);
}
void SlotStripAdapter::SkillHideTouch(bool hide) {
  if (SlotView* v = view_.Get())
    if (ElementView* e = v->Elements()) e->SkillHideTouch(hide);
}

BoardLinks::BoardLinks(FieldPresenter* presenter) : p_(presenter) {}

bool BoardLinks::ActionUseCard(int64_t cardId, int lineIndex, int lineSlotIndex) {
  FieldPresenter* p = p_.Get();
  return p && p->ActionUseCard(cardId, lineIndex, lineSlotIndex);
}
void BoardLinks::ActionHideSelectCardInfo() {
  if (FieldPresenter* p = p_.Get()) p->ActionHideSelectCardInfo();
}
void BoardLinks::ShowEventCardTouchGuide(bool onLine, bool onSlot, bool onKeep) {
  if (FieldView* v = p_ ? p_->GetFieldView() : nullptr) v->ShowEventCardTouchGuide(onLine, onSlot, onKeep);
}
void BoardLinks::HideSubWindow(bool fieldCard, bool handCard) {
  if (FieldPresenter* p = p_.Get()) p->HideSubWindow(fieldCard, handCard);
}
void BoardLinks::HideSlotDetail() {
  // Three links can be missing here: the presenter, its view and the view's strip; each is tested
  // before the next is followed.
  if (FieldView* v = p_ ? p_->GetFieldView() : nullptr; v && v->SlotView) v->SlotView->HideDetail();
}
void BoardLinks::SetSelectDeviceInstantId(int64_t instantId) {
  // Goes through SetValue rather than a plain field, so the presenter's property carries the
  // change to its observers.
  if (FieldPresenter* p = p_.Get()) p->SelectDeviceInstantId.SetValue(instantId);
}
int64_t BoardLinks::SelectTerminalInstantId() const {
  FieldPresenter* p = p_.Get();
  // -1 stands for no selection, the same value GetFieldObjectId returns for an object without a
  // record.
  return p ? p->SelectTerminalInstantId.Value() : -1;
}
void BoardLinks::ActionSelectCardShow(const CardData& card, int anchor, bool isHand) {
  if (FieldPresenter* p = p_.Get()) p->ActionSelectCardShow(card, anchor, isHand);
}
bool BoardLinks::IsProductBar(int64_t skillId) const {
  FieldPresenter* p = p_.Get();
  return p && p->IsProductBar(skillId);
}
engine::widgets::ToggleGroup* BoardLinks::SelectSlotGroup() {
  FieldView* v = p_ ? p_->GetFieldView() : nullptr;
  return v ? v->SelectSlotGroup : nullptr;
}
