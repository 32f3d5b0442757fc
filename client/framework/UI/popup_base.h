#pragma once
// Base of every page and sub-popup, the sub-popup base, the in-match barrier and the close
// and back buttons of sub-popups.
#include <functional>

#include "client/framework/UI/popup_data.h"
#include "client/framework/UI/popup_style.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"

namespace engine {
class ComponentRegistry;
}

class PopupBase : public engine::Component {
 public:
  const char* TypeName() const override { return "PopupBase"; }

  engine::Weak<engine::ui::Canvas> Canvas;       // optional
  engine::Weak<engine::GameObject> tf_Window;    // optional: the part the pop-in scales
  engine::Weak<engine::GameObject> CancelerObject;

  virtual void Initialize();
  virtual void Show(const PopupData& data);
  // Not awaited; the tweens are not tied to the screen and always run to their end.
  virtual void PlayShowAnim();
  virtual void Hide();
  virtual void Clear() {}
  virtual void SetCloseAction(std::function<void()> action) { (void)action; }

  static void RegisterType(engine::ComponentRegistry& registry);

 protected:
  void Awake() override { Initialize(); }
};

class PopupSub : public PopupBase {
 public:
  const char* TypeName() const override { return "PopupSub"; }
  void Show(const PopupData& data) override { PopupBase::Show(data); }
};

class PopupInGameBarrier : public engine::Component {
 public:
  const char* TypeName() const override { return "PopupInGameBarrier"; }
};

// A click on the background closes the sub-popup of `hidePopupStyle`.
class CloseSubPopup : public engine::Component {
 public:
  const char* TypeName() const override { return "CloseSubPopup"; }
  engine::Weak<engine::ui::Image> background;
  PopupStyle hidePopupStyle = PopupStyle::None;

 protected:
  void Start() override;
};

// A click on the own image clears the popup (when set), then closes the newest sub-popup.
class SubPopupBack : public engine::Component {
 public:
  const char* TypeName() const override { return "SubPopupBack"; }
  engine::Weak<engine::ui::Image> BackGround;
  engine::Weak<PopupBase> popupBase;

 protected:
  void Awake() override;
};

// A click on the own image closes the newest sub-popup.
class SubPopupClose : public engine::Component {
 public:
  const char* TypeName() const override { return "SubPopupClose"; }
  engine::Weak<engine::ui::Image> background;

 protected:
  void Start() override;
};
