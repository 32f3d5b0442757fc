#pragma once
// The opening's full-screen fade: eases its image's opacity over the row's speed, then waits
// the row's delay and calls back. A fade-out leaves the screen covered, a fade-in uncovers it.
#include <functional>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ui/image.h"
#include "platform/rx/disposable.h"
#include "platform/task/cancellation.h"
#include "platform/task/task.h"

class OpeningFadeInOutComponent : public engine::Component {
 public:
  const char* TypeName() const override { return "OpeningFadeInOutComponent"; }
  engine::Weak<engine::ui::Image> FadeInImage;

  OpeningFadeInOutComponent* Set(engine::Color color, int32_t speedMs, int32_t delayMs, bool isFadeIn,
                                 std::function<void()> endAction);
  void Play();
  void SetAlpha(float ease);
  bool IsFadeIn() const { return m_IsFadeIn; }

 protected:
  void OnDestroy() override;

 private:
  static task::Task<> Wait(engine::Weak<OpeningFadeInOutComponent> self, double seconds, task::CancellationToken token);
  bool m_IsFadeIn = false;
  float m_SpeedSec = 0, m_DelaySec = 0;
  std::function<void()> m_EndAction;
  task::CancellationTokenSource s_cts;
  rx::Disposable disposable;
};
