#pragma once
// The intro backdrop's start area and its pulsing touch-to-start text.
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/text.h"
#include "platform/task/cancellation.h"
#include "platform/task/task.h"

class IntroView : public engine::Component {
 public:
  const char* TypeName() const override { return "IntroView"; }
  engine::Weak<engine::ui::Text> TextTouchToStart;
  engine::Weak<engine::GameObject> StartButton;

  void Init();
  // Shows the start area and pulses the text until the view goes.
  void StartBlink();
  // Grey 0.5 + 0.5 x ease on all three channels, opaque.
  void SetAlpha(float ease);
  bool IsBlinking() const { return loop; }

 protected:
  void OnDestroy() override;

 private:
  static task::Task<> Pulse(engine::Weak<IntroView> self, task::CancellationToken token);
  task::CancellationTokenSource s_cts;
  bool loop = false;
};
