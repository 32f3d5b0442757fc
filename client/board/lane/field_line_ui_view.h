#pragma once
// A lane's companion on the board canvas: the UI anchors of its server and firewalls, its two
// touch boxes with their labels, the placement guides, the lock overlay, the run arrow, and
// the touch-line pulse that shows the player where the boxes are.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/lifetime.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "platform/rx/disposable.h"
#include "platform/task/task.h"

class FieldLineUIView : public engine::Component {
 public:
  const char* TypeName() const override { return "FieldLineUIView"; }

  engine::GameObject* ServerUIPlace = nullptr;
  std::vector<engine::GameObject*> FirewallUIPlaces;
  engine::ui::Image* TouchServer = nullptr;
  engine::ui::Image* TouchFirewall = nullptr;
  engine::ui::Text* TouchServerText = nullptr;
  engine::ui::Text* TouchFirewallText = nullptr;
  engine::GameObject* ServerGuide = nullptr;
  std::vector<engine::GameObject*> FirewallGuide;
  engine::GameObject* RunnerGuide = nullptr;
  engine::GameObject* LineLock = nullptr;
  engine::ui::Image* LineArrow = nullptr;

  void Init();
  void InitTouchLine();
  void SetTouchColor(engine::Color color, engine::Color lineColor);
  void ShowTouchLineGuide(int lineIndex, bool isShow);
  void ShowTouchLine();
  void HideTouchLine(bool loop);
  void SetLockLine(bool isLock);
  void ShowLineBox(bool isShowServer, bool isShowFirewall);
  bool IsLockShown() const { return LineLock && LineLock->ActiveSelf(); }
  bool LoopTouchLine() const { return loopTouchLine_; }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  task::Task<> FadeIn();
  task::Task<> FadeOut(bool loop);

  bool loopTouchLine_ = false;
  rx::Disposable dispose_;  // the pending 2 s timer of the pulse
};
