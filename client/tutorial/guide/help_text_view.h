#pragma once
// The card tooltip of the match screen: a name and a description in a box with an arrow on
// one of its sides that can bob, placed over a card and kept inside the screen.
#include <string>
#include <vector>

#include "client/match/hud/match_view_links.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/widgets/button.h"
#include "platform/rx/disposable.h"
#include "platform/task/cancellation.h"
#include "platform/task/task.h"

class HelpTextView : public engine::Component, public HandCardHelpLink {
 public:
  enum class StateArrow : int32_t { None = -1, Top = 0, Bottom = 1, Left = 2, Right = 3 };

  const char* TypeName() const override { return "HelpTextView"; }

  static constexpr float kBobHeight = 10;
  static constexpr double kBobSeconds = 1;

  engine::Weak<engine::GameObject> Popup;
  std::vector<engine::Weak<engine::ui::Image>> Arrow;
  engine::Weak<engine::widgets::Button> CloseButton;
  engine::Weak<engine::ui::Text> TextName, TextDesc;
  bool loopMoving = false;
  engine::Vec3 prevPos{};
  engine::Weak<engine::GameObject> parent;

  void Init() override;
  void SetArrow(StateArrow state);
  void Show(const std::string& name, const std::string& description, StateArrow state, bool bobbing,
            engine::GameObject* parentObject);
  // Over `target`, its close button shifted to stay on a screen `screenWidth` wide.
  void SetPosX(engine::GameObject* target, float screenWidth = 1080);
  void ResetMoving();
  void Close() override;
  // The match's hand-card tooltip: over the card, arrow at the bottom, not bobbing.
  void ShowOver(const std::string& title, const std::string& desc, engine::GameObject* target) override;
  void SetMoving(float t, StateArrow state);
  // The close button's shift for a target at screen x `sx` (w: half the button less 45).
  static float CloseShift(float sx, float w, float screenWidth);

 protected:
  void OnDestroy() override { Close(); }

 private:
  task::Task<> InitMovingY(StateArrow state);

  std::vector<rx::Disposable> disposables;
  task::CancellationTokenSource s_cts;
  bool initialised_ = false;
};
