// The in-match guide and the Demon's helper hints in a training match entered from the real
// lobby, with the guidance installed as the game installs it: the guide's first look 5 s after
// the start, a card play or a run hiding it and starting the wait again, the guide option off,
// and the helper box of a Demon player (and none for a Runner).
#include <gtest/gtest.h>

#include <algorithm>

#include "client/board/hand/enterprise_hand_presenter.h"
#include "client/board/lane/field_event_line_view.h"
#include "client/board/presenter/field_view.h"
#include "client/data/character_meta_data.h"
#include "client/data/const.h"
#include "client/data/meta_data_manager.h"
#include "client/lobby/lobby_deck_model.h"
#include "client/lobby/popup_lobby.h"
#include "client/match/hud/in_game_ui_presenter.h"
#include "client/net/relay/network_relay_manager.h"
#include "client/tutorial/guide/helper_presenter.h"
#include "client/tutorial/guide/in_game_guide_presenter.h"
#include "tests/match/flow/training_fixture.h"

namespace tutorial_test {
namespace {

using DemonGuide = InGameGuidePresenter::DemonGuideType;
using RunnerGuide = InGameGuidePresenter::RunnerGuideType;

class GuidedTrainingTest : public match_test::TrainingMatchTest {
 protected:
  // The lobby's character becomes the first one of that side.
  void PlayAs(RacesType side) {
    LobbyDeckModel* deck = Lobby() ? Lobby()->Deck() : nullptr;
    ASSERT_NE(deck, nullptr);
    const auto& characters = deck->Characters();
    for (size_t i = 0; i < characters.size(); ++i) {
      const CharacterData* row = FacadeManager::Meta->Character->GetCharacter(characters[i].CharacterId);
      if (row && row->races == side) {
        deck->SetSelectCharacterIndex(static_cast<int>(i));
        return;
      }
    }
    FAIL() << "no lobby character of that side";
  }
  InGameGuidePresenter* Guide() const {
    return Match() ? Match()->Owner()->GetComponent<InGameGuidePresenter>() : nullptr;
  }
  HelperPresenter* Helper() const { return Match() ? Match()->Owner()->GetComponent<HelperPresenter>() : nullptr; }
  PlayerData& Mine() { return Main()->GetPlayerData(Main()->GetHomeInfluence()); }
  // Keeps the local side able to act, so the guide's SP check passes.
  void Afford() {
    Mine().actionPoint = Mine().actionPointMax;
    Mine().credit = 60;
  }
  int KeepArrows() const {
    TowerFieldView* tower = Match()->Field() ? Match()->Field()->GetTowerField() : nullptr;
    int n = 0;
    if (tower)
      for (FieldEventLineView* line : tower->FieldEventViewList)
        n += line && line->guideArrow && line->guideArrow->ActiveSelf() ? 1 : 0;
    return n;
  }
  // A Demon board card (applied without the card-use animation) the board accepts somewhere,
  // played as a touch would play it.
  bool PlayDemonCard() {
    for (const auto& card : Main()->Demon().Data().battleDeck.deckCards)
      for (int lane = 0; lane < 5 && card && MetaDataManager::IsBattleFieldUnitCard(*card); ++lane)
        for (int slot : {-1, 0})
          if (card && Match()->Field()->ActionUseCard(card->num, lane, slot)) return true;
    return false;
  }
};

TEST_P(GuidedTrainingTest, DemonGuideAppearsFiveSecondsAfterTheStartAndACardPlayHidesItUntilTheNextWait) {
  PlayAs(RacesType::Demon);
  EnterTraining();
  InGameGuidePresenter* guide = Guide();
  ASSERT_NE(guide, nullptr) << "every match screen has the guide";
  ASSERT_FALSE(guide->NoGuide());
  Afford();
  // The start sequence armed the guide 0.1 s ago.
  Seconds(4.8);
  EXPECT_EQ(guide->demonGuide.Value(), DemonGuide::None) << "no guide before the start's 5 s";
  Seconds(0.3);
  ASSERT_EQ(guide->demonGuide.Value(), DemonGuide::ManaObject) << "an empty board asks for a mana object";
  EXPECT_EQ(KeepArrows(), 5) << "the keep arrows show on the board the player sees";

  Afford();
  ASSERT_TRUE(PlayDemonCard());
  Step(2);
  EXPECT_EQ(guide->demonGuide.Value(), DemonGuide::None) << "the card play hides the guide";
  EXPECT_EQ(KeepArrows(), 0);
  EXPECT_TRUE(guide->TimerPending()) << "and starts the wait again";
  Afford();
  Seconds(guide->Interval() - 0.5);
  EXPECT_EQ(guide->demonGuide.Value(), DemonGuide::None);
  Seconds(1.0);
  ASSERT_NE(guide->demonGuide.Value(), DemonGuide::None) << "the next guide after the configured wait";
  // Taking credit with the hand's mana button is an action of the player too.
  Match()->IngameUI()->Hand()->ActionGainCredit();
  EXPECT_EQ(guide->demonGuide.Value(), DemonGuide::None) << "the mana button hides the guide";
}

// Screen rectangles of board objects (min x, min y, max x, max y).
struct ScreenRect {
  float x0, y0, x1, y1;
};
ScreenRect RectOf(const engine::GameObject* o) {
  engine::Vec3 c[4];
  o->GetTransform().WorldCorners(c);
  ScreenRect r{c[0].x, c[0].y, c[0].x, c[0].y};
  for (const engine::Vec3& p : c) {
    r.x0 = std::min(r.x0, p.x);
    r.y0 = std::min(r.y0, p.y);
    r.x1 = std::max(r.x1, p.x);
    r.y1 = std::max(r.y1, p.y);
  }
  return r;
}

TEST_P(GuidedTrainingTest, EachLanesGuideArrowPointsIntoTheAreaItMarksOnTheScreen) {
  PlayAs(RacesType::Demon);
  EnterTraining();
  InGameGuidePresenter* guide = Guide();
  ASSERT_NE(guide, nullptr);
  Afford();
  Seconds(5.2);
  ASSERT_EQ(guide->demonGuide.Value(), DemonGuide::ManaObject);
  TowerFieldView* tower = Match()->Field()->GetTowerField();
  ASSERT_NE(tower, nullptr);
  ASSERT_EQ(tower->FieldEventViewList.size(), 5u);
  // The keep arrows the guide shows, then the arrow of each stage shown by hand.
  for (int stage = -1; stage < 3; ++stage)
    for (size_t lane = 0; lane < 5; ++lane) {
      FieldEventLineView* line = tower->FieldEventViewList[lane];
      ASSERT_TRUE(line && line->guideArrow && line->TouchKeep && line->TouchSlotList.size() == 3u);
      if (stage >= 0) line->ShowGuide(false, stage);
      ASSERT_TRUE(line->guideArrow->ActiveSelf());
      const engine::GameObject* area =
          stage < 0 ? line->TouchKeep->Owner() : line->TouchSlotList[static_cast<size_t>(stage)]->Owner();
      const ScreenRect arrow = RectOf(line->guideArrow), marked = RectOf(area);
      const float midY = (arrow.y0 + arrow.y1) / 2;
      EXPECT_TRUE(midY > marked.y0 && midY < marked.y1) << "level with what it marks: lane " << lane << " stage " << stage;
      EXPECT_GT(arrow.x1, marked.x0) << "lane " << lane << " stage " << stage;
      EXPECT_LE(arrow.x1, marked.x1 + 1) << "inside the marked area, clear of the next lane: lane " << lane;
      EXPECT_GE(arrow.x0, marked.x0) << "lane " << lane << " stage " << stage;
      EXPECT_GE(arrow.x0, 0);
      EXPECT_LE(arrow.x1, 1080) << "on the screen";
    }
}

TEST_P(GuidedTrainingTest, RunnerGuideAppearsAfterTheStartAndARunHidesIt) {
  EnterTraining();
  ASSERT_EQ(Main()->GetHomeInfluence(), RacesType::Runner);
  InGameGuidePresenter* guide = Guide();
  ASSERT_NE(guide, nullptr);
  Afford();
  Seconds(4.8);
  EXPECT_EQ(guide->runnerGuide.Value(), RunnerGuide::None);
  Seconds(0.3);
  ASSERT_NE(guide->runnerGuide.Value(), RunnerGuide::None) << "a guide 5 s after the start";

  PlayRunPacket run;
  run.stateRun = StateRun::SelectLine;
  run.lineIndex = 0;
  NetworkRelayManager::Instance()->PlayRun(run, nullptr);
  Step(1);
  EXPECT_EQ(Main()->GetStateRun(), StateRun::SelectLine);
  EXPECT_EQ(guide->runnerGuide.Value(), RunnerGuide::None) << "starting a run hides the guide";
  EXPECT_TRUE(guide->TimerPending());

  // A Runner's match binds no helper box: system messages leave it empty.
  ASSERT_NE(Helper(), nullptr) << "every match screen has the helper";
  EXPECT_TRUE(Helper()->Lines().empty());
}

TEST_P(GuidedTrainingTest, WithTheGuideOptionOffNoGuideEverShows) {
  DataFacade::Account().IsGuide.SetValue(false);
  PlayAs(RacesType::Demon);
  EnterTraining();
  InGameGuidePresenter* guide = Guide();
  ASSERT_NE(guide, nullptr);
  EXPECT_TRUE(guide->NoGuide());
  // The option read at the match's set-up holds for the match.
  DataFacade::Account().IsGuide.SetValue(true);
  for (int i = 0; i < 4; ++i) {
    Afford();
    Seconds(6);
    EXPECT_EQ(guide->demonGuide.Value(), DemonGuide::None);
  }
  Afford();
  ASSERT_TRUE(PlayDemonCard());
  Step(2);
  EXPECT_FALSE(guide->TimerPending()) << "a hook arms nothing when the guide is off";
  EXPECT_EQ(KeepArrows(), 0);
}

TEST_P(GuidedTrainingTest, DemonHelperBoxReceivesTheStartMessageAndTheSpFullRemark) {
  PlayAs(RacesType::Demon);
  EnterTraining();
  auto* hand = dynamic_cast<EnterpriseHandPresenter*>(Match()->IngameUI()->Hand());
  ASSERT_NE(hand, nullptr);
  ASSERT_TRUE(hand->HelperView);
  auto* box = hand->HelperView->GetComponent<HelperView>();
  ASSERT_NE(box, nullptr) << "the helper is bound to the Demon hand's box while the match loads";
  ASSERT_TRUE(box->HelpText);
  EXPECT_NE(box->HelpText->GetText().find(Main()->Charts().Text("MSG_GAME_START")), std::string::npos)
      << "the start sequence's system message reaches the box";

  Mine().actionPoint = Mine().actionPointMax - 1;
  Step(2);
  Mine().actionPoint = Mine().actionPointMax;
  Step(2);
  EXPECT_NE(box->HelpText->GetText().find("SP가 가득 찼습니다. MP가 차오릅니다."), std::string::npos)
      << box->HelpText->GetText();
}

INSTANTIATE_TEST_SUITE_P(Languages, GuidedTrainingTest, ::testing::Values(Const::LANG_ENGLISH),
                         lobby_test::LanguageName);

}  // namespace
}  // namespace tutorial_test
