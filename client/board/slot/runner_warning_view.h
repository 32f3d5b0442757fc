#pragma once
// The banner both players see when the Runner starts a run: a thin line that widens into the
// banner, a blinking border, about 2 s on show, then it flattens into a line and goes.
#include <vector>

#include "client/board/board_parts.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/image.h"
#include "platform/task/task.h"

class TextFlowView;

class RunnerWarningView : public engine::Component, public WarningLink {
 public:
  const char* TypeName() const override { return "RunnerWarningView"; }

  std::vector<engine::Weak<TextFlowView>> flows;  // the banner's text flows; not driven here
  engine::Weak<engine::GameObject> WindowHolder;
  engine::Weak<engine::GameObject> ContentHolder;
  engine::Weak<engine::ui::Image> boarder;

  void Init() override;
  // Returns at once; a second call while one shows runs a second sequence on the same banner.
  void StartWarning() override;
  task::Task<> FinishWarning();
  task::Task<> Blink();

 private:
  task::Task<> Sequence();
  task::Task<> ScaleTo(engine::Vec3 to, float seconds);
  void SetScale(engine::Vec3 s);
};
