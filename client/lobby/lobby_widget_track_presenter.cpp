#include "client/lobby/lobby_widget_track_presenter.h"

#include "client/lobby/lobby_match_start.h"
#include "client/tutorial/tutorial_start.h"

void LobbyWidgetTrackPresenter::StartTutorial(RacesType race, bool justReady) {
  TutorialStart::Start(race, justReady, [] { LobbyMatchStart::LoadingStart(InGameLoading::Tutorial, true); });
}
