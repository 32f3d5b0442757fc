// The matchmaking overlay while it searches, the versus screen of the training fallback and
// the match-loading bar, drawn offscreen at 540 x 960; frames are kept under screenshots/.
#include <gtest/gtest.h>

#include "platform/engine/ui/mask.h"
#include "tests/matching/overlay_fixture.h"
#include "tests/platform/engine/render/screen_util.h"

namespace {

using testutil::Near;
using testutil::Rgba;

class OverlayScreenTest : public matching_test::OverlayTest {
 protected:
  testutil::Screen screen_;
};

TEST_F(OverlayScreenTest, Searching) {
  overlay_->ShowMatchingUI();
  Seconds(1.5);
  screen_.Render();
  screen_.Save("matching_search");
  // The opponent's panel in the upper half carries a red rim, the player's below a blue one.
  const Rgba away = screen_.At(540, 1762), home = screen_.At(540, 841);
  EXPECT_GT(away.r, away.b + 60) << away.r << "," << away.g << "," << away.b;
  EXPECT_GT(home.b, home.r + 60) << home.r << "," << home.g << "," << home.b;
  // The nickname, the waiting text and the player's portrait are drawn.
  const Rgba panel = screen_.At(1000, 700);
  EXPECT_GT(screen_.CountNot(panel, 560, 560, 1000, 620), 40) << "home nickname";
  EXPECT_GT(screen_.CountNot(panel, 560, 1550, 1000, 1610), 40) << "waiting text";
  EXPECT_GT(screen_.CountNot(panel, 160, 300, 420, 650), 400) << "home portrait";
  // The minimise button sits inside the opponent's panel, clear of the lobby's top bar (whose
  // dia counter is at the top right, above the panel).
  ASSERT_TRUE(overlay_->Btn_Minimum->Owner()->ActiveInHierarchy());
  const engine::Rect button = engine::ui::WorldBounds(overlay_->Btn_Minimum->Owner());
  const engine::Rect box = engine::ui::WorldBounds(overlay_->awayHolder->Find("Panel"));
  EXPECT_GE(button.x, box.x);
  EXPECT_LE(button.x + button.w, box.x + box.w);
  EXPECT_GE(button.y, box.y);
  EXPECT_LE(button.y + button.h, box.y + box.h) << "above the panel, over the top bar";
}

TEST_F(OverlayScreenTest, VersusAndLoadingBar) {
  overlay_->ShowMatchingUI();
  Seconds(1.5);
  overlay_->MatchingSuccess(true);
  Seconds(1.4);
  screen_.Render();
  screen_.Save("matching_versus");
  const Rgba emblem = screen_.At(540, 960);
  EXPECT_GT(emblem.r, 150) << "the gold emblem at the centre";
  EXPECT_GT(emblem.g, 100);
  Seconds(2.0);
  LobbyMatchingPresenter::SetLoadingState(InGameLoading::LoadCommon);
  Step(2);
  screen_.Render();
  screen_.Save("matching_loading");
  EXPECT_EQ(overlay_->loadingBarView->Title->GetText(), "62 %");
}

}  // namespace
