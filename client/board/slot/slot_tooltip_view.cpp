/*
 * Fills the panel that lists the Runner's equipped slots. Init collects the rows and measures the
 * layout, SlotRefresh then sizes the panel and fills or hides each row, and a row fetches its art
 * asynchronously. Init has to run before SlotRefresh, which relies on the measured sizes.
 */
#include "client/board/slot/slot_tooltip_view.h"

#include "client/board/hand/board_art.h"
#include "client/data/card_meta_data.h"
#include "client/framework/UI/pointer_trigger.h"
#include "client/rules/board/slot_data.h"

void TooltipSlotView::Init() {
  // Also turns away art still loading for an earlier ShowSlot, which would otherwise fill the
  // cleared image.
  ++gen_;
  if (txt_SlotTitle) txt_SlotTitle->SetText("");
  if (txt_SlotDesc) txt_SlotDesc->SetText("");
  if (img_Slot) img_Slot->SetTexture(nullptr);
}

void TooltipSlotView::ShowSlot(const DeviceSlotData& slotData, bool solo) {
  if (txt_SlotTitle)
    txt_SlotTitle->SetText(solo ? std::string("Lv 1")
                                : "Lv " + std::to_string(slotData.Card.level) + " " + slotData.DefaultCard.name);
  if (txt_SlotDesc) txt_SlotDesc->SetText(slotData.DefaultCard.desc);
  const uint64_t gen = ++gen_;
  // Everything goes in as parameters because the lambda object is gone by the time the coroutine
  // resumes, and captures would go with it.
  [](engine::Weak<TooltipSlotView> w, std::string key, uint64_t g) -> task::Task<> {
    auto art = co_await BoardArt::Texture(std::move(key));
    if (auto* v = w.Get(); v && v->gen_ == g && v->img_Slot) v->img_Slot->SetTexture(art);
  }(engine::Weak<TooltipSlotView>(this), CardMetaData::GetSlotTexturePath(slotData.Card.num), gen)
                                                                                                .Forget();
}

void RunnerSlotToolTipView::Init() {
  slotviews.clear();
  if (gridGroup)
    for (auto* row : gridGroup->Owner()->GetComponentsInChildren<TooltipSlotView>(true)) slotviews.emplace_back(row);
  for (auto& row : slotviews)
    if (row) row->Init();
  if (rect_Tooltip) originSizeY = rect_Tooltip->GetTransform().SizeDelta().y;
  if (gridGroup) entitySizeY = gridGroup->CellSize().y + gridGroup->Spacing().y;
  if (parent) parent->SetActive(false);
  isOpen = false;
  ObservableInit();
}

void RunnerSlotToolTipView::ObservableInit() {
  if (Touch_HideTooltip) OnDown(Touch_HideTooltip->Owner(), this, [this] { HideTooltip(); });
}

void RunnerSlotToolTipView::ShowTooltip() {
  if (parent) parent->SetActive(true);
  isOpen = true;
}

void RunnerSlotToolTipView::HideTooltip() {
  if (parent) parent->SetActive(false);
  isOpen = false;
}

void RunnerSlotToolTipView::SlotRefresh(const std::vector<std::shared_ptr<DeviceSlotData>>& slots) {
  const int n = static_cast<int>(slots.size());
  if (rect_Tooltip) {
    engine::Transform& t = rect_Tooltip->GetTransform();
    const engine::Vec2 size = t.SizeDelta();
    // The measured height already covers one row, so only the others add to it: with 100 measured
    // and 90 per row, three slots give 100 + 90 * 2 = 280.
    t.SetSizeDelta({size.x, originSizeY + entitySizeY * static_cast<float>(n - 1)});
  }
  const bool solo = isSoloMatch && isSoloMatch();
  for (size_t i = 0; i < slotviews.size(); ++i) {
    TooltipSlotView* row = slotviews[i].Get();
    if (!row) continue;
    // A null slot hides its row but still counts in the panel height.
    const bool shown = static_cast<int>(i) < n && slots[i];
    row->Owner()->SetActive(shown);
    if (shown) row->ShowSlot(*slots[i], solo);
  }
}
