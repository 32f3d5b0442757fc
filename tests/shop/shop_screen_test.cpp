// The shop page, its confirmation window, the reward reveal and the attendance sheet drawn
// offscreen in Korean and English; the frames are kept under $SKYLATCH_BUILD_DIR/screenshots/.
#include <gtest/gtest.h>

#include "client/data/const.h"
#include "client/data/str_meta.h"
#include "client/framework/UI/pointer_trigger.h"
#include "client/shop/daily_goods_model.h"
#include "client/shop/lobby_shop_presenter.h"
#include "client/shop/popup_sub_daily_check.h"
#include "client/shop/popup_sub_lobby_reward.h"
#include "tests/lobby/lobby_screen_fixture.h"

namespace lobby_test {
namespace {

using testutil::Rgba;

class ShopScreenTest : public LobbyScreenTest {
 protected:
  LobbyShopPresenter* Shop() {
    PopupLobby* lobby = Lobby();
    if (!lobby || !lobby->ShopPage.Get()) return nullptr;
    lobby->SetState(LobbyMenuState::Shop);
    Const::SeedRandom(7);
    lobby->ShopPage->EnrollGoods(Const::UtcNow());
    Step(5);
    return lobby->ShopPage.Get();
  }
};

TEST_P(ShopScreenTest, ShopPageListsTheDayAndTheChart) {
  LobbyShopPresenter* shop = Shop();
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->txt_Title->GetText(), Kor() ? "상점" : "Shop");
  ASSERT_NE(shop->DailyGoods(), nullptr);
  ASSERT_EQ(shop->DailyGoods()->Offers().size(), 3u);
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(shop->SlotItem(0, i), nullptr) << i;
    EXPECT_EQ(shop->SlotItem(0, i)->instanceID, shop->DailyGoods()->Offers()[static_cast<size_t>(i)].instanceID);
  }
  EXPECT_EQ(shop->SlotItem(0, 0)->price, 0) << "the first offer is free";
  EXPECT_EQ(shop->Txt_DailyGoodsTimer->GetText().size(), 8u) << shop->Txt_DailyGoodsTimer->GetText();
  // The chart's boxes, then dia and gold, in chart order.
  ASSERT_NE(shop->SlotItem(1, 0), nullptr);
  EXPECT_EQ(shop->SlotItem(1, 0)->num, 50000021);
  EXPECT_EQ(shop->SlotItem(3, 2)->num, 50000003);
  EXPECT_EQ(shop->SlotItem(2, 2), nullptr) << "two dia items, the third slot stays empty";
  // A second server time builds the page again without doubling it.
  shop->EnrollGoods(Const::UtcNow());
  EXPECT_EQ(shop->Items().size(), 3u + 10u);
  screen_.Render();
  screen_.Save("shop_page_" + Lang());
  // The free offer's price pill reads FREE; the slots are lit panels on the backdrop.
  const Rgba backdrop = screen_.At(540, 1905);
  EXPECT_GT(screen_.CountNot(backdrop, 60, 1100, 1020, 1480, 4), 4000) << "the day's offers";
  EXPECT_GT(screen_.CountNot(backdrop, 60, 300, 1020, 700, 4), 4000) << "the first row of boxes";
  shop->SetScrollPos(2);
  Step(2);
  screen_.Render();
  screen_.Save("shop_page_bottom_" + Lang());
}

TEST_P(ShopScreenTest, TouchingAnItemAsksBeforeBuying) {
  LobbyShopPresenter* shop = Shop();
  ASSERT_NE(shop, nullptr);
  const int32_t gold = DataFacade::Account().user().Inventory.Gold;
  PointerTrigger::On(shop->Content->FindDeep("Section1")->Find("Slot1"))->Click().Emit();
  Step(2);
  ASSERT_TRUE(shop->BuyViewShown());
  EXPECT_EQ(shop->txt_BuyName->GetText(), StrMeta::Get("50000022"));
  EXPECT_EQ(shop->txt_BuyPrice->GetText(), "<sprite=0>100");
  EXPECT_EQ(shop->txt_Buy->GetText(), Kor() ? "구매" : "Buy");
  screen_.Render();
  screen_.Save("shop_buy_" + Lang());
  EXPECT_GT(screen_.At(740, 580).b, 150) << "the blue buy button";
  PointerTrigger::On(shop->Background.Get())->Click().Emit();
  EXPECT_FALSE(shop->BuyViewShown());
  EXPECT_EQ(DataFacade::Account().user().Inventory.Gold, gold) << "closing buys nothing";
}

TEST_P(ShopScreenTest, RewardRevealFliesEachRewardInAndScrollsBack) {
  std::vector<RewardElementDB> rewards = {{1, RewardType::FreeDia, 10, {}}, {1, RewardType::Coin, 150, {}}};
  const auto& cards = DataFacade::Account().user().Cards;
  for (size_t i = 0; i < 6 && i < cards.size(); ++i) rewards.push_back({cards[i].CardId, RewardType::Card, 1 + static_cast<int64_t>(i), {}});
  FacadeManager::Flow->ChangeSubPopup(PopupStyle::SubLobbyCardReward, {std::any{}, std::any{rewards}, std::any{std::string("shop_box_2")}});
  Step(20);
  auto* reveal = Sub<PopupSubLobbyReward>(PopupStyle::SubLobbyCardReward);
  ASSERT_NE(reveal, nullptr);
  EXPECT_EQ(reveal->ShownViews(), 8);
  EXPECT_FALSE(reveal->btn_Close->ActiveSelf());
  screen_.Render();
  screen_.Save("shop_reveal_box_" + Lang());
  PointerTrigger::On(reveal->btn_Open.Get())->Click().Emit();
  // 1.5 s of burst and 0.2 s before the first card.
  Step(60 + 30 + 12 + 14);
  EXPECT_EQ(reveal->Landed(), 1) << "the dia lands first";
  for (int i = 0; i < 200 && reveal->Landed() < 7; ++i) Step(1);
  EXPECT_EQ(reveal->Landed(), 7);
  Step(30);
  EXPECT_GT(reveal->ContentOffset(), 0.f) << "the seventh card scrolled the grid up";
  for (int i = 0; i < 200 && !reveal->Finished(); ++i) Step(1);
  ASSERT_TRUE(reveal->Finished());
  EXPECT_EQ(reveal->Landed(), 8);
  EXPECT_FLOAT_EQ(reveal->ContentOffset(), 0.f);
  EXPECT_TRUE(reveal->btn_Close->ActiveSelf());
  screen_.Render();
  screen_.Save("shop_reveal_cards_" + Lang());
  EXPECT_EQ(PopupSubLobbyReward::AmountText(rewards[0], false), "10 " + StrMeta::Get("DIA"));
  EXPECT_EQ(PopupSubLobbyReward::AmountText(rewards[2], true), "x1<sprite=17>");
}

TEST_P(ShopScreenTest, AttendanceSheetHighlightsTheDueDay) {
  DailyCheck& check = DataFacade::Account().user().DailyCheck;
  check.Reset(1);
  FacadeManager::Flow->ChangeSubPopup(PopupStyle::SubLobbyDailyCheck, {});
  Step(20);
  auto* sheet = Sub<PopupSubDailyCheck>(PopupStyle::SubLobbyDailyCheck);
  ASSERT_NE(sheet, nullptr);
  ASSERT_NE(sheet->Model(), nullptr);
  EXPECT_EQ(sheet->Model()->ReceiveDay(), 0);
  EXPECT_TRUE(sheet->Slot(0)->Find("img_blink")->ActiveSelf());
  EXPECT_FALSE(sheet->Slot(1)->Find("img_blink")->ActiveSelf());
  EXPECT_EQ(sheet->txt_Title->GetText(), StrMeta::Get("DAILY_CHECK_TITLE_SEASON_1"));
  screen_.Render();
  screen_.Save("shop_attendance_" + Lang());
  // Day 5's red box, beside day 4's navy one.
  const Rgba day5 = screen_.At(540 - 348 - 95, 960 - 40 + 480 - 250 + 40);
  EXPECT_GT(day5.r, day5.b) << day5.r << "," << day5.g << "," << day5.b;
}

INSTANTIATE_TEST_SUITE_P(Languages, ShopScreenTest, ::testing::Values(23, 10), LanguageName);

}  // namespace
}  // namespace lobby_test
