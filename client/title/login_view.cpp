/*
 * Shows and hides the sign-in and nickname panels, fills their fields and reads the typed text
 * back. The view keeps no state beyond its weak widget handles, and a widget that is absent is
 * skipped or read as empty or not shown.
 */
#include "client/title/login_view.h"

void LoginView::Init(const std::string& text) {
  (void)text;
  ShowLogin(false, "");
  ShowNickname(false, "");
  if (auto* o = TestView.Get()) o->SetActive(false);
  if (auto* o = LiveView.Get()) o->SetActive(true);
}

void LoginView::ShowLogin(bool isShow, const std::string& accountId) {
  if (auto* o = LoginObject.Get()) o->SetActive(isShow);
  if (!accountId.empty())
    if (auto* f = AccountInputField.Get()) f->SetText(accountId);
  // Showing a panel wipes its old error, so an error meant for the reopened panel has to be set
  // after this call.
  if (isShow) SetLoginError("");
}

void LoginView::ShowNickname(bool isShow, const std::string& nickname) {
  if (auto* o = NicknameObject.Get()) o->SetActive(isShow);
  // Unlike the account field, an empty text here clears what was typed.
  if (auto* f = NicknameInputField.Get()) f->SetText(nickname);
  if (isShow) SetNicknameError("");
}

namespace {
void SetLine(engine::ui::Text* line, const std::string& text) {
  if (!line) return;
  line->SetRichText(false);
  line->SetText(text);
}
}  // namespace

void LoginView::SetLoginError(const std::string& text) { SetLine(LoginErrorLine.Get(), text); }
void LoginView::SetNicknameError(const std::string& text) { SetLine(NicknameErrorLine.Get(), text); }

std::string LoginView::AccountText() const {
  auto* f = AccountInputField.Get();
  return f ? f->GetText() : std::string();
}

std::string LoginView::NicknameText() const {
  auto* f = NicknameInputField.Get();
  return f ? f->GetText() : std::string();
}

bool LoginView::IsLoginShown() const {
  auto* o = LoginObject.Get();
  // Reads the panel's own switch, not whether its parents are active.
  return o && o->ActiveSelf();
}

bool LoginView::IsNicknameShown() const {
  auto* o = NicknameObject.Get();
  return o && o->ActiveSelf();
}
