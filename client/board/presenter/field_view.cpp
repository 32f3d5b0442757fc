/*
 * Spreads the presenter's calls over the lane views, their UI lines, the event lines, the slot
 * strips and the access camera window. Awake resolves the linked parts from the template's
 * objects, and Init then hands them the presenter or its manager, so the parts must be found
 * before Init runs. Lanes are addressed by index, and a missing lane or part is skipped.
 * TowerFieldView adds popups and a second slot strip that mirrors the Demon's slots. Lane spacing
 * is measured once in Init and later used to place the object camera.
 */
#include "client/board/presenter/field_view.h"

#include <cmath>

#include "client/board/lane/field_event_line_view.h"
#include "client/board/lane/field_line_object_view.h"
#include "client/board/lane/field_line_ui_view.h"
#include "client/board/lane/field_object_view.h"
#include "client/board/presenter/board_glue.h"
#include "client/board/presenter/field_presenter.h"
#include "client/board/slot/element_view.h"
#include "client/board/slot/slot_view.h"
#include "client/rules/board/slot_data.h"

namespace {
// An index outside the list, such as -1 for no lane, gives null just as an empty entry does, so
// callers need only one check.
template <class T>
T* At(const std::vector<T*>& list, int index) {
  return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)] : nullptr;
}
}  // namespace

FieldLineObjectView* FieldView::Line(int lineIndex) const { return At(ObjectLines, lineIndex); }
FieldLineUIView* FieldView::UILine(int lineIndex) const { return At(UILines, lineIndex); }

void FieldView::Init(FieldPresenter* presenter) {
  for (auto* line : ObjectLines)
    if (line) line->Init(presenter);
  if (presenter) {
    ObjectCameraView = presenter->ObjectCamera;
    BackgroundCamera = presenter->BackgroundCamera;
  }
  if (SlotView) SlotView->Init(presenter ? presenter->Manager() : nullptr);
  for (size_t k = 0; k < FieldEventViewList.size(); ++k)
    if (FieldEventViewList[k]) FieldEventViewList[k]->Init(static_cast<int>(k));
  // The gap between the first two lanes stands for the step between all lanes in AccessCamUIView.
  // With fewer than two lanes it keeps its earlier value, 0 by default.
  if (ObjectLines.size() >= 2 && ObjectLines[0] && ObjectLines[1])
    distanceZ = std::fabs(ObjectLines[1]->GetTransform().WorldPosition().z - ObjectLines[0]->GetTransform().WorldPosition().z);
}

void FieldView::AddSlotView(RacesType race, const std::shared_ptr<DeviceSlotData>& slot) {
  if (SlotView) SlotView->Add(race, slot);
}

void FieldView::RemoveSlotView(RacesType race, const std::shared_ptr<DeviceSlotData>& slot) {
  if (SlotView) SlotView->Remove(race, slot);
}

// The base view has no guide by type and only clears the selection; the derived views pass the
// type to their lanes instead.
void FieldView::SelectGuide(FieldType /*type*/) { UnSelectObject(); }

void FieldView::ShowRunnerGuide(bool isShow) {
  for (auto* line : ObjectLines)
    if (line) line->ShowRunnerGuide(isShow);
}

SlotData* FieldView::GetFieldSlotData(int64_t instantId, int stageIndex, int lineIndex) const {
  FieldLineObjectView* line = Line(lineIndex);
  return line ? line->GetFieldSlotData(instantId, stageIndex) : nullptr;
}

FieldObjectView* FieldView::GetFieldView(int64_t instantId, int lineIndex, int stageIndex) const {
  FieldLineObjectView* line = Line(lineIndex);
  return line ? line->GetFieldView(instantId, stageIndex) : nullptr;
}

void FieldView::UnSelectObject() {
  for (auto* line : ObjectLines)
    if (line) line->UnSelectObject();
}

// With isShow true each lane but lockLine gets its box; with false all boxes go. A lockLine of -1
// matches no lane, so none is left out.
void FieldView::ShowLineBox(bool isShow, int lockLine) {
  for (int i = 0; i < static_cast<int>(ObjectLines.size()); ++i) {
    FieldLineObjectView* line = ObjectLines[static_cast<size_t>(i)];
    if (line && line->LineUIView) {
      const bool b = isShow && i != lockLine;
      line->LineUIView->ShowLineBox(b, b);
    }
  }
}

// Touch is turned off on both the locked lane and the shadow's lane and on again for the rest, so
// a call with -1 for both frees the whole board.
void FieldView::SetLockLine(int lockLine, int shadowLine) {
  for (int i = 0; i < static_cast<int>(UILines.size()); ++i) {
    FieldLineUIView* ui = UILines[static_cast<size_t>(i)];
    if (!ui) continue;
    const bool on = i != lockLine && i != shadowLine;
    SafeActive(ui->TouchServer, on);
    SafeActive(ui->TouchFirewall, on);
  }
}

// At most one lane is marked: marking lane 3 clears the others, and an index outside the board
// clears all.
void FieldView::SetWaitLine(int lane) {
  for (int i = 0; i < static_cast<int>(UILines.size()); ++i)
    if (UILines[static_cast<size_t>(i)]) UILines[static_cast<size_t>(i)]->SetLockLine(i == lane);
}

void FieldView::ShowTouchGuide(bool isShow) {
  // Lanes count from 0 but the guide gets numbers from 1, so lane 0 is passed as 1.
  for (int i = 0; i < static_cast<int>(UILines.size()); ++i)
    if (UILines[static_cast<size_t>(i)]) UILines[static_cast<size_t>(i)]->ShowTouchLineGuide(i + 1, isShow);
}

// The lane guide shows only when the card goes neither on a line nor on a slot; onKeep does not
// affect it and reaches the event lines alone.
void FieldView::ShowEventCardTouchGuide(bool onLine, bool onSlot, bool onKeep) {
  ShowTouchGuide(!onLine && !onSlot);
  for (auto* e : FieldEventViewList)
    if (e) e->ShowLine(onLine, onSlot, onKeep);
}

// Only the last event line is asked, which is enough as long as they are all switched together by
// ShowEventCardTouchGuide.
bool FieldView::IsShowEventCard() const {
  return !FieldEventViewList.empty() && FieldEventViewList.back() && FieldEventViewList.back()->IsShowLine();
}

void FieldView::AccessCamUIView(bool isShow, int accessIndex, int lane, std::function<void()> touchAction) {
  engine::GameObject* uiPlace = nullptr;
  FieldLineObjectView* line = Line(lane);
  if (accessIndex >= 0 && line) {
    engine::GameObject* target = line->GetTargetPlace(accessIndex);
    uiPlace = line->GetTargetUIPlace(accessIndex);
    engine::GameObject* modelPlace = line->GetCreatureModelPlace(accessIndex);
    // The camera is moved only for an index above 1, and also when the window is being hidden.
    // With a lane distance of 3, lane 2 gives 1.75 - 3 * 2 = -4.25 as the last argument.
    if (accessIndex > 1 && ObjectCameraView)
      ObjectCameraView->SetCamera(lane, accessIndex, target, modelPlace, 1.75f - distanceZ * static_cast<float>(lane));
  }
  if (!AccessCamView) return;
  AccessCamView->Show(isShow, uiPlace, std::move(touchAction));
  if (!isShow) AccessCamView->EndTimer();
}


// A component that already is a strip link is used as it stands; otherwise a slot view is wrapped
// in an adapter. strips_ owns the adapter, so the plain pointer returned stays valid as long as
// this view keeps it. The leading :: is needed because the member SlotView hides the class of that
// name.
SlotStripLink* FieldView::StripOf(engine::GameObject* object) {
  if (SlotStripLink* link = FindLink<SlotStripLink>(object)) return link;
  ::SlotView* view = object ? object->GetComponent<::SlotView>() : nullptr;
  if (!view) return nullptr;
  strips_.push_back(std::make_shared<SlotStripAdapter>(view, BoardPresenterOf(this)));
  return strips_.back().get();
}

// Only links that are still null are looked up, so a strip set earlier through AttachSlotView is
// kept.
void FieldView::Awake() {
  if (!AccessCamView) AccessCamView = FindLink<AccessCamLink>(AccessCamObject);
  if (!SlotView) SlotView = StripOf(SlotViewObject);
}

// The base links come first, then the tower's own. The lanes, UI lines and card info are switched
// on here, so a template may store them inactive.
void TowerFieldView::Awake() {
  FieldView::Awake();
  if (!RunnerWarningView) RunnerWarningView = FindLink<WarningLink>(RunnerWarningObject);
  if (!SelectCardInfoView) SelectCardInfoView = FindLink<CardInfoLink>(SelectCardInfoObject);
  if (!PopupSlotView) PopupSlotView = StripOf(PopupSlotObject);
  if (!SlotToolTipView) SlotToolTipView = FindLink<SlotTooltipLink>(SlotToolTipObject);
  SafeActive(SubHandView, true);
  SafeActive(SelectCardInfoObject, true);
  for (auto* ui : UILines) SafeActive(ui, true);
  for (auto* line : ObjectLines) SafeActive(line, true);
}

void TowerFieldView::Start() {
  SafeActive(PopupSlotObject, false);
}

void TowerFieldView::Init(FieldPresenter* presenter) {
  FieldView::Init(presenter);
  // Lane k is paired with UI line k, and the loop stops at the shorter list. It follows the base
  // Init, so each lane has its presenter before it gets its UI.
  for (size_t k = 0; k < ObjectLines.size() && k < UILines.size(); ++k)
    if (ObjectLines[k]) ObjectLines[k]->SetUIView(UILines[k]);
  if (PopupSlotView) PopupSlotView->Init(presenter ? presenter->Manager() : nullptr);
  if (SlotToolTipView) SlotToolTipView->Init();
  if (RunnerWarningView) RunnerWarningView->Init();
}

void TowerFieldView::AddSlotView(RacesType race, const std::shared_ptr<DeviceSlotData>& slot) {
  FieldView::AddSlotView(race, slot);
  // The popup strip holds a second copy of the Demon side's slots. RemoveSlotView uses the same
  // condition, and the two must stay alike or the strips drift apart.
  if (race == RacesType::Demon && PopupSlotView) PopupSlotView->Add(race, slot);
}

void TowerFieldView::RemoveSlotView(RacesType race, const std::shared_ptr<DeviceSlotData>& slot) {
  FieldView::RemoveSlotView(race, slot);
  if (race == RacesType::Demon && PopupSlotView) PopupSlotView->Remove(race, slot);
}

void EnterpriseFieldView::Init(FieldPresenter* presenter) {
  FieldView::Init(presenter);
  SafeActive(WarningMsg, false);
}

// Replaces the base version without calling it, so the current selection is not cleared here.
void TowerFieldView::SelectGuide(FieldType type) {
  for (auto* line : ObjectLines)
    if (line) line->SelectGuide(type);
}

void EnterpriseFieldView::SelectGuide(FieldType type) {
  for (auto* line : ObjectLines)
    if (line) line->SelectGuide(type);
}
