#pragma once
// Resource bars a screen template can use: a bar with a count text and a second bar for a
// progress (InGameSliderView), the same with one mark per point held and per point of the
// maximum (APSliderView), a credit bar whose count reads "12c" (CreditSliderView), and a credit
// gauge filled by the share of a maximum (CreditScaleSliderView).
#include <cstdint>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/widgets/slider.h"

class InGameSliderView : public engine::Component {
 public:
  const char* TypeName() const override { return "InGameSliderView"; }
  engine::widgets::Slider* PointSlider = nullptr;
  engine::ui::Text* TextCount = nullptr;
  int32_t maxCount = 0;
  engine::widgets::Slider* OverSlider = nullptr;

  virtual void SetSlider(int32_t count, int32_t max);
  virtual void UpdateCount(int32_t count);
  virtual void SetOverSlider(int64_t count, int64_t max);
};

class APSliderView : public InGameSliderView {
 public:
  const char* TypeName() const override { return "APSliderView"; }
  std::vector<engine::GameObject*> ObjectSplit;     // shown for each point held
  std::vector<engine::GameObject*> ObjectSplitMax;  // shown for each point of the maximum

  void SetSlider(int32_t count, int32_t max) override;
};

class CreditSliderView : public InGameSliderView {
 public:
  const char* TypeName() const override { return "CreditSliderView"; }
  void UpdateCount(int32_t count) override;
};

class CreditScaleSliderView : public engine::Component {
 public:
  const char* TypeName() const override { return "CreditScaleSliderView"; }
  engine::ui::Image* image = nullptr;  // filled by count / max
  engine::ui::Text* txt_Mana = nullptr;
  int32_t prevCount = 0;

  void Init(int32_t count, int32_t max);
  void SetSlider(int32_t count, int32_t max);
  void SetOverSlider(int64_t count, int64_t max);
  void Stop();

 private:
  void Fill(double count, double max);
};
