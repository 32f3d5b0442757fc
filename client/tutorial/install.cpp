/*
 * Fills two hooks with functions that create the tutorial manager and the match guidance when they
 * are called; installing creates none of these components itself. The first hook publishes its
 * component through FacadeManager::Tuto, the second returns its two to the caller.
 */
#include "client/tutorial/install.h"

#include "client/framework/facade_manager.h"
#include "client/match/flow/skylatch_presenter.h"
#include "client/tutorial/guide/helper_presenter.h"
#include "client/tutorial/guide/in_game_guide_presenter.h"
#include "client/tutorial/tutorial_data_manager.h"
#include "platform/engine/game_object.h"

void InstallTutorialManager() {
  FacadeManager::attachTutorial = [](engine::GameObject* root) {
    FacadeManager::Tuto = FacadeManager::AttachToObject<TutorialDataManager>(root);
    FacadeManager::Tuto->Init();
  };
  InstallMatchGuidance();
}

void InstallMatchGuidance() {
  MatchGuidance::attach = [](SkylatchPresenter& presenter, SkylatchMain& root, bool guideOption) {
    MatchGuidance out;
    HelperPresenter* helper = presenter.Owner()->AddComponent<HelperPresenter>();
    helper->Init(&root, &presenter);
    InGameGuidePresenter* guide = presenter.Owner()->AddComponent<InGameGuidePresenter>();
    guide->Init(&root, &presenter, guideOption);
    // Both fields of a pair refer to the same component, so the owner field and the plain one must
    // be set together.
    out.helperOwner = helper;
    out.helper = helper;
    out.guideOwner = guide;
    out.guide = guide;
    return out;
  };
}
