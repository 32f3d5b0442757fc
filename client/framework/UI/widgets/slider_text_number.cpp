/*
 * Follows a slider and writes its value, scaled and cut to a whole number, into the Text on the
 * same object.
 */
#include "client/framework/UI/widgets/slider_text_number.h"

#include "platform/rx/watch.h"

using engine::Weak;

void SliderTextNumber::Start() {
  numberText = Owner()->GetComponent<engine::ui::Text>();
  Weak<SliderTextNumber> self(this);
  rx::Watch(this, [self] {
    auto* sl = self->slider.Get();
    return sl ? sl->Value() : 0.f;
  }).Subscribe([self](const float& value) {
    auto* s = self.Get();
    auto* sl = s->slider.Get();
    auto* t = s->numberText.Get();
    if (!sl || !t) return;
    // With MaxValue 100, value 30 and percent 10 the text is 3, or 7 when reverse is set.
    const double x = s->reverse ? sl->MaxValue() - value : value;
    const double divisor = s->percent > 0 ? static_cast<double>(s->percent) : 1.0;  // no division by zero
    t->SetText(std::to_string(static_cast<int64_t>(x / divisor)));
  });
}
