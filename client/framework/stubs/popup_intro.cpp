/*
 * Opening the page loads the string table, then moves the pending error word into this instance
 * and clears it, so the next show starts without it.
 */
#include "client/framework/stubs/popup_intro.h"

#include "client/framework/facade_manager.h"

void PopupIntro::Show(const PopupData& data) {
  FacadeManager::InitTsvMeta();
  PopupBase::Show(data);
  signInId = data.empty() ? std::string{} : PopupDataText(data[0]);
  shownError = ErrorMsg;
  ErrorMsg.clear();
}
