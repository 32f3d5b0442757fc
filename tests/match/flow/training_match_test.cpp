// A training match through the real lobby, match scene, board, hand and HUD, headless on the
// stepped clock: the lobby's Training entry loads the training scene, every match call goes
// through the local view, the AI plays, win points decide the match, the result screen shows
// once and its OK button goes back to the lobby.
#include <gtest/gtest.h>

#include "client/ai/training_ai.h"
#include "client/board/hand/hand_presenter.h"
#include "client/board/presenter/field_presenter.h"
#include "client/board/presenter/field_view.h"
#include "client/data/const.h"
#include "client/framework/assets/object_pool.h"
#include "client/lobby/lobby_match_start.h"
#include "client/match/flow/local_rpc_view.h"
#include "client/match/flow/scene_ingame.h"
#include "client/match/flow/skylatch_presenter.h"
#include "client/match/flow/training_presenter.h"
#include "client/match/hud/in_game_ui_presenter.h"
#include "client/match/message/ingame_result_view.h"
#include "client/matching/lobby_matching_presenter.h"
#include "client/net/relay/network_relay_manager.h"
#include "client/rules/board/battle_field_model.h"
#include "client/rules/board/field_line_data.h"
#include "client/rules/skylatch_main.h"
#include "tests/match/flow/training_fixture.h"

namespace match_test {
namespace {

TEST_P(TrainingMatchTest, FromTheLobbysTrainingToTheResultAndBack) {
  PopupLobby* lobby = Lobby();
  ASSERT_NE(lobby, nullptr);
  lobby->GamePlay(true);
  ASSERT_TRUE(RunUntil([this] { return Scene() == "SceneTraining"; }, 5));
  ASSERT_TRUE(RunUntil([this] { return Main() != nullptr; }, 1)) << "the match presenter builds the match root";
  auto* training = dynamic_cast<TrainingPresenter*>(Match());
  ASSERT_NE(training, nullptr);
  EXPECT_TRUE(NetworkRelayManager::Instance()->IsTraining);
  const RacesType local = Main()->GetHomeInfluence();
  const CharacterData& opponent = DataFacade::Matching().otherCharacter;
  EXPECT_EQ(opponent.thema, local == RacesType::Runner ? ThemaType::Rian : ThemaType::Ellie);
  EXPECT_EQ(DataFacade::Matching().userNickname, TrainingPresenter::kDefaultAIName);

  // Loading ends and the match starts without a start call from anyone.
  ASSERT_TRUE(RunUntil([this] { return InGameLoadingState::LoadingState().Value() == InGameLoading::StartGame; }, 20))
      << "loading stopped at step " << static_cast<int>(InGameLoadingState::LoadingState().Value());
  ASSERT_NE(Match()->Field(), nullptr);
  ASSERT_NE(Match()->Field()->GetFieldView(), nullptr);
  EXPECT_NE(Match()->Field()->GetFieldView()->SlotView, nullptr) << "the side's device strip is on the board";
  ASSERT_NE(Match()->IngameUI()->Hand(), nullptr);
  ASSERT_NE(Match()->CardUse(), nullptr);
  Seconds(1.1);
  EXPECT_EQ(Main()->Message().InGameSystemMsg, Main()->Charts().Text("MSG_GAME_START"));
  Seconds(3.0);
  EXPECT_EQ(Main()->Message().InGameSystemMsg, Main()->Charts().Text("MSG_GAME_OBJECTIVE"))
      << "the objective follows the start message 3 s later";

  // The AI (the Demon against the default Runner) ticks and places objects through the same
  // requests and echoes as a player.
  ASSERT_EQ(local, RacesType::Runner);
  auto demonObjects = [this] {
    int n = 0;
    for (int lane = 0; lane < 5; ++lane)
      if (const FieldLineData* line = Main()->BattleField().GetLine(lane))
        n += (line->Treasure ? 1 : 0) + static_cast<int>(line->Creatures.size());
    return n;
  };
  EXPECT_EQ(demonObjects(), 0);
  Seconds(20);
  EXPECT_GT(demonObjects(), 0) << "the AI played onto the board";
  EXPECT_GT(Main()->time, 20) << "the clock counts whole seconds";
  EXPECT_EQ(Main()->TimePhase, 0) << "training never reaches a time phase";

  // Win points decide the match through the local view; the result shows once.
  const int max = static_cast<int>(Main()->Charts().ConfigNumber("MAX_WIN_POINT"));
  Main()->GetPlayerData(local).AddWinPoint(max, 0, false);
  ASSERT_TRUE(RunUntil([this] { return Main()->IsGameOver(); }, 5)) << "game over 1.25 s after the decision";
  EXPECT_EQ(Main()->WinnerType(), local);
  Seconds(0.5);
  InGameUIPresenter* hud = Match()->IngameUI();
  ASSERT_NE(hud, nullptr);
  EXPECT_TRUE(hud->resultShown);
  ASSERT_NE(hud->ResultView, nullptr);
  ASSERT_NE(hud->ResultView->btnOK, nullptr);
  Seconds(6);  // the result's animation
  hud->ResultView->btnOK->Press();
  hud->ResultView->btnOK->Press();  // a second press leaves once
  ASSERT_TRUE(RunUntil([this] { return Scene() == "SceneMain"; }, 5)) << "back to the lobby";
  Step(30);
  EXPECT_EQ(SceneIngame::Current(), nullptr);
  EXPECT_NE(Lobby(), nullptr);
  // The overlay's return animation closed its player panels over the match; in the lobby
  // they slide apart (over 1 s) and leave it clear.
  LobbyMatchingPresenter* overlay = LobbyMatchingPresenter::instance.Get();
  ASSERT_NE(overlay, nullptr);
  EXPECT_TRUE(RunUntil([overlay] { return !overlay->homeHolder->ActiveInHierarchy(); }, 3));
  EXPECT_FALSE(overlay->awayHolder->ActiveInHierarchy());
}

INSTANTIATE_TEST_SUITE_P(Languages, TrainingMatchTest, ::testing::Values(Const::LANG_KOREAN, Const::LANG_ENGLISH),
                         lobby_test::LanguageName);

}  // namespace
}  // namespace match_test
