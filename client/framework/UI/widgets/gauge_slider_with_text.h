/*
 * Counts TimerCount up towards TimerLimit after StartTimer and mirrors it on the slider and in the
 * text. Reaching the limit, or calling EndTimer, sets isDone and drops the running subscription;
 * IsDoneObserver lets other code wait for that.
 */
#pragma once
// A gauge that counts a time limit up on the match clock, with its number.
#include <cstdint>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/widgets/slider.h"
#include "platform/rx/disposable.h"
#include "platform/rx/observable.h"
#include "platform/rx/reactive_property.h"

class GaugeSliderWithText : public engine::Component {
 public:
  const char* TypeName() const override { return "GaugeSliderWithText"; }
  engine::Weak<engine::ui::Text> txt_Num;
  engine::Weak<engine::widgets::Slider> slider_Gauge;
  bool reverse = false;
  rx::ReactiveProperty<int64_t> TimerCount{0};
  // In ticks, 10,000 to the millisecond, the same unit as TimerCount and prevTick.
  int64_t TimerLimit = 0;
  int64_t tickDigit = 10'000'000;
  int64_t prevTick = 0;
  rx::Disposable dispose;
  rx::ReactiveProperty<bool> isDone{false};

  void Init() { SetSlider(0, 1, 0, "0"); }
  void SetSlider(float min, float max, float cur, const std::string& txt);
  void StartTimer(int64_t minMs, int64_t maxMs);
  void EndTimer();
  rx::Observable<bool> IsDoneObserver();
};
