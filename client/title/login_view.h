#pragma once
// The sign-in panel (typed id, provider, games-services and guest buttons) and the nickname
// panel (field, button and the line that says what was wrong with the last entry).
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/widgets/input_field.h"

class LoginView : public engine::Component {
 public:
  const char* TypeName() const override { return "LoginView"; }
  engine::Weak<engine::GameObject> LoginObject, NicknameObject, TestView, LiveView;
  engine::Weak<engine::widgets::InputField> AccountInputField, NicknameInputField;
  engine::Weak<engine::GameObject> LoginButton, FacebookLoginButton, GoogleLoginButton, GuestLoginButton, NicknameButton;
  engine::Weak<engine::ui::Text> LoginErrorLine, NicknameErrorLine;

  void Init(const std::string& text);
  // An empty id leaves the field's text as it was.
  void ShowLogin(bool isShow, const std::string& accountId);
  void ShowNickname(bool isShow, const std::string& nickname);
  // The panel's error line ("" clears it); shown as plain text, never as markup.
  void SetLoginError(const std::string& text);
  void SetNicknameError(const std::string& text);

  std::string AccountText() const;
  std::string NicknameText() const;
  bool IsLoginShown() const;
  bool IsNicknameShown() const;
};
