/*
 * Puts the framework's statics back to their start values, so that a later run in the same process
 * inherits no manager, hook, cached object or error word.
 */
#include "client/framework/framework_state.h"

#include "client/data/str_meta.h"
#include "client/framework/assets/g_resource_manager.h"
#include "client/framework/data_facade.h"
#include "client/framework/display_helpers.h"
#include "client/framework/facade_manager.h"
#include "client/framework/intro_error_word.h"
#include "client/framework/lobby_error_msg.h"

void ResetFrameworkState() {
  FacadeManager::ResetForTests();
  // Installed per run by the networking layer; a run without it attaches nothing.
  FacadeManager::attachBackend = nullptr;
  // attachTutorial is left out of this list because the tutorial's install is made once per
  // process and would not be repeated for the next run.
  FacadeManager::attachAnalytics = nullptr;
  FacadeManager::makeNet = nullptr;
  FacadeManager::makeNetRelay = nullptr;
  GResourceManager::ResetForTests();
  // Dropping the instance is enough, as the next Instance() call builds a fresh object.
  Singleton<DataFacade>::ResetInstance();
  Singleton<FPSCheck>::ResetInstance();
  IntroErrorMsg().clear();
  LobbyErrorMsg::ERROR_MSG.clear();
  StrMeta::SetLang(0);
}
