// A box bought on the shop page, touched through the pointer dispatch, is opened by the lobby:
// paid and given in one write, the top bar's counters follow, and the reveal opens with what it
// gave. The box popup (a dia box) and the confirmation window (a gold reward box) both lead
// there; a refused write reveals nothing and charges nothing.
#include <gtest/gtest.h>

#include "client/lobby/lobby_top_presenter.h"
#include "client/lobby/card_tile_texts.h"
#include "client/shop/lobby_shop_presenter.h"
#include "client/shop/popup_sub_buy_box.h"
#include "client/shop/popup_sub_lobby_reward.h"
#include "tests/lobby/lobby_fixture.h"
#include "tests/lobby/lobby_pointer_fixture.h"

namespace lobby_test {
namespace {

class LobbyRandomBoxTest : public WithRefusingBackend<LobbyPointerTest> {
 protected:
  LobbyShopPresenter& Shop() { return *Lobby()->ShopPage.Get(); }
  // The shop page with its goods, the slot `slot` of `section` brought into view and tapped.
  void TapGood(int section, int slot) {
    Lobby()->SetState(LobbyMenuState::Shop);
    Shop().EnrollGoods(Const::UtcNow());
    Step(5);
    engine::GameObject* good = Shop().Content->FindDeep("Section" + std::to_string(section))->Find("Slot" + std::to_string(slot));
    ASSERT_NE(good, nullptr);
    const float y = good->GetTransform().WorldPosition().y;
    ASSERT_TRUE(y > 200.f && y < 1700.f) << "the box row is in view at the page's top: " << y;
    Tap(good);
    Step(20);
  }
  std::string TopText(LobbyTopView::TopInfoType type) const { return Lobby()->Top->View->Info(type)->ValueText->GetText(); }
  PopupSubLobbyReward* Reveal() const { return Sub<PopupSubLobbyReward>(PopupStyle::SubLobbyCardReward); }
};

TEST_P(LobbyRandomBoxTest, ADiaBoxFromItsPopupIsPaidGivenAndRevealed) {
  AccountData& account = DataFacade::Account();
  const int32_t dia = account.user().Inventory.GetDiamond(), gold = account.user().Inventory.Gold;
  TapGood(1, 1);
  auto* box = Sub<PopupSubBuyBox>(PopupStyle::SubLobbyBuyBox);
  ASSERT_NE(box, nullptr) << "a box opens its own popup";
  ASSERT_EQ(box->txt_boxPrice->GetText(), "<sprite=0>100");
  const int writes = backend_.userWrites;
  Tap(box->Btn_BoxBuy.Get());
  Step(5);
  EXPECT_EQ(Sub<PopupSubBuyBox>(PopupStyle::SubLobbyBuyBox), nullptr);
  ASSERT_NE(Reveal(), nullptr) << "the lobby reveals the box";
  EXPECT_EQ(backend_.userWrites, writes + 1) << "paid and given in one write";
  // The shipped shiny box gives no dia and 300 to 500 gold.
  EXPECT_EQ(account.user().Inventory.GetDiamond(), dia - 100);
  EXPECT_EQ(TopText(LobbyTopView::TopInfoType::DIA), ThousandsText(dia - 100));
  EXPECT_GE(account.user().Inventory.Gold, gold + 300);
  EXPECT_EQ(TopText(LobbyTopView::TopInfoType::GOLD), ThousandsText(account.user().Inventory.Gold));
  // The reveal plays from a touch on the box and lands every reward.
  Tap(Reveal()->btn_Open.Get());
  for (int i = 0; i < 1200 && !Reveal()->Finished(); ++i) Step(1);
  EXPECT_TRUE(Reveal()->Finished());
  EXPECT_GT(Reveal()->Landed(), 0);
}

TEST_P(LobbyRandomBoxTest, AGoldRewardBoxFromTheConfirmationIsRevealedAndARefusedWriteChargesNothing) {
  AccountData& account = DataFacade::Account();
  // Refused first: nothing paid, nothing revealed, the server's message.
  backend_.refuseUser = true;
  const int32_t gold = account.user().Inventory.Gold;
  TapGood(1, 4);
  ASSERT_TRUE(Shop().BuyViewShown());
  Tap(Shop().Btn_Buy.Get());
  Step(5);
  EXPECT_EQ(Reveal(), nullptr);
  EXPECT_EQ(account.user().Inventory.Gold, gold);
  EXPECT_EQ(TopText(LobbyTopView::TopInfoType::GOLD), ThousandsText(gold));
  EXPECT_EQ(MessageText(), StrMeta::Get("MSG_SERVER_ERR_NOT_CONNECTED"));
  PressMessage(false);  // its one button
  // Accepted: the reveal, and the gold counter shows the price gone (the box gives no gold).
  backend_.refuseUser = false;
  TapGood(1, 4);
  ASSERT_TRUE(Shop().BuyViewShown());
  Tap(Shop().Btn_Buy.Get());
  Step(5);
  ASSERT_NE(Reveal(), nullptr);
  EXPECT_EQ(account.user().Inventory.Gold, gold - 3000);
  EXPECT_EQ(TopText(LobbyTopView::TopInfoType::GOLD), ThousandsText(gold - 3000));
}

INSTANTIATE_TEST_SUITE_P(Languages, LobbyRandomBoxTest, ::testing::Values(23, 10), LanguageName);

}  // namespace
}  // namespace lobby_test
