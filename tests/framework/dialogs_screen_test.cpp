// The message dialog and the toast drawn offscreen in Korean and English, checked at known
// pixels; the frames are kept under $SKYLATCH_BUILD_DIR/screenshots/.
#include <gtest/gtest.h>

#include "client/framework/UI/message_manager.h"
#include "client/framework/UI/popup_manager.h"
#include "tests/framework/framework_fixture.h"
#include "tests/platform/engine/render/screen_util.h"

namespace {

using testutil::Near;
using testutil::Rgba;

class DialogScreenTest : public fw_test::FrameworkTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    StartAt("SceneIntro");
    StrMeta::SetLang(GetParam());
  }
  std::string Lang() const { return GetParam() == 23 ? "kor" : "eng"; }
  testutil::Screen screen_;
};

TEST_P(DialogScreenTest, MessageDialog) {
  const bool kor = GetParam() == 23;
  MessageManager::ShowMsg(kor ? "서버 점검 중입니다.\n잠시 후 다시 시도해 주세요." : "The server is under maintenance.\nPlease try again later.",
                          "CONFIRM", StrMeta::Get("CANCEL"));
  Step(12);
  screen_.Render();
  screen_.Save("framework_message_" + Lang());

  // Board (920 x 600 centred 40 above the middle): the panel's dark navy near its top edge.
  const Rgba panel = screen_.At(160, 1270);
  EXPECT_TRUE(Near(panel, {16, 24, 54, 255}, 16)) << panel.r << "," << panel.g << "," << panel.b;
  // Left (red) and right (blue) buttons, away from their labels.
  const Rgba red = screen_.At(170, 810), blue = screen_.At(910, 810);
  EXPECT_GT(red.r, 150);
  EXPECT_LT(red.b, 120);
  EXPECT_GT(blue.b, 150);
  EXPECT_LT(blue.r, 120);
  // The dim layer darkens the page behind.
  const Rgba dim = screen_.At(540, 200);
  EXPECT_LT(dim.r + dim.g + dim.b, 90);
  // Text drawn: the message and both labels.
  EXPECT_GT(screen_.CountNot(panel, 140, 1000, 940, 1160), 200);
  EXPECT_GT(screen_.CountNot(red, 230, 790, 430, 830), 20);
  EXPECT_GT(screen_.CountNot(blue, 650, 790, 850, 830), 20);
}

TEST_P(DialogScreenTest, Toast) {
  MessageManager::ShowNotice(GetParam() == 23 ? "덱이 저장되었습니다." : "Your deck was saved.");
  Step(3);
  screen_.Render();
  screen_.Save("framework_toast_" + Lang());
  // The bar (960 x 150, 560 above the middle): navy fill inside its light-blue rim.
  const Rgba fill = screen_.At(100, 1520);
  EXPECT_TRUE(Near(fill, {14, 22, 48, 255}, 14)) << fill.r << "," << fill.g << "," << fill.b;
  EXPECT_GT(screen_.CountNot(fill, 200, 1490, 880, 1550), 100) << "the notice text";
  // Outside the bar the page shows undimmed: the backdrop's deep navy.
  const Rgba page = screen_.At(540, 1200);
  EXPECT_TRUE(Near(page, {20, 32, 64, 255}, 20)) << page.r << "," << page.g << "," << page.b;
  // 2.1 s later it is gone.
  Step(140);
  screen_.Render();
  EXPECT_FALSE(Near(screen_.At(100, 1520), fill, 3) && screen_.CountNot(fill, 200, 1490, 880, 1550) > 100);
}

INSTANTIATE_TEST_SUITE_P(Languages, DialogScreenTest, ::testing::Values(23, 10),
                         [](const auto& p) { return p.param == 23 ? std::string("Korean") : std::string("English"); });

}  // namespace
