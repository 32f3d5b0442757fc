#pragma once
// The hand's SP bar: one pip per point of the maximum, full pips for the points held,
// over-full marks above the maximum and the regeneration progress on the next pip; plus the
// anchors where credit flights land and the tutorial's highlights go.
#include <cstdint>
#include <vector>

#include "client/board/hand/hand_asset_bar.h"
#include "client/data/enums.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"

class PlayerData;
class SkylatchMain;

class APGroupSliderElement : public engine::Component {
 public:
  const char* TypeName() const override { return "APGroupSliderElement"; }
  engine::GameObject* background = nullptr;
  engine::GameObject* pointFull = nullptr;
  engine::GameObject* OverFull = nullptr;
  engine::GameObject* effect = nullptr;     // plays "ApScale" when the pip fills
  engine::ui::Image* slider = nullptr;      // partial fill
  bool _isFull = false;

  void Init(bool isShow, bool isFull, bool isOverFull);
  void SetFull(bool isFull, bool isOverFull);
  void SetSlider(int64_t count, int64_t max);
  float Fill() const;
  int EffectCount() const { return effectCount_; }

 private:
  int effectCount_ = 0;
};

class APGroupSliderView : public engine::Component {
 public:
  const char* TypeName() const override { return "APGroupSliderView"; }
  std::vector<APGroupSliderElement*> PointSliders;
  engine::ui::Text* txt_Stamina = nullptr;
  int32_t index = 0;

  void Init(int count, int max);
  void SetSlider(int count, int max);
  void SetOverSlider(int64_t count, int64_t max);
};

class AssetBarPresenter : public engine::Component, public HandAssetBarLink {
 public:
  const char* TypeName() const override { return "AssetBarPresenter"; }
  APGroupSliderView* apSlider = nullptr;
  engine::GameObject* FocusCredit = nullptr;
  engine::GameObject* FocusAP = nullptr;
  engine::GameObject* FocusChangeAP = nullptr;
  engine::GameObject* FocusElement = nullptr;
  engine::GameObject* FocusCost = nullptr;
  engine::GameObject* FocusCategory = nullptr;
  engine::GameObject* ManaGuideArrow = nullptr;

  void Init(RacesType type, SkylatchMain* mainGame) override;
  void InitPlayData(PlayerData& playData);
  void UpdatePoint(const PlayerData& playData);
  void SetGuide(bool flag);

 private:
  SkylatchMain* m_MainGame = nullptr;
};
