#include "client/framework/UI/message_manager.h"

#include "client/data/str_meta.h"
#include "client/framework/UI/flow_manager.h"
#include "client/data/debugb.h"
#include "client/framework/facade_manager.h"
#include "platform/engine/scene_manager.h"

namespace {
bool InLobby() { return engine::SceneManager::Get().ActiveScene() == "SceneMain"; }
}  // namespace

void MessageManager::ShowMsg(const std::string& msg, const std::string& btnLeftRed, const std::string& btnRightBlue,
                             Action leftAction, Action rightAction) {
  const PopupStyle style = InLobby() ? PopupStyle::SubLobbyMessage : PopupStyle::SubIntroMessage;
  const std::string left = btnLeftRed == "CONFIRM" ? StrMeta::Get("CONFIRM") : btnLeftRed;
  // Scenes without a page flow (opening, tutorial) have no dialog to show.
  if (!FacadeManager::Flow) {
    Debugb::LogWarning("[Flow] no page flow in this scene; message dropped: ", msg);
    return;
  }
  FacadeManager::Flow->AddSubPopup(style, PopupData{msg, left, btnRightBlue, leftAction, rightAction});
}

void MessageManager::ShowNotice(const std::string& msg) {
  const PopupStyle style = InLobby() ? PopupStyle::SubLobbyAlarm : PopupStyle::SubIntroAlarm;
  if (!FacadeManager::Flow) {
    Debugb::LogWarning("[Flow] no page flow in this scene; notice dropped: ", msg);
    return;
  }
  FacadeManager::Flow->AddSubPopup(style, PopupData{msg});
}
