/*
 * Pushes counts and maxima into bars, texts, marks and a fill image, with a null check on each
 * element so a template may leave it out. SetSlider of the base bar ends in the virtual
 * UpdateCount, so a subclass can change the text format alone. The over bar is set on its own and
 * leaves the count text as it is.
 */
#include "client/match/hud/in_game_slider_views.h"

#include <algorithm>

#include "client/rules/const_match.h"

void InGameSliderView::SetSlider(int32_t count, int32_t max) {
  maxCount = max;
  if (PointSlider) {
    PointSlider->SetMaxValue(static_cast<float>(max));
    PointSlider->SetValue(static_cast<float>(count));
  }
  UpdateCount(count);
}

void InGameSliderView::UpdateCount(int32_t count) {
  if (TextCount) TextCount->SetText(Const::STR_DIGIT_00(count));
}

void InGameSliderView::SetOverSlider(int64_t count, int64_t max) {
  if (!OverSlider) return;
  OverSlider->SetMaxValue(static_cast<float>(max));
  OverSlider->SetValue(static_cast<float>(count));
}

void APSliderView::SetSlider(int32_t count, int32_t max) {
  InGameSliderView::SetSlider(count, max);
  // Marks with an index below count are shown: a count of 3 shows marks 0 to 2 and hides the rest.
  for (size_t i = 0; i < ObjectSplit.size(); ++i)
    if (ObjectSplit[i]) ObjectSplit[i]->SetActive(static_cast<int64_t>(i) < count);
  for (size_t i = 0; i < ObjectSplitMax.size(); ++i)
    if (ObjectSplitMax[i]) ObjectSplitMax[i]->SetActive(static_cast<int64_t>(i) < max);
}

void CreditSliderView::UpdateCount(int32_t count) {
  if (TextCount) TextCount->SetText(Const::STR_CREDIT_00(count));
}

void CreditScaleSliderView::Init(int32_t count, int32_t /*max*/) { prevCount = count; }

void CreditScaleSliderView::SetSlider(int32_t count, int32_t max) {
  // The text is capped at max: a count of 12 with a maximum of 10 is written as 10.
  if (txt_Mana) txt_Mana->SetText(Const::STR_DIGIT_00(std::min(count, max)));
  Fill(count, max);
  prevCount = count;
}

void CreditScaleSliderView::SetOverSlider(int64_t count, int64_t max) {
  Fill(static_cast<double>(count), static_cast<double>(max));
}

void CreditScaleSliderView::Stop() {
  if (image) image->SetFillAmount(0);
}

// A maximum of 0 (nothing to fill towards) reads as an empty gauge, not a division by zero.
void CreditScaleSliderView::Fill(double count, double max) {
  if (image) image->SetFillAmount(max > 0 ? static_cast<float>(count / max) : 0.f);
}
