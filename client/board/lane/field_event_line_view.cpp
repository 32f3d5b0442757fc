#include "client/board/lane/field_event_line_view.h"

#include "client/data/debugb.h"
#include "platform/engine/templates/template.h"

namespace {
void Show(engine::ui::Image* image, bool on) {
  if (image) image->Owner()->SetActive(on);
}
bool Shown(const engine::ui::Image* image) { return image && image->Owner()->ActiveSelf(); }
}  // namespace

void FieldEventLineView::Init(int index) {
  myIndex_ = index;
  ShowLine(false, false, false);
  if (!buffIconViews_.empty()) return;  // the icons live as long as the view
  if (!viewPrefab || !viewParent) return;
  for (int i = 0; i < 2; ++i) {
    engine::GameObject* icon = engine::Instantiate(viewPrefab, viewParent);
    icon->SetActive(false);
    buffIconViews_.push_back(icon);
  }
}

void FieldEventLineView::ShowLine(bool onLine, bool onSlot, bool onKeep) {
  Show(BackGround, onLine || onSlot || onKeep);
  Show(TouchKeep, onKeep);
  Show(TouchLine, onLine);
  for (auto* slot : TouchSlotList) Show(slot, onSlot);
}

bool FieldEventLineView::IsShowLine() const {
  if (Shown(TouchLine)) return true;
  return !TouchSlotList.empty() && Shown(TouchSlotList.back());
}

void FieldEventLineView::ShowGuide(bool isTreasure, int line) {
  if (!guideArrow) return;
  engine::ui::Image* target = nullptr;
  if (isTreasure) {
    target = TouchKeep;
  } else if (line >= 0 && line < static_cast<int>(TouchSlotList.size())) {
    target = TouchSlotList[static_cast<size_t>(line)];
  }
  if (!target) {
    Debugb::Warn("[board] guide arrow: no touch area for stage " + std::to_string(line));
    return;
  }
  // At the right edge of the area it marks and level with its centre: the one arrow of the lane
  // marks the keep and the stages in turn, so a height kept from before would point at
  // whichever it marked first (the template's place lies beside no area at all).
  auto& arrow = guideArrow->GetTransform();
  guideArrow->SetParent(target->Owner(), true);
  arrow.SetLocalPosition({target->GetTransform().Size().x * 0.5f, 0, 0});
  guideArrow->SetParent(Owner(), true);
  guideArrow->SetActive(true);
}

void FieldEventLineView::HideGuide() {
  if (guideArrow) guideArrow->SetActive(false);
}
