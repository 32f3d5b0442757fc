#pragma once
// The focus of a tutorial step: the screen darkened except one element of the match screen,
// a tap area laid over that element, and a touch hint. The focus zooms in from far out; a
// focus with a positive tick completes itself when the zoom ends, any other waits for the tap.
#include <functional>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/image.h"
#include "platform/rx/disposable.h"

class TutorialFocusView : public engine::Component {
 public:
  const char* TypeName() const override { return "TutorialFocusView"; }

  static constexpr float kZoomSeconds = 0.6f;
  static constexpr float kZoomFrom = 10.0f;

  // The clear rectangle; its children darken everything around it.
  engine::Weak<engine::GameObject> focusMask;
  engine::Weak<engine::ui::Image> CloseImage;
  engine::Weak<engine::GameObject> TouchImage;
  std::function<void()> m_actionFocus;
  bool isFocus = false;

  void Init();
  // A missing target shows nothing.
  void Show(engine::GameObject* target, std::function<void()> action, float tickSec, bool useTouch);
  // Completes the focus once; the mask stays until the views are hidden.
  void Hide();
  void HideView();
  // Drops the focus under way without completing it.
  void Cancel();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void ZoomInFocus(float tickSec);
  void SetMaskScale(float s);

  rx::Disposable zoomTween_, zoomWait_;
  bool tapConnected_ = false;
};
