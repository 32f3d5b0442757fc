#pragma once
// The text box in the middle of the screen for system and critical texts. A new text takes
// its box at once; each box has its own hide timer, which clears its channel.
#include <functional>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/text.h"
#include "platform/rx/disposable.h"

class SkylatchMain;

class InGameSystemMsgView : public engine::Component {
 public:
  const char* TypeName() const override { return "InGameSystemMsgView"; }
  engine::GameObject* ShowMsgBox = nullptr;
  engine::ui::Text* MsgText = nullptr;
  engine::GameObject* ShowMsgBoxCritical = nullptr;
  engine::ui::Text* MsgTextCritical = nullptr;

  // Seconds a text stays: 0.125 s per 16-bit text unit, rounded up to whole seconds.
  static int DisplaySeconds(const std::string& text);

  void Init(SkylatchMain* mainGame) { m_MainGame = mainGame; }
  // Show a text; the display time in seconds (0 for an empty text).
  int AddMsg(const std::string& text) { return ShowMsg(text); }
  int AddCriticalMsg(const std::string& text) { return ShowCriticalMsg(text); }
  int ShowMsg(const std::string& text);
  int ShowCriticalMsg(const std::string& text);
  void OnClickMsgBox();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  SkylatchMain* m_MainGame = nullptr;
  rx::Disposable normalTimer_, criticalTimer_;
};
