// The HUD's small widgets inside a running training match, in both languages: the core notice
// of a two-point gain, the hand's SP bar at a few pip counts, and the emoticon picker open.
// Saves screenshots/match_core_notice_*, match_sp_bar_*, match_emoticons_open_*.
#include <gtest/gtest.h>

#include "client/data/const.h"
#include "client/match/hud/asset_bar_presenter.h"
#include "client/match/hud/core_notice_presenter.h"
#include "client/match/hud/in_game_ui_presenter.h"
#include "client/match/message/emoticon_hand_view.h"
#include "client/rules/player_data.h"
#include "tests/match/flow/training_fixture.h"

namespace match_test {
namespace {

using testutil::Rgba;

// Puts a running training match's HUD into a chosen state, then checks it twice: on the widgets'
// own objects and on the rendered picture, which is also saved under a name that carries the
// language. Each test enters training and waits four seconds, so that the start messages no longer
// lie over the HUD, before it changes player data or opens a widget. The HUD follows through
// stepped frames, and the screen is rendered after that. The two helpers serve the position and
// pixel checks: one finds where a widget lies, the other counts bright samples around a point.
class HudWidgetsScreenTest : public TrainingMatchTest {
 protected:
  // Light pixels (text, rims, icons) in a reference rect.
  int Light(float x0, float y0, float x1, float y1) const {
    int n = 0;
    // Every second pixel each way is sampled, so the result is about a quarter of the light
    // pixels. The 400 by 160 rect of the core notice test has about 200 * 80 = 16000 samples, and
    // more than 40 of them must be light.
    for (float y = y0; y < y1; y += 2)
      for (float x = x0; x < x1; x += 2) {
        const Rgba p = screen_.At(x, y);
        // All three channels must pass 190, so a bright but saturated colour, such as a yellow
        // with little blue, does not count.
        n += p.r > 190 && p.g > 190 && p.b > 190;
      }
    return n;
  }
  static engine::Vec2 Centre(engine::GameObject* o) {
    engine::Vec3 c[4];
    o->GetTransform().WorldCorners(c);
    // Corners 0 and 2 are diagonally opposite, so their midpoint is the middle of the rect
    // wherever its pivot lies.
    return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
  }
};

TEST_P(HudWidgetsScreenTest, CoreNoticeOfATwoPointGain) {
  EnterTraining();
  Seconds(4);  // the start messages have gone
  const RacesType home = Main()->GetHomeInfluence();
  PlayerData& me = Main()->GetPlayerData(home);
  me.AddWinPoint(2, 1, false);
  // 0.2 + 0.4 + 2 * 0.2 = 1.0 s: the second core has just popped and the panel is still in. A much
  // longer wait would find it gone, as the last check of this test expects.
  Seconds(1.0);  // slid in (0.2 s), waited (0.4 s), both cores popped (0.2 s each)
  CoreNoticePresenter* notice = Match()->IngameUI()->CoreNotice;
  ASSERT_NE(notice, nullptr);
  CoreScoreView* panel = home == RacesType::Demon ? notice->coreNoticeView->demonScore : notice->coreNoticeView->runnerScore;
  ASSERT_NE(panel, nullptr);
  screen_.Render();
  screen_.Save("match_core_notice_" + Lang());
  EXPECT_TRUE(panel->tf_Window->ActiveInHierarchy());
  EXPECT_EQ(panel->curGetCoreIndex, 2);
  // The index above is the panel's own count; the core objects are counted too, since the index
  // could be right while a core stays hidden.
  int shown = 0;
  for (engine::GameObject* core : panel->cores) shown += core->ActiveInHierarchy();
  EXPECT_EQ(shown, 2);
  // The panel is on the screen, not left at its hidden place beyond the edge.
  const engine::Vec2 at = Centre(panel->tf_Window);
  EXPECT_GT(at.x, 0);
  EXPECT_LT(at.x, 1080);
  EXPECT_GT(Light(at.x - 200, at.y - 80, at.x + 200, at.y + 80), 40) << "the panel's rim and cores";
  EXPECT_FALSE(Main()->IsGameOver()) << "two points end nothing";
  Seconds(2.0);
  EXPECT_FALSE(panel->tf_Window->ActiveInHierarchy()) << "slid out after the wait";
}

TEST_P(HudWidgetsScreenTest, SpBarAtAFewPipCounts) {
  EnterTraining();
  Seconds(4);
  const RacesType home = Main()->GetHomeInfluence();
  PlayerData& me = Main()->GetPlayerData(home);
  AssetBarPresenter* bar = Match()->IngameUI()->Hand()->Owner()->GetComponentInChildren<AssetBarPresenter>();
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(bar->apSlider, nullptr);
  Main()->Stop();  // no regeneration between setting the points and the picture
  const int max = me.actionPointMax;
  // At least 4 points keep the row of 3 below the maximum and leave pip 3 to show its half
  // progress. The upper bound keeps every index up to max - 1 inside the pip list.
  ASSERT_GE(max, 4);
  ASSERT_LE(max, static_cast<int>(bar->apSlider->PointSliders.size()));
  struct Row {
    int sp;
    int64_t progress;  // of the regeneration period, in hundredths
    const char* name;
  };
  for (const Row& r : {Row{0, 0, "0"}, Row{3, 50, "3_half"}, Row{max, 0, "full"}, Row{max + 2, 0, "over"}}) {
    me.actionPoint = r.sp;
    // A period of 100 makes the progress a plain percentage: 50 of 100 fills the next pip to 0.5.
    me.overActionPointMax = 100;
    me.overActionPoint = r.progress;
    Step(3);
    screen_.Render();
    screen_.Save(std::string("match_sp_bar_") + r.name + "_" + Lang());
    APGroupSliderView* pips = bar->apSlider;
    EXPECT_EQ(pips->txt_Stamina->GetText(), std::to_string(r.sp)) << r.name;
    int full = 0, over = 0, shown = 0;
    for (APGroupSliderElement* pip : pips->PointSliders) {
      // The loop also covers pips beyond the maximum, which must stay hidden for the count to
      // match.
      shown += pip->Owner()->ActiveInHierarchy();
      full += pip->pointFull->ActiveInHierarchy();
      over += pip->OverFull->ActiveInHierarchy();
    }
    EXPECT_EQ(shown, max) << r.name << ": one pip per point of the maximum";
    EXPECT_EQ(full, std::min(r.sp, max)) << r.name;
    // With a maximum of 6 the last row sets 8 points: 6 pips shown, 6 full and 2 of them marked as
    // over.
    EXPECT_EQ(over, std::max(0, r.sp - max)) << r.name;
    // At or above the maximum no pip is filling, and index r.sp could lie past the end of the
    // list.
    if (r.sp < max) {
      EXPECT_NEAR(pips->PointSliders[r.sp]->Fill(), r.progress / 100.0, 0.01) << r.name;
    }
    // On the picture: a full pip and an empty one look different.
    if (r.sp > 0 && r.sp < max) {
      const engine::Vec2 a = Centre(pips->PointSliders[0]->Owner()), b = Centre(pips->PointSliders[max - 1]->Owner());
      const Rgba fullPip = screen_.At(a.x, a.y), emptyPip = screen_.At(b.x, b.y);
      EXPECT_GT(std::abs(fullPip.g - emptyPip.g) + std::abs(fullPip.r - emptyPip.r), 60) << r.name;
    }
  }
}

TEST_P(HudWidgetsScreenTest, EmoticonPickerOpen) {
  EnterTraining();
  Seconds(4);
  auto* picker = engine::GameObject::FindObjectOfType<EmoticonHandView>();
  ASSERT_NE(picker, nullptr);
  ASSERT_EQ(picker->Emoticons.size(), 4u);
  picker->OnClickEmoticonOpen();
  Seconds(0.3);
  screen_.Render();
  screen_.Save("match_emoticons_open_" + Lang());
  EXPECT_TRUE(picker->isSlideOnState);
  EXPECT_TRUE(picker->LockBtn->Owner()->ActiveInHierarchy());
  // Starting from the balloon, each button must lie strictly left of the one before, so buttons
  // still stacked on one spot fail as well.
  float lastX = Centre(picker->EmoticonBalloon->Owner()).x;
  for (engine::widgets::Button* b : picker->Emoticons) {
    ASSERT_TRUE(b->Owner()->ActiveInHierarchy());
    const engine::Vec2 at = Centre(b->Owner());
    EXPECT_LT(at.x, lastX) << "the row opens to the left of the balloon, in order";
    EXPECT_GT(at.x, 0) << "and stays on the screen";
    lastX = at.x;
    // The picture sits on the button's first child. The empty check turns a button without
    // children into a failed assertion instead of a read from an empty list.
    engine::GameObject* face = b->Owner()->Children().empty() ? nullptr : b->Owner()->Children().front();
    ASSERT_NE(face, nullptr);
    auto* image = face->GetComponent<engine::ui::Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->GetSprite().Valid()) << "frame 0 of each emoticon on its button";
    // The reference colour is taken 90 units from the centre, outside the 80 by 80 square being
    // counted, so it stands for the background and the count for what the emoticon draws over it.
    EXPECT_GT(screen_.CountNot(screen_.At(at.x, at.y + 90), at.x - 40, at.y - 40, at.x + 40, at.y + 40), 200);
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, HudWidgetsScreenTest, ::testing::Values(Const::LANG_KOREAN, Const::LANG_ENGLISH),
                         lobby_test::LanguageName);

}  // namespace
}  // namespace match_test
