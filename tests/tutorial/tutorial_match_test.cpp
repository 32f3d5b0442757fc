// Each side's tutorial through the real lobby, tutorial scene, board, hand and HUD, headless on
// the stepped clock: the lobby's tutorial start loads the tutorial scene, a scripted player follows the
// script by tapping what it shows (the focus's tap area, the speaker boxes, the element
// table, the battle dialog's buttons) through the pointer dispatch, the script ends on the
// result screen and its OK button goes back to the lobby.
#include <gtest/gtest.h>

#include <set>

#include "platform/assets/catalogue.h"

#include <algorithm>

#include "client/board/hand/enterprise_sub_hand_view.h"
#include "client/board/hand/object_camera_view.h"
#include "client/board/lane/field_line_object_view.h"
#include "client/board/lane/field_object_view.h"
#include "client/board/presenter/field_presenter.h"
#include "client/board/presenter/field_view.h"
#include "client/data/const.h"
#include "client/match/hud/asset_bar_presenter.h"
#include "client/lobby/lobby_widget_track_presenter.h"
#include "client/match/battle/character_in_game_view.h"
#include "client/match/battle/character_view.h"
#include "client/match/battle/creature_battle_view.h"
#include "client/match/hud/in_game_ui_presenter.h"
#include "client/match/hud/in_game_ui_top_view.h"
#include "platform/engine/ui/mask.h"
#include "client/match/message/ingame_result_view.h"
#include "client/net/relay/network_relay_manager.h"
#include "client/rules/board/battle_field_model.h"
#include "client/rules/board/field_line_data.h"
#include "client/rules/board/slot_data.h"
#include "client/rules/skylatch_main.h"
#include "client/tutorial/guide/guide_view.h"
#include "client/tutorial/guide/helper_presenter.h"
#include "client/tutorial/guide/in_game_guide_presenter.h"
#include "client/tutorial/tutorial_data_manager.h"
#include "client/tutorial/tutorial_presenter.h"
#include "client/tutorial/views/dialog_view.h"
#include "client/tutorial/views/tutorial_focus_view.h"
#include "client/tutorial/views/tutorial_view.h"
#include "platform/assets/catalogue.h"
#include "platform/engine/input/pointer_input.h"
#include "tests/lobby/lobby_screen_fixture.h"

namespace tutorial_test {
namespace {

class TutorialPlayTest : public lobby_test::LobbyScreenTest {
 protected:
  bool RunUntil(const std::function<bool()>& pred, double maxSeconds) {
    for (int i = 0; i < static_cast<int>(maxSeconds * 60) && !pred(); ++i) Step();
    return pred();
  }
  const std::string& Scene() const { return engine::SceneManager::Get().ActiveScene(); }
  static TutorialPresenter* Tutorial() { return engine::GameObject::FindObjectOfType<TutorialPresenter>(); }
  static bool Shown(const engine::GameObject* o) { return o && o->ActiveInHierarchy(); }
  template <class C>
  static bool Shown(C* c) {
    return c && c->Owner()->ActiveInHierarchy();
  }
  // A tap at the object's centre through the pointer dispatch.
  void TapAt(engine::GameObject* o) {
    using engine::input::PointerEvent;
    engine::Vec3 c[4];
    o->GetTransform().WorldCorners(c);
    const engine::Vec2 p{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
    auto& in = engine::input::PointerInput::Get();
    in.Dispatch({PointerEvent::Down, 0, p, now_});
    in.Dispatch({PointerEvent::Up, 0, p, now_ + 0.05});
    now_ += 1;
    ++taps;
  }
  // One move of the scripted player: the first thing on screen that waits for a tap.
  bool Play(TutorialView& v, InGameUIPresenter* hud) {
    TutorialFocusView* focus = v.FocusView.Get();
    if (focus && focus->isFocus && focus->CloseImage && Shown(focus->CloseImage.Get())) {
      TapAt(focus->CloseImage->Owner());
      return true;
    }
    for (DialogView* box : {static_cast<DialogView*>(v.RunnerDialogView.Get()),
                            static_cast<DialogView*>(v.EnterpriseDialogView.Get()), v.SystemDialogView.Get()})
      if (box && box->IsShown() && box->CloseButton && Shown(box->CloseButton.Get())) {
        TapAt(box->CloseButton->Owner());
        return true;
      }
    if (v.ElementalObject && Shown(v.ElementalObject.Get())) {
      TapAt(v.ElementalObject->Owner());
      return true;
    }
    CreatureBattleView* battle = hud ? hud->BattleView : nullptr;
    // The battle dialog's guide pages: the text box's next button, or the tap on the page's control.
    if (auto* guide = dynamic_cast<GuideView*>(battle ? battle->guideView : nullptr); guide && guide->isGuide) {
      DialogView* box = guide->dialogView.Get();
      if (box && box->IsShown() && guidePages.insert(guide->index).second) {
        if (guidePages.size() == 1) CheckCloseUp(battle);
        screen_.Render();
        screen_.Save("tutorial_battle_guide_" + std::to_string(guide->index) + "_" + (Kor() ? "kor" : "eng"));
      }
      if (box && box->IsShown() && box->CloseButton && Shown(box->CloseButton.Get())) {
        TapAt(box->CloseButton->Owner());
        return true;
      }
      TutorialFocusView* pageFocus = guide->FocusView.Get();
      if (pageFocus && pageFocus->isFocus && pageFocus->CloseImage && Shown(pageFocus->CloseImage.Get())) {
        TapAt(pageFocus->CloseImage->Owner());
        return true;
      }
    }
    if (battle && battle->Owner()->ActiveInHierarchy() && battle->ActionButton && Shown(battle->ActionButton)) {
      TapAt(battle->ActionButton->Owner());
      return true;
    }
    return false;
  }
  static bool Overlap(const engine::GameObject* a, const engine::GameObject* b) {
    engine::Vec3 p[4], q[4];
    a->GetTransform().WorldCorners(p);
    b->GetTransform().WorldCorners(q);
    return std::min(p[0].x, p[2].x) < std::max(q[0].x, q[2].x) && std::min(q[0].x, q[2].x) < std::max(p[0].x, p[2].x) &&
           std::min(p[0].y, p[2].y) < std::max(q[0].y, q[2].y) && std::min(q[0].y, q[2].y) < std::max(p[0].y, p[2].y);
  }
  static EnterpriseSubHandView* LaneList(TowerFieldView* tower) {
    return tower->SubHandView ? tower->SubHandView->GetComponentInChildren<EnterpriseSubHandView>(true) : nullptr;
  }
  // The focus's tap area lies over every pip and the count of the hand's SP bar.
  static bool Frames(TutorialFocusView* focus, InGameUIPresenter* hud) {
    if (!focus || !focus->isFocus || !focus->CloseImage || !hud || !hud->Hand()) return false;
    auto* bar = hud->Hand()->ViewObject() ? hud->Hand()->ViewObject()->GetComponentInChildren<AssetBarPresenter>() : nullptr;
    if (!bar || !bar->apSlider) return false;
    engine::Vec3 area[4], pips[4];
    focus->CloseImage->Owner()->GetTransform().WorldCorners(area);
    bar->apSlider->Owner()->GetTransform().WorldCorners(pips);
    return area[0].x <= pips[0].x + 1 && area[0].y <= pips[0].y + 1 && area[2].x >= pips[2].x - 1 &&
           area[2].y >= pips[2].y - 1;
  }
  void PlayThrough(RacesType side) {
    LobbyWidgetTrackPresenter::StartTutorial(side, false);
    ASSERT_TRUE(RunUntil([this] { return Scene() == "SceneTutorial"; }, 5));
    ASSERT_TRUE(RunUntil([] { return Tutorial() && Tutorial()->MainGame(); }, 2));
    TutorialPresenter* t = Tutorial();
    EXPECT_TRUE(t->MainGame()->IsTutorial());
    EXPECT_EQ(t->playerInfluence, side);
    // The tutorial drives the guide and the helper every match screen has: one pair.
    EXPECT_EQ(t->Owner()->GetComponents<InGameGuidePresenter>().size(), 1u);
    EXPECT_EQ(t->Owner()->GetComponents<HelperPresenter>().size(), 1u);
    EXPECT_EQ(t->Guide(), t->GuidePresenter());
    ASSERT_TRUE(RunUntil([t] { return t->View() != nullptr && t->Script() != nullptr; }, 20)) << "the tutorial loads";
    EXPECT_GE(assets::Catalogue::Get().ReferenceCount(TutorialPresenter::RunTimelineKey()), 1)
        << "the avatar's run timeline was read ahead";
    TutorialDataManager* cursor = FacadeManager::Tuto.Get();
    ASSERT_NE(cursor, nullptr);
    ASSERT_TRUE(RunUntil([cursor] { return !cursor->playTutorials.empty(); }, 5)) << "the script starts";
    const size_t steps = cursor->playTutorials.size();
    // The opponent is the other side's tutorial character named after the game.
    EXPECT_EQ(DataFacade::Matching().otherCharacter.thema, side == RacesType::Runner ? ThemaType::Rian : ThemaType::Ellie);
    EXPECT_EQ(DataFacade::Matching().userNickname, Kor() ? "스카이래치" : "Skylatch");
    // SP changes only through the script: the clocks stand still while the first line waits.
    const int32_t sp = t->MainGame()->GetPlayerData(side).actionPoint;
    Step(60 * 5);
    EXPECT_EQ(t->MainGame()->GetPlayerData(side).actionPoint, sp);
    EXPECT_EQ(cursor->playIndex, 0) << "the first line waits for its tap";
    InGameUIPresenter* hud = t->IngameUI();
    // The match takes the whole screen: the top bar spans the screen's top edge.
    ASSERT_NE(hud, nullptr);
    ASSERT_NE(hud->TopView.Get(), nullptr);
    engine::Vec3 bar[4];
    hud->TopView->GetTransform().WorldCorners(bar);
    EXPECT_NEAR(std::min(bar[0].x, bar[2].x), 0, 1);
    EXPECT_NEAR(std::max(bar[0].y, bar[2].y), 1920, 1);
    int lastIndex = -1;
    bool ranALane = false;
    bool spFramed = false, laneListOpened = false, laneShown = false;
    TowerFieldView* tower = t->Field() ? t->Field()->GetTowerField() : nullptr;
    ASSERT_NE(tower, nullptr);
    double idle = 0;
    for (int frame = 0; frame < 60 * 600 && !t->ResultShown(); ++frame) {
      if (frame % 6 == 0 && Play(*t->View(), hud)) idle = 0;
      Step();
      idle += 1.0 / 60;
      if (t->MainGame()->GetStateRun() == StateRun::SelectLine) ranALane = true;
      // The script's speech about the middle lane's core and imp names what the lane shows.
      if (FieldLineObjectView* lane = tower->Line(2); lane && lane->Server() && !lane->Firewalls().empty() &&
                                                      lane->Firewalls()[0] && Shown(lane->Server()) &&
                                                      Shown(lane->Firewalls()[0]))
        laneShown = true;
      // A speaker's line while the middle lane's core and imp stand leaves both in view.
      if (const size_t at = static_cast<size_t>(cursor->playIndex);
          at < steps && cursor->playTutorials[at].sequenceType == TutorialType::SayActor && laneShown)
        for (DialogView* box : {static_cast<DialogView*>(t->View()->RunnerDialogView.Get()),
                                static_cast<DialogView*>(t->View()->EnterpriseDialogView.Get())}) {
          FieldLineObjectView* lane = tower->Line(2);
          if (!box || !box->IsShown() || !box->dialogBox || !lane->Server() || lane->Firewalls().empty() ||
              !lane->Firewalls()[0] || !Shown(lane->Server()) || !Shown(lane->Firewalls()[0]))
            continue;
          if (spokenBeside.insert(at).second) {
            screen_.Render();
            screen_.Save("tutorial_speaker_" + std::to_string(at) + "_" + (Kor() ? "kor" : "eng"));
          }
          EXPECT_FALSE(Overlap(box->dialogBox.Get(), lane->Server()->Owner())) << "the box covers the core at step " << at;
          EXPECT_FALSE(Overlap(box->dialogBox.Get(), lane->Firewalls()[0]->Owner())) << "the box covers the imp at step " << at;
        }
      if (EnterpriseSubHandView* list = LaneList(tower); list && list->IsOpen()) laneListOpened = true;
      const size_t at = static_cast<size_t>(cursor->playIndex);
      if (at < steps && cursor->playTutorials[at].sequenceType == TutorialType::FocusAPBar)
        spFramed = spFramed || Frames(t->View()->FocusView.Get(), hud);
      if (cursor->playIndex != lastIndex) {
        lastIndex = cursor->playIndex;
        idle = 0;
      }
      ASSERT_LT(idle, 90) << "the script stands still at step " << cursor->playIndex << " of " << steps;
    }
    ASSERT_TRUE(t->ResultShown()) << "stopped at step " << cursor->playIndex << " of " << steps;
    EXPECT_EQ(t->MainGame()->WinnerType(), side) << "the tutorial's player wins";
    EXPECT_FALSE(t->MainGame()->IsDecided()) << "without a game over: nothing is recorded";
    EXPECT_EQ(static_cast<size_t>(cursor->playIndex), steps);
    EXPECT_TRUE(ranALane) << "the tutorial runs down a lane";
    EXPECT_TRUE(laneShown) << "the middle lane shows its server and its firewall";
    EXPECT_FALSE(spokenBeside.empty()) << "a speaker talks while the core and the imp stand";
    if (side == RacesType::Runner) {
      EXPECT_TRUE(spFramed) << "the SP step frames the whole SP bar";
      // The battle with the imp is the player's first: its dialog walks through every guide page.
      CreatureBattleView* battle = hud->BattleView;
      auto* guide = dynamic_cast<GuideView*>(battle ? battle->guideView : nullptr);
      ASSERT_NE(guide, nullptr) << "the battle dialog brought up its guide";
      std::set<int> every;
      for (int i = 0; i < static_cast<int>(guide->guideLists.size()); ++i) every.insert(i);
      EXPECT_GE(every.size(), 2u);
      EXPECT_EQ(guidePages, every) << "each page was shown and passed by a tap";
      EXPECT_TRUE(closeUpSeen) << "the battle showed its close-up";
      EXPECT_FALSE(guide->isGuide);
    } else {
      EXPECT_TRUE(laneListOpened) << "the Demon places through the lane card list";
    }
    const FieldLineData* middle = t->MainGame()->BattleField().GetLine(2);
    ASSERT_NE(middle, nullptr);
    if (side == RacesType::Demon) {
      ASSERT_NE(middle->Treasure, nullptr) << "the player's core stands on the middle lane";
      EXPECT_EQ(middle->Treasure->Card.num, 22000066);
    } else {
      EXPECT_GT(t->MainGame()->GetPlayerData(RacesType::Runner).winPoint, 0) << "the run took the Demon's core";
    }
    EXPECT_LE(t->MainGame()->GetPlayerData(side).actionPoint, t->MainGame()->GetPlayerData(side).actionPointMax);
    if (hud && hud->ResultView && hud->ResultView->btnOK) {
      Step(60 * 6);  // the result's animation
      hud->ResultView->btnOK->Press();
    } else {
      // Without the result screen's template the exit button leaves, as it does at any time.
      TapAt(t->View()->Btn_Exit->Owner());
    }
    ASSERT_TRUE(RunUntil([this] { return Scene() == "SceneMain"; }, 5)) << "back to the lobby";
    EXPECT_GT(taps, 10);
  }

  // The battle's close-up: the board's close-up camera stands between the accessed stage's
  // marks and films it into the battle zone, which the dialog's creature frame shows.
  void CheckCloseUp(CreatureBattleView* battle) {
    closeUpSeen = true;
    auto* closeUp = dynamic_cast<ObjectCameraView*>(battle->objectCamera);
    ASSERT_NE(closeUp, nullptr) << "the dialog was opened with the board's close-up";
    ASSERT_NE(closeUp->ObjectCamera.Get(), nullptr);
    ASSERT_NE(closeUp->Background.Get(), nullptr);
    EXPECT_TRUE(closeUp->ObjectCamera->Owner()->ActiveInHierarchy());
    EXPECT_TRUE(closeUp->Background->Owner()->ActiveInHierarchy());
    ASSERT_NE(closeUp->ObjectCamera->TargetTexture(), nullptr) << "the battle zone's texture";
    EXPECT_EQ(closeUp->Background->GetTexture(), closeUp->ObjectCamera->TargetTexture());
    TutorialPresenter* t = Tutorial();
    const int stage = t->MainGame()->BattleField().GetAccessIndex();
    FieldLineObjectView* lane = t->Field()->GetTowerField()->Line(t->MainGame()->BattleField().LockLineIndex());
    ASSERT_NE(lane, nullptr);
    const engine::Vec3 a = lane->GetTargetPlace(stage)->GetTransform().WorldPosition();
    const engine::Vec3 b = lane->GetCreatureModelPlace(stage)->GetTransform().WorldPosition();
    const engine::Vec3 at = closeUp->ObjectCamera->GetTransform().WorldPosition();
    EXPECT_NEAR(at.x, (a.x + b.x) / 2, 0.5);
    EXPECT_NEAR(at.y, (a.y + b.y) / 2, 0.5);
    // On the screen the frame shows the imp in its own colour, filmed off the board.
    FieldObjectView* imp = lane->GetTargetView(stage);
    auto* model = imp ? dynamic_cast<CreatureCharacterView*>(imp->CreatureView()) : nullptr;
    ASSERT_TRUE(model && model->characterView && model->characterView->playableDirector) << "the imp plays a timeline";
    engine::GameObject* pose = model->characterView->playableDirector->Owner()->Find("Figure");
    auto* figure = pose ? pose->GetComponent<engine::ui::Image>() : nullptr;
    ASSERT_NE(figure, nullptr);
    screen_.Render();
    screen_.Save(std::string("tutorial_battle_close_up_") + (Kor() ? "kor" : "eng"));
    engine::Vec3 c[4];
    closeUp->Background->Owner()->GetTransform().WorldCorners(c);
    int tinted = 0;
    const engine::Color want = figure->GetColor();
    for (float y = c[0].y + 2; y < c[2].y - 2; y += 2)
      for (float x = c[0].x + 2; x < c[2].x - 2; x += 2) {
        const auto p = screen_.At(x, y);
        tinted += std::abs(p.r - want.r * 255) < 40 && std::abs(p.g - want.g * 255) < 40 && std::abs(p.b - want.b * 255) < 40;
      }
    EXPECT_GT(tinted, 100) << "the close-up shows the creature";
  }

  bool closeUpSeen = false;
  int taps = 0;
  std::set<int> guidePages;  // the battle guide's pages seen showing their text
  std::set<size_t> spokenBeside;  // the speaker lines seen while the middle lane's objects stand
  double now_ = 100;
};

TEST_P(TutorialPlayTest, RunnerTutorialFromTheLobbyToItsResult) { PlayThrough(RacesType::Runner); }
TEST_P(TutorialPlayTest, DemonTutorialFromTheLobbyToItsResult) { PlayThrough(RacesType::Demon); }

// The exit button takes the match bar's own exit place on either side, inside the screen and
// clear of the opponent's portrait and name.
TEST_P(TutorialPlayTest, TheExitButtonSitsInTheBarsExitPlaceOnEitherSide) {
  for (RacesType side : {RacesType::Runner, RacesType::Demon}) {
    SCOPED_TRACE(side == RacesType::Runner ? "Runner" : "Demon");
    LobbyWidgetTrackPresenter::StartTutorial(side, false);
    ASSERT_TRUE(RunUntil([this] { return Scene() == "SceneTutorial"; }, 5));
    ASSERT_TRUE(RunUntil([] { return Tutorial() && Tutorial()->View() && Tutorial()->Script(); }, 20));
    Step(2);
    TutorialPresenter* t = Tutorial();
    engine::GameObject* exit = t->View()->Btn_Exit->Owner();
    engine::GameObject* opponent = t->Owner()->Find("HUD/TopBar/Opponent");
    engine::GameObject* barExit = t->Owner()->Find("HUD/TopBar/MenuExit");
    ASSERT_NE(opponent, nullptr);
    ASSERT_NE(barExit, nullptr);
    ASSERT_TRUE(exit->ActiveInHierarchy());
    const engine::Rect e = engine::ui::WorldBounds(exit), o = engine::ui::WorldBounds(opponent);
    const engine::Rect b = engine::ui::WorldBounds(barExit);
    EXPECT_GE(e.x, 0.f);
    EXPECT_LE(e.x + e.w, 1080.f);
    EXPECT_LE(e.y + e.h, 1920.f);
    const bool overlapsOpponent = e.x < o.x + o.w && o.x < e.x + e.w && e.y < o.y + o.h && o.y < e.y + e.h;
    EXPECT_FALSE(overlapsOpponent) << "over the opponent's portrait";
    const float bx = b.x + b.w / 2, by = b.y + b.h / 2;
    EXPECT_TRUE(bx > e.x && bx < e.x + e.w && by > e.y && by < e.y + e.h) << "where the bar's exit is";
    t->OnBackKey();
    ASSERT_TRUE(RunUntil([this] { return Scene() == "SceneMain"; }, 5));
    Step(30);
  }
}

// The back key in the middle of a tutorial goes straight back to the lobby, which works again.
TEST_P(TutorialPlayTest, BackKeyLeavesForTheLobbyMidTutorial) {
  LobbyWidgetTrackPresenter::StartTutorial(RacesType::Runner, false);
  ASSERT_TRUE(RunUntil([this] { return Scene() == "SceneTutorial"; }, 5));
  ASSERT_TRUE(RunUntil([] { return Tutorial() && Tutorial()->View() && Tutorial()->Script(); }, 20));
  TutorialDataManager* cursor = FacadeManager::Tuto.Get();
  ASSERT_TRUE(RunUntil([cursor] { return cursor && !cursor->playTutorials.empty(); }, 5));
  Tutorial()->OnBackKey();
  Tutorial()->OnBackKey();  // the key reported again before the scene changed loads nothing more
  ASSERT_TRUE(RunUntil([this] { return Scene() == "SceneMain"; }, 5));
  Step(60);
  EXPECT_EQ(Tutorial(), nullptr);
  ASSERT_NE(Lobby(), nullptr);
  EXPECT_TRUE(Lobby()->Owner()->ActiveInHierarchy());
}

INSTANTIATE_TEST_SUITE_P(Languages, TutorialPlayTest, ::testing::Values(Const::LANG_ENGLISH, Const::LANG_KOREAN),
                         lobby_test::LanguageName);

}  // namespace
}  // namespace tutorial_test
