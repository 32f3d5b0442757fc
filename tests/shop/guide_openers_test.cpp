// The lobby's speech-bubble hints, opened by touching their buttons on the real lobby: the box
// popup's help and the core reward's info button. Frames are kept under
// $SKYLATCH_BUILD_DIR/screenshots/.
#include <gtest/gtest.h>

#include "client/data/const.h"
#include "client/data/small_meta_data.h"
#include "client/data/str_meta.h"
#include "client/shop/lobby_reward_presenter.h"
#include "client/shop/lobby_shop_presenter.h"
#include "client/shop/popup_sub_buy_box.h"
#include "client/tutorial/guide/lobby_guide_popups.h"
#include "platform/engine/input/pointer_input.h"
#include "platform/engine/templates/resources.h"
#include "tests/lobby/lobby_screen_fixture.h"

namespace lobby_test {
namespace {

using engine::input::PointerEvent;

// Drives the real lobby through the shared pointer input. That input outlives a single test, so
// SetUp resets it and no press carries over from the test before.
class GuideOpenersTest : public LobbyScreenTest {
 protected:
  void SetUp() override {
    LobbyScreenTest::SetUp();
    engine::input::PointerInput::Get().Reset();
  }
  // Corners 0 and 2 are diagonally opposite, so their midpoint is the centre in world coordinates.
  static engine::Vec2 Centre(const engine::GameObject* o) {
    engine::Vec3 c[4];
    o->GetTransform().WorldCorners(c);
    return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
  }
  // A press and release at the object's centre, as a finger gives it.
  void Tap(const engine::GameObject* o) {
    ASSERT_NE(o, nullptr);
    auto& in = engine::input::PointerInput::Get();
    const engine::Vec2 at = Centre(o);
    // Down and up share one position and lie 0.05 s apart, so they read as a tap and not a drag.
    // The clock then moves on by 0.2 s, which keeps the timestamps of later taps increasing, and
    // three frames let the screen react.
    in.Dispatch({PointerEvent::Down, 0, at, t_});
    in.Dispatch({PointerEvent::Up, 0, at, t_ + 0.05});
    t_ += 0.2;
    Step(3);
  }
  // Looks the hint up afresh on each call, so a null result is how the tests see that it is
  // closed.
  PopupSubGuide* Guide() const { return Sub<PopupSubGuide>(PopupStyle::SubLobbyGuide); }
  // The bubble's corners on the reference screen: [0] bottom left, [2] top right.
  static void Bubble(PopupSubGuide* guide, engine::Vec3 out[4]) { guide->GuideView->window->GetTransform().WorldCorners(out); }
  double t_ = 10;
};

TEST_P(GuideOpenersTest, BoxHelpShowsTheLegendaryChanceAboveTheButton) {
  PopupLobby* lobby = Lobby();
  ASSERT_NE(lobby, nullptr);
  lobby->SetState(LobbyMenuState::Shop);
  // The goods are enrolled and a few frames run before the slot is looked up by name and touched.
  lobby->ShopPage->EnrollGoods(Const::UtcNow());
  Step(5);
  Tap(lobby->ShopPage->Content->FindDeep("Section1")->Find("Slot1"));
  Step(20);
  auto* box = Sub<PopupSubBuyBox>(PopupStyle::SubLobbyBuyBox);
  ASSERT_NE(box, nullptr);
  Tap(box->Btn_Help.Get());
  PopupSubGuide* guide = Guide();
  ASSERT_NE(guide, nullptr) << "the help opens the hint";
  const RandomBoxData* row = FacadeManager::Meta->RandomBox->GetData("ShopBoxShiny");
  ASSERT_NE(row, nullptr);
  // The bubble is compared with HelpText for this row, and the next line pins HelpText itself to a
  // literal. Without that second check, a mistake in HelpText would appear on both sides and go
  // unnoticed.
  EXPECT_EQ(guide->GuideView->TxT_Guide->GetText(), PopupSubBuyBox::HelpText(*row));
  EXPECT_EQ(PopupSubBuyBox::HelpText(*row), StrMeta::Get("LEGENDARY") + ", 5 %");
  EXPECT_EQ(guide->GuideView->TxT_Guide->GetAlignment(), engine::ui::TextAlignment::UpperLeft);
  engine::Vec3 bubble[4], button[4];
  Bubble(guide, bubble);
  box->Btn_Help->GetTransform().WorldCorners(button);
  // Measured from the button's centre to the bubble's lower edge: at least 35 units, less one for
  // rounding.
  EXPECT_GE(bubble[0].y, Centre(box->Btn_Help.Get()).y + 35 - 1) << "the bubble stands above the button";
  EXPECT_GE(bubble[0].x, 0.f);
  EXPECT_LE(bubble[2].x, 1080.f) << "the button is near the right edge; the bubble stays on the screen";
  screen_.Render();
  screen_.Save("guide_box_help_" + Lang());
  // A touch anywhere closes the hint and leaves the box popup open.
  Tap(guide->GuideView->BackGround->Owner());
  // Asks for the popup again and does not touch guide, since the object behind that pointer has
  // been closed.
  EXPECT_EQ(Guide(), nullptr);
  EXPECT_NE(Sub<PopupSubBuyBox>(PopupStyle::SubLobbyBuyBox), nullptr);
}

TEST_P(GuideOpenersTest, CoreRewardInfoShowsTheTimeToTheDailyReset) {
  PopupLobby* lobby = Lobby();
  ASSERT_NE(lobby, nullptr);
  LobbyRewardPresenter* rewards = lobby->HomeRewards.Get();
  ASSERT_NE(rewards, nullptr);
  ASSERT_NE(rewards->Btn_CoreToolTip.Get(), nullptr);
  // The countdown needs a server time to start from. The 70 frames that follow are more than the
  // 60 of one second, so the text is read after it has ticked.
  rewards->CalcServerTime(Const::UtcNow());
  Step(70);  // a countdown tick
  Tap(rewards->Btn_CoreToolTip.Get());
  PopupSubGuide* guide = Guide();
  ASSERT_NE(guide, nullptr);
  const std::string text = guide->GuideView->TxT_Guide->GetText();
  // TooltipText follows the running countdown, so both texts must fall within the same second. The
  // three frames that Tap runs are too few to reach the next tick.
  EXPECT_EQ(text, rewards->TooltipText());
  // Only the heading is fixed here; the time after it depends on when the test runs. The exact
  // format is checked in CoreTooltipTextTest.
  EXPECT_EQ(text.rfind(StrMeta::Get("LOBBY_CORE_REWARD_RESET") + "\n\n", 0), 0u) << text;
  EXPECT_EQ(guide->GuideView->TxT_Guide->GetAlignment(), engine::ui::TextAlignment::UpperCenter);
  engine::Vec3 bubble[4];
  Bubble(guide, bubble);
  EXPECT_GE(bubble[0].x, 0.f);
  EXPECT_LE(bubble[2].x, 1080.f);
  EXPECT_LE(bubble[2].y, 1920.f);
  screen_.Render();
  screen_.Save("guide_core_reward_" + Lang());
}

// A plain test without the lobby fixture, so it loads the strings and picks the language itself,
// before head is built. 3600 + 61 seconds carry into all three fields as 01:01:01, and 86399 is
// the last second of a day.
TEST(CoreTooltipTextTest, HoursMinutesAndSecondsOnTwoDigits) {
  StrMeta::Init();
  StrMeta::SetLang(Const::LANG_ENGLISH);
  const std::string head = StrMeta::Get("LOBBY_CORE_REWARD_RESET") + "\n\n";
  EXPECT_EQ(LobbyRewardPresenter::CoreTooltipText(0), head + "00:00:00");
  EXPECT_EQ(LobbyRewardPresenter::CoreTooltipText(59), head + "00:00:59");
  EXPECT_EQ(LobbyRewardPresenter::CoreTooltipText(3600 + 61), head + "01:01:01");
  EXPECT_EQ(LobbyRewardPresenter::CoreTooltipText(86399), head + "23:59:59");
}

// Every sub-popup the lobby opens by style finds its screen template.
TEST_P(GuideOpenersTest, EveryLobbyPopupStyleHasItsTemplate) {
  // Relies on the sub-popup styles being consecutive enum values between these two. A style added
  // between them is checked automatically and needs a template named after it.
  for (int s = static_cast<int>(PopupStyle::SubIntroMessage); s <= static_cast<int>(PopupStyle::SubLobbyBuyBox); ++s) {
    if (s == static_cast<int>(PopupStyle::SubLobbyReward)) continue;  // a style nothing opens
    const std::string name = PopupStyleName(static_cast<PopupStyle>(s));
    EXPECT_TRUE(engine::Resources::Exists("UI/Popup/Popup" + name)) << name;
  }
}

// Runs each parameterised test once per language id; LanguageName supplies the suffix of the
// test's name.
INSTANTIATE_TEST_SUITE_P(Languages, GuideOpenersTest, ::testing::Values(23, 10), LanguageName);

}  // namespace
}  // namespace lobby_test
