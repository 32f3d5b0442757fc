/*
 * Runs a timer by adding the clock time between frame updates to TimerCount, and shows the count
 * on the slider and as a number. StartTimer ends an earlier run before it subscribes anew, and
 * EndTimer is the common exit for a limit reached, a limit of zero and a stop from outside.
 */
#include "client/framework/UI/widgets/gauge_slider_with_text.h"

#include <algorithm>

#include "client/framework/UI/match_clock.h"
#include "platform/rx/timers.h"
#include "platform/rx/watch.h"

using engine::Weak;

void GaugeSliderWithText::SetSlider(float min, float max, float cur, const std::string& txt) {
  if (auto* t = txt_Num.Get()) t->SetText(txt);
  if (auto* s = slider_Gauge.Get()) {
    // The range goes in before the value, so that the value is not limited by the range of an
    // earlier use.
    s->SetMinValue(min);
    s->SetMaxValue(max);
    s->SetValue(cur);
  }
}

void GaugeSliderWithText::StartTimer(int64_t minMs, int64_t maxMs) {
  (void)minMs;
  isDone.SetValue(false);
  // Ends the previous subscription; two running at once would both add to the same count.
  dispose.Dispose();
  // Milliseconds to ticks: 3000 becomes 30,000,000.
  TimerLimit = maxMs * 10'000;
  if (TimerLimit <= 0) {  // nothing to count: done, and shown full, at once
    TimerLimit = 0;
    SetSlider(0, 1, 1, "0");
    EndTimer();
    return;
  }
  SetSlider(0, static_cast<float>(TimerLimit), 0, "0");
  prevTick = MatchClock::Now();
  Weak<GaugeSliderWithText> self(this);
  dispose = rx::EveryUpdate(this).Subscribe([self](const int64_t&) {
    auto* s = self.Get();
    const int64_t now = MatchClock::Now();
    // Capped at the limit, so a long frame cannot push the gauge past its end.
    s->TimerCount.SetValue(std::min(s->TimerCount.Value() + now - s->prevTick, s->TimerLimit));
    if (auto* slider = s->slider_Gauge.Get()) {
      slider->SetValue(static_cast<float>(s->TimerCount.Value()));
      // The number comes from the slider, so without one the text stays as it was. With a limit of
      // 30,000,000 and 10,000,000 counted, it reads 1, or 2 in reverse; fractions are cut off.
      const double x = s->reverse ? slider->MaxValue() - slider->Value() : slider->Value();
      if (auto* t = s->txt_Num.Get()) t->SetText(std::to_string(static_cast<int64_t>(x / s->tickDigit)));
    }
    if (s->TimerCount.Value() >= s->TimerLimit) s->EndTimer();
    s->prevTick = now;
  });
}

void GaugeSliderWithText::EndTimer() {
  isDone.SetValue(true);
  dispose.Dispose();
  dispose = rx::Disposable();
}

rx::Observable<bool> GaugeSliderWithText::IsDoneObserver() {
  Weak<GaugeSliderWithText> self(this);
  return rx::Watch(this, [self] { return self->isDone.Value(); });
}
