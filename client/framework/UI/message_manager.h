#pragma once
// The two common dialogs of the menu scenes: a message board with up to two buttons and a
// one-line toast, both queued, both sub-popups of the scene's page flow ("SceneMain" uses the
// lobby styles, every other scene the intro styles).
#include <functional>
#include <string>

class MessageManager {
 public:
  using Action = std::function<void()>;
  // An empty label hides its button; a left label "CONFIRM" shows the localised text.
  static void ShowMsg(const std::string& msg, const std::string& btnLeftRed, const std::string& btnRightBlue,
                      Action leftAction = nullptr, Action rightAction = nullptr);
  static void ShowNotice(const std::string& msg);
};
