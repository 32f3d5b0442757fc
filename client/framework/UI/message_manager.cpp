/*
 * Opens the common dialogs as sub-popups of the current page flow. The record type decides the
 * screen through its kStyle: lobby records in SceneMain, intro records elsewhere. If the message
 * dialog is already open, the flow shows it again and the new message joins the presenter's queue.
 */
#include "client/framework/UI/message_manager.h"

#include "client/data/str_meta.h"
#include "client/framework/UI/alarm_popup.h"
#include "client/framework/UI/flow_manager.h"
#include "client/framework/UI/message_popup.h"
#include "client/data/debugb.h"
#include "client/framework/facade_manager.h"
#include "platform/engine/scene_manager.h"

namespace {
bool InLobby() { return engine::SceneManager::Get().ActiveScene() == "SceneMain"; }
}  // namespace

void MessageManager::ShowMsg(const std::string& msg, const std::string& btnLeftRed, const std::string& btnRightBlue,
                             Action leftAction, Action rightAction) {
  // Only the exact label CONFIRM on the left is looked up; other labels, and the right one, are
  // passed on as given.
  const std::string left = btnLeftRed == "CONFIRM" ? StrMeta::Get("CONFIRM") : btnLeftRed;
  // Scenes without a page flow (opening, tutorial) have no dialog to show.
  if (!FacadeManager::Flow) {
    Debugb::LogWarning("[Flow] no page flow in this scene; message dropped: ", msg);
    return;
  }
  MessageBoard board{msg, left, btnRightBlue, std::move(leftAction), std::move(rightAction)};
  if (InLobby()) FacadeManager::Flow->AddSubPopup(LobbyMessageArgs{std::move(board)});
  else FacadeManager::Flow->AddSubPopup(IntroMessageArgs{std::move(board)});
}

void MessageManager::ShowNotice(const std::string& msg) {
  if (!FacadeManager::Flow) {
    Debugb::LogWarning("[Flow] no page flow in this scene; notice dropped: ", msg);
    return;
  }
  if (InLobby()) FacadeManager::Flow->AddSubPopup(LobbyAlarmArgs{msg});
  else FacadeManager::Flow->AddSubPopup(IntroAlarmArgs{msg});
}
