#pragma once
// A training match entered from the real lobby: its charts, templates, relay manager and
// matchmaking overlay, the match scene with its presenters, board, hand and HUD, on the
// stepped clock.
#include <gtest/gtest.h>

#include <functional>

#include "client/framework/ingame_loading.h"
#include "client/lobby/lobby_match_start.h"
#include "client/match/flow/scene_ingame.h"
#include "client/match/flow/skylatch_presenter.h"
#include "client/rules/skylatch_main.h"
#include "platform/engine/scene_manager.h"
#include "tests/lobby/lobby_screen_fixture.h"

namespace match_test {

class TrainingMatchTest : public lobby_test::LobbyScreenTest {
 protected:
  // The lobby's Training entry, then the match loaded and started (its start sequence run).
  void EnterTraining() {
    PopupLobby* lobby = Lobby();
    ASSERT_NE(lobby, nullptr);
    // Back from a match the overlay's panels slide apart first; the lobby's play waits for them.
    ASSERT_TRUE(RunUntil([] { return !LobbyMatchStart::IsAnimProgress(); }, 5));
    lobby->GamePlay(true);
    ASSERT_TRUE(RunUntil([this] { return Scene() == "SceneTraining" && Main() != nullptr; }, 5));
    ASSERT_TRUE(RunUntil([] { return InGameLoadingState::LoadingState().Value() == InGameLoading::StartGame; }, 20));
    Seconds(1.1);
  }
  void SetUp() override {
    LobbyScreenTest::SetUp();
    DataFacade::Account().user().CheckFlag.TutorialRunner = true;
    DataFacade::Account().user().CheckFlag.TutorialDemon = true;
  }
  void Seconds(double s) { Step(static_cast<int>(s * 60 + 0.5)); }
  bool RunUntil(const std::function<bool()>& pred, double maxSeconds) {
    for (int i = 0; i < static_cast<int>(maxSeconds * 60) && !pred(); ++i) Step();
    return pred();
  }
  const std::string& Scene() const { return engine::SceneManager::Get().ActiveScene(); }
  SkylatchPresenter* Match() const { return SceneIngame::Current(); }
  SkylatchMain* Main() const { return Match() ? Match()->MainGame() : nullptr; }
};

}  // namespace match_test
