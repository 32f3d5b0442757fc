/*
 * Shows system and critical texts in two separate boxes and hides each after a time worked out
 * from the text's length. Both show methods follow the same path: fill the box, replace that box's
 * timer, return the seconds. When the timer fires, it empties the matching text in the match's
 * model and hides the box.
 */
#include "client/match/message/in_game_system_msg_view.h"

#include "client/rules/skylatch_main.h"
#include "platform/engine/utf8.h"
#include "platform/engine/widgets/button.h"
#include "platform/rx/timers.h"

int InGameSystemMsgView::DisplaySeconds(const std::string& text) {
  size_t units = 0;
  // Code points from 0x10000 up take two 16-bit units. Adding 7 before dividing rounds up: 16
  // units give 2 s, 17 give 3 s.
  for (char32_t cp : engine::utf8::Decode(text)) units += cp >= 0x10000 ? 2 : 1;
  return static_cast<int>((units + 7) / 8);  // 0.125 s per unit, whole seconds up
}

void InGameSystemMsgView::Start() {
  if (ShowMsgBox)
    if (auto* button = ShowMsgBox->GetComponent<engine::widgets::Button>())
      button->OnClick().Connect([this] { OnClickMsgBox(); });
}

void InGameSystemMsgView::OnDestroy() {
  // The timer callbacks capture this, so they are dropped with the component.
  normalTimer_.Dispose();
  criticalTimer_.Dispose();
}

int InGameSystemMsgView::ShowMsg(const std::string& text) {
  if (text.empty()) return 0;
  if (ShowMsgBox) ShowMsgBox->SetActive(true);
  if (MsgText) MsgText->SetText(text);
  const int seconds = DisplaySeconds(text);
  // Each box keeps its own timer, so one kind of text never leaves the other's box up.
  normalTimer_.Dispose();
  normalTimer_ = rx::Timer(seconds, this).Subscribe([this](const int64_t&) {
    if (m_MainGame) m_MainGame->Message().InGameSystemMsg.clear();
    if (ShowMsgBox) ShowMsgBox->SetActive(false);
  });
  return seconds;
}

int InGameSystemMsgView::ShowCriticalMsg(const std::string& text) {
  if (text.empty()) return 0;
  // Only the normal box is hidden; its timer runs on and still clears the system text when due.
  if (ShowMsgBox) ShowMsgBox->SetActive(false);
  if (ShowMsgBoxCritical) ShowMsgBoxCritical->SetActive(true);
  if (MsgTextCritical) MsgTextCritical->SetText(text);
  const int seconds = DisplaySeconds(text);
  // The old timer must go first, or it would hide the new text at the earlier text's deadline.
  criticalTimer_.Dispose();
  criticalTimer_ = rx::Timer(seconds, this).Subscribe([this](const int64_t&) {
    if (m_MainGame) m_MainGame->Message().InGameCriticalMsg.clear();
    if (ShowMsgBoxCritical) ShowMsgBoxCritical->SetActive(false);
  });
  return seconds;
}

// A click hides the box early but leaves the timer, which clears the model's text at its usual
// time.
void InGameSystemMsgView::OnClickMsgBox() {
  if (ShowMsgBox) ShowMsgBox->SetActive(false);
}
