/*
 * Shows one side's action points as a row of pips and keeps them in step with PlayerData.
 * InitPlayData draws the current values, then leaves watches that redraw on each change of the
 * points, the maximum or the regeneration progress. SetSlider must run before SetOverSlider,
 * because it stores the index of the pip that receives the progress.
 */
#include "client/match/hud/asset_bar_presenter.h"

#include <string>

#include "client/rules/player_data.h"
#include "client/rules/skylatch_main.h"
#include "platform/engine/anim/animation.h"
#include "platform/rx/watch.h"

namespace {
void SafeActive(engine::GameObject* o, bool on) {
  if (o) o->SetActive(on);
}
}  // namespace

void APGroupSliderElement::Init(bool isShow, bool isFull, bool isOverFull) {
  Owner()->SetActive(isShow);
  SafeActive(background, isShow);
  if (isShow) SetFull(isFull, isOverFull);
}

void APGroupSliderElement::SetFull(bool isFull, bool isOverFull) {
  SafeActive(pointFull, isFull);
  SafeActive(OverFull, isOverFull);
  // The effect belongs to the change from not full to full, so a redraw with the same count
  // doesn't play it again.
  if (!_isFull && isFull) {
    ++effectCount_;
    if (effect) {
      effect->SetActive(true);
      if (auto* anim = effect->GetComponent<engine::anim::Animator>())
        anim->SetTrigger("ApScale");
      else if (auto* clip = effect->GetComponent<engine::anim::Animation>())
        clip->Play("ApScale");
    }
  }
  _isFull = isFull;
  // A pip that has just been emptied drops its old partial fill; the next SetOverSlider draws
  // progress again.
  if (!isFull && slider) slider->SetFillAmount(0);
}

void APGroupSliderElement::SetSlider(int64_t count, int64_t max) {
  if (!slider) return;
  // A maximum of zero or less gives an empty fill instead of a division by zero.
  slider->SetFillAmount(max > 0 ? static_cast<float>(static_cast<double>(count) / static_cast<double>(max)) : 0.f);
}

float APGroupSliderElement::Fill() const { return slider ? slider->FillAmount() : 0.f; }

void APGroupSliderView::Init(int count, int max) {
  for (size_t i = 0; i < PointSliders.size(); ++i) {
    const int n = static_cast<int>(i);
    // With 12 points and a maximum of 10, pips 0 and 1 are over-full (12 and 11 exceed 10) and pip
    // 2 is not.
    if (PointSliders[i]) PointSliders[i]->Init(n < max, n < count, count - n > max);
  }
}

void APGroupSliderView::SetSlider(int count, int max) {
  for (size_t i = 0; i < PointSliders.size(); ++i) {
    const int n = static_cast<int>(i);
    if (PointSliders[i]) PointSliders[i]->SetFull(n < count, count - n > max);
  }
  // Pips count from zero, so the number of points held is also the index of the first pip that
  // isn't full: with 3 points, pips 0 to 2 are full and pip 3 shows progress.
  index = count;
  if (txt_Stamina) txt_Stamina->SetText(std::to_string(count));
}

void APGroupSliderView::SetOverSlider(int64_t count, int64_t max) {
  // When all pips are full the index equals the list's size, and there is no next pip to draw on.
  if (index < 0 || index >= static_cast<int32_t>(PointSliders.size())) return;
  if (APGroupSliderElement* pip = PointSliders[static_cast<size_t>(index)]) pip->SetSlider(count, max);
}

void AssetBarPresenter::Init(RacesType type, SkylatchMain* mainGame) {
  m_MainGame = mainGame;
  if (mainGame) InitPlayData(mainGame->GetPlayerData(type));
}

void AssetBarPresenter::InitPlayData(PlayerData& playData) {
  UpdatePoint(playData);
  if (apSlider) apSlider->Init(playData.actionPoint, playData.actionPointMax);
  PlayerData* data = &playData;  // the match root's, alive as long as the match scene
  rx::Watch(this, [data] { return data->actionPoint; }).Subscribe([this, data](const int32_t&) { UpdatePoint(*data); });
  rx::Watch(this, [data] { return data->actionPointMax; }).Subscribe([this, data](const int32_t&) { UpdatePoint(*data); });
  rx::Watch(this, [data] { return data->overActionPoint; }).Subscribe([this, data](const int64_t& progress) {
    if (apSlider && data->actionPoint < data->actionPointMax) apSlider->SetOverSlider(progress, data->overActionPointMax);
  });
}

void AssetBarPresenter::UpdatePoint(const PlayerData& playData) {
  if (apSlider) apSlider->SetSlider(playData.actionPoint, playData.actionPointMax);
}

void AssetBarPresenter::SetGuide(bool flag) { SafeActive(ManaGuideArrow, flag); }
