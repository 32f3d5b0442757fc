#pragma once
// The short notice that pops up where the player last touched (mostly why an action was
// refused), kept inside the screen's width.
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/lifetime.h"
#include "platform/engine/math.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/text.h"
#include "platform/task/task.h"

class IngameFloatingMsgView : public engine::Component {
 public:
  const char* TypeName() const override { return "IngameFloatingMsgView"; }
  engine::GameObject* go_Windows = nullptr;
  engine::GameObject* tf_FloatingText = nullptr;
  engine::ui::Text* txt_Msg = nullptr;
  engine::ui::CanvasGroup* group = nullptr;
  float appearTimer = 0.1f;
  float waitTimer = 0.5f;
  float disappearTimer = 1.0f;
  float startPosY = 100;
  float movePosY = 100;
  engine::Vec3 originScale{1, 1, 1};
  // The screen's width in the text's units (the reference width when none is set).
  float screenWidth = 1080;
  static constexpr float kPadding = 30;  // plate margin on each side of the text

  void Init();
  // `lastTouchPos`: the touch relative to the middle of the screen.
  void ShowMsg(const std::string& data, engine::Vec3 lastTouchPos);
  // The x at which a text of half width `half`, now at screen x `sx`, stays on screen.
  static float KeepOnScreen(float x, float sx, float half, float screenWidth);
  bool IsShowing() const { return showing_; }

 protected:
  void Start() override;

 private:
  task::Task<> Routine(engine::Vec3 destPos);
  engine::LifetimeScope routine_;
  bool showing_ = false;
};
