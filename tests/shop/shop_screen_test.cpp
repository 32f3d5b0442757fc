// The shop page, its confirmation window, the reward reveal and the attendance sheet drawn
// offscreen in Korean and English; the frames are kept under $SKYLATCH_BUILD_DIR/screenshots/.
#include <gtest/gtest.h>

#include "client/data/const.h"
#include "client/data/str_meta.h"
#include "client/framework/UI/message_popup.h"
#include "client/framework/UI/pointer_trigger.h"
#include "client/shop/daily_goods_model.h"
#include "client/lobby/lobby_home_presenter.h"
#include "client/shop/home_reward_slot_view.h"
#include "client/shop/victory_slot_rules.h"
#include "platform/engine/transform.h"
#include "client/shop/popup_sub_buy_box.h"
#include "client/shop/popup_sub_buy_character.h"
#include "client/data/character_meta_data.h"
#include "client/shop/lobby_shop_presenter.h"
#include "client/shop/popup_sub_daily_check.h"
#include "client/shop/popup_sub_lobby_reward.h"
#include "client/shop/popup_sub_notice.h"
#include "client/shop/popup_sub_option.h"
#include "client/shop/popup_sub_profile.h"
#include "client/shop/popup_sub_ranking.h"
#include "client/data/card_meta_data.h"
#include "client/data/pref.h"
#include "client/net/backend/network_be_manager.h"
#include "platform/engine/ui/rich_text.h"
#include "tests/lobby/lobby_screen_fixture.h"

namespace lobby_test {
namespace {

using testutil::Rgba;

// Drives the shop page and the lobby's popups with simulated taps and stepped frames, then checks
// the texts, the active objects, the account data and some rendered pixels. A test opens its page
// or popup through the lobby or FacadeManager::Flow, calls Step so that loading and animation can
// run, and looks the popup up with Sub, which gives null when it is not up. The account, the
// preferences and the login type are reached through shared static objects, so values are captured
// before an action and compared after it. Purchases here end without being written, which makes an
// unchanged balance the expected result.
class ShopScreenTest : public LobbyScreenTest {
 protected:
  // Written and read only by VictorySlotsShowEachState, which keeps a slot's diaDownCutTime here
  // so that the expected price is computed from the same value the slot holds.
  float slot_test_cut_ = 0;
  // Opens the shop ready for use, or returns null when the lobby or its page is missing, so
  // callers assert on the result first. The random source is seeded before EnrollGoods, so draws
  // made from it while the goods are enrolled repeat from run to run. The five steps let the page
  // settle before a test reads it.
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

// Checks what EnrollGoods puts on the page, then that a repeat call replaces it, and last that the
// page scrolls. SlotItem takes the section first and the slot second: section 0 holds the day's
// offers and section 1 the boxes.
TEST_P(ShopScreenTest, ShopPageListsTheDayAndTheChart) {
  LobbyShopPresenter* shop = Shop();
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->txt_Title->GetText(), Kor() ? "상점" : "Shop");
  ASSERT_NE(shop->DailyGoods(), nullptr);
  ASSERT_EQ(shop->DailyGoods()->Offers().size(), 3u);
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(shop->SlotItem(0, i), nullptr) << i;
    // The slots must keep the order of the model's offers, because a tap on a slot is resolved to
    // the offer shown there.
    EXPECT_EQ(shop->SlotItem(0, i)->instanceID, shop->DailyGoods()->Offers()[static_cast<size_t>(i)].instanceID);
  }
  EXPECT_EQ(shop->SlotItem(0, 0)->price, 0) << "the first offer is free";
  // Only the length is checked, since the reading depends on when the test runs; eight characters
  // fit a form such as 00:01:35.
  EXPECT_EQ(shop->Txt_DailyGoodsTimer->GetText().size(), 8u) << shop->Txt_DailyGoodsTimer->GetText();
  // The chart's boxes, then dia and gold, in chart order.
  ASSERT_NE(shop->SlotItem(1, 0), nullptr);
  EXPECT_EQ(shop->SlotItem(1, 0)->num, 50000021);
  EXPECT_EQ(shop->SlotItem(3, 2)->num, 50000003);
  EXPECT_EQ(shop->SlotItem(2, 2), nullptr) << "two dia items, the third slot stays empty";
  // A second server time builds the page again without doubling it.
  shop->EnrollGoods(Const::UtcNow());
  // The 3 offers of the day plus 10 chart items make 13. A page that appended on the second call
  // instead of rebuilding would hold more.
  EXPECT_EQ(shop->Items().size(), 3u + 10u);
  screen_.Render();
  screen_.Save("shop_page_" + Lang());
  // The free offer's price pill reads FREE; the slots are lit panels on the backdrop.
  const Rgba backdrop = screen_.At(540, 1905);
  // Pixels unlike the backdrop are counted instead of compared with a stored image, so the check
  // holds in both languages although their texts differ.
  EXPECT_GT(screen_.CountNot(backdrop, 60, 1100, 1020, 1480, 4), 4000) << "the day's offers";
  EXPECT_GT(screen_.CountNot(backdrop, 60, 300, 1020, 700, 4), 4000) << "the first row of boxes";
  // The second argument asks for an animated scroll. At 60 steps a second, 0.125 s is 7.5 steps:
  // after 4 the view is still on its way, and after 12 it has arrived.
  shop->SetScrollPos(2, true);
  Step(4);
  const float midway = shop->ShopScrollView->VerticalNormalizedPosition();
  EXPECT_GT(midway, 0.f) << "an animated scroll takes 0.125 s";
  EXPECT_LT(midway, 1.f);
  Step(8);
  // The normalized position is 1 at the top and 0 at the bottom, so exactly 0 means that the
  // scroll reached the end and did not stop short.
  EXPECT_FLOAT_EQ(shop->ShopScrollView->VerticalNormalizedPosition(), 0.f);
  screen_.Render();
  screen_.Save("shop_page_bottom_" + Lang());
}

// Follows a tap up to the question and then backs out. The gold is read before the tap, so the
// last check proves that neither opening nor closing the window spends it.
TEST_P(ShopScreenTest, TouchingAnItemAsksBeforeBuying) {
  LobbyShopPresenter* shop = Shop();
  ASSERT_NE(shop, nullptr);
  const int32_t gold = DataFacade::Account().user().Inventory.Gold;
  // The gold reward box (a reward box for gold) asks in the confirmation window.
  ASSERT_EQ(shop->SlotItem(1, 4)->num, 50000041);
  // The tap goes to the slot's own trigger, found by object name under the section, so the page's
  // wiring is tested along with the window. Renaming Section1 or Slot4 breaks this lookup.
  PointerTrigger::On(shop->Content->FindDeep("Section1")->Find("Slot4"))->Click().Emit();
  Step(2);
  ASSERT_TRUE(shop->BuyViewShown());
  EXPECT_EQ(shop->txt_BuyName->GetText(), StrMeta::Get("50000041"));
  // The price text is a currency sprite followed by the amount with a thousands separator, so 3000
  // reads 3,000.
  EXPECT_EQ(shop->txt_BuyPrice->GetText(), "<sprite=7>3,000");
  EXPECT_EQ(shop->txt_Buy->GetText(), Kor() ? "구매" : "Buy");
  screen_.Render();
  screen_.Save("shop_buy_" + Lang());
  EXPECT_GT(screen_.At(740, 580).b, 150) << "the blue buy button";
  // A tap on the background counts as a refusal and closes the window at once, with no step in
  // between.
  PointerTrigger::On(shop->Background.Get())->Click().Emit();
  EXPECT_FALSE(shop->BuyViewShown());
  EXPECT_EQ(DataFacade::Account().user().Inventory.Gold, gold) << "closing buys nothing";
}

// Buys the free offer of slot 0. Its price is 0, so an unchanged balance alone would prove little;
// the bought flag and the sold mark are checked as well.
TEST_P(ShopScreenTest, RefusedPurchaseShowsTheServerMessageAndChangesNothing) {
  LobbyShopPresenter* shop = Shop();
  ASSERT_NE(shop, nullptr);
  const int32_t gold = DataFacade::Account().user().Inventory.Gold;
  const int32_t dia = DataFacade::Account().user().Inventory.GetDiamond();
  PointerTrigger::On(shop->Content->FindDeep("Section0")->Find("Slot0"))->Click().Emit();
  ASSERT_TRUE(shop->BuyViewShown());
  PointerTrigger::On(shop->Btn_Buy.Get())->Click().Emit();
  // The purchase is answered over some frames; the steps give the reply time to close the window
  // and raise the message.
  Step(20);
  EXPECT_FALSE(shop->BuyViewShown());
  // This fixture's backend writes nothing: the offer stays on sale and nothing was given.
  EXPECT_EQ(DataFacade::Account().user().Inventory.Gold, gold);
  EXPECT_EQ(DataFacade::Account().user().Inventory.GetDiamond(), dia);
  // The model and the view are checked apart: the offer must not count as bought, and its slot
  // must not carry the sold mark.
  EXPECT_FALSE(shop->DailyGoods()->IsBoughtDailyGoods(shop->SlotItem(0, 0)->instanceID));
  EXPECT_FALSE(shop->Content->FindDeep("Section0")->Find("Slot0/obj_Sold")->ActiveSelf());
  EXPECT_NE(Sub<PopupBase>(PopupStyle::SubLobbyMessage), nullptr) << "the server message, not a success toast";
}

// Unlike the gold reward box in slot 4, the box in slot 1 skips the page's confirmation window and
// opens a popup of its own, which shows the price, the count and the contents.
TEST_P(ShopScreenTest, BoxPopupShowsTheBoxAndAFailedWriteChargesNothing) {
  LobbyShopPresenter* shop = Shop();
  ASSERT_NE(shop, nullptr);
  const int32_t dia = DataFacade::Account().user().Inventory.GetDiamond();
  PointerTrigger::On(shop->Content->FindDeep("Section1")->Find("Slot1"))->Click().Emit();
  Step(20);
  EXPECT_FALSE(shop->BuyViewShown()) << "a box opens its own popup";
  auto* box = Sub<PopupSubBuyBox>(PopupStyle::SubLobbyBuyBox);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->txt_boxName->GetText(), StrMeta::Get("50000022"));
  EXPECT_EQ(box->txt_boxPrice->GetText(), "<sprite=0>100");
  EXPECT_EQ(box->txt_giveCount->GetText(), "x10");
  // The contents line pairs sprites with counts, here 3 and 1, and shows question marks in place
  // of the third count.
  EXPECT_EQ(box->txt_Include->GetText(), "<sprite=13>3 <sprite=11>1 <sprite=10> ??");
  screen_.Render();
  screen_.Save("shop_box_" + Lang());
  // This fixture's backend writes nothing: the box closes with the server message, unpaid.
  PointerTrigger::On(box->Btn_BoxBuy.Get())->Click().Emit();
  Step(20);
  EXPECT_EQ(DataFacade::Account().user().Inventory.GetDiamond(), dia);
  // Sub returning null means that the popup has closed itself; the test never closes it.
  EXPECT_EQ(Sub<PopupSubBuyBox>(PopupStyle::SubLobbyBuyBox), nullptr);
  EXPECT_EQ(Sub<PopupSubLobbyReward>(PopupStyle::SubLobbyCardReward), nullptr) << "nothing to reveal";
}

// Runs the reveal from the closed box to the finished grid. The eight rewards matter: the seventh
// makes the grid scroll, and the end must bring it back to the top.
TEST_P(ShopScreenTest, RewardRevealFliesEachRewardInAndScrollsBack) {
  std::vector<RewardElementDB> rewards = {{1, RewardType::FreeDia, 10, {}}, {1, RewardType::Coin, 150, {}}};
  auto& cards = DataFacade::Account().user().Cards;
  // Has to be set before the reveal opens. This card is the first one pushed below, after the two
  // currencies, so it becomes Reward2, whose UpIcon is checked at the end.
  cards[0].Level.Exp = 1000000;  // enough for its next level
  // The card counts run from 1 to 6, so rewards[2] is a single copy and gives the text x1 further
  // down. With the dia and the coins this makes 8 rewards, which needs at least six cards in the
  // account.
  for (size_t i = 0; i < 6 && i < cards.size(); ++i) rewards.push_back({cards[i].CardId, RewardType::Card, 1 + static_cast<int64_t>(i), {}});
  FacadeManager::Flow->ChangeSubPopup(PopupSubLobbyReward::Args{rewards, "shop_box_2"});
  Step(20);
  auto* reveal = Sub<PopupSubLobbyReward>(PopupStyle::SubLobbyCardReward);
  ASSERT_NE(reveal, nullptr);
  EXPECT_EQ(reveal->ShownViews(), 8);
  // The close button stays hidden until the last reward has landed, so the player cannot leave
  // halfway through the reveal.
  EXPECT_FALSE(reveal->btn_Close->ActiveSelf());
  screen_.Render();
  screen_.Save("shop_reveal_box_" + Lang());
  PointerTrigger::On(reveal->btn_Open.Get())->Click().Emit();
  // 1.5 s of burst and 0.2 s before the first card.
  Step(60 + 30 + 12 + 14);
  EXPECT_EQ(reveal->Landed(), 1) << "the dia lands first";
  // Waits for the state instead of a fixed time, with a limit of 200 steps so that a reveal that
  // stalls fails the next check and does not hang the run.
  for (int i = 0; i < 200 && reveal->Landed() < 7; ++i) Step(1);
  EXPECT_EQ(reveal->Landed(), 7);
  Step(30);
  EXPECT_GT(reveal->ContentOffset(), 0.f) << "the seventh card scrolled the grid up";
  for (int i = 0; i < 200 && !reveal->Finished(); ++i) Step(1);
  ASSERT_TRUE(reveal->Finished());
  EXPECT_EQ(reveal->Landed(), 8);
  // The offset was above 0 after the seventh landing, so a 0 here shows that the grid really
  // scrolled back.
  EXPECT_FLOAT_EQ(reveal->ContentOffset(), 0.f);
  EXPECT_TRUE(reveal->btn_Close->ActiveSelf());
  EXPECT_TRUE(reveal->Content->Find("Reward2/Card/UpIcon")->ActiveSelf()) << "the card that can level up says so";
  // Reward0 is the dia, which has no level, so the icon must stay off there even while a card in
  // the same grid shows it.
  EXPECT_FALSE(reveal->Content->Find("Reward0/Card/UpIcon")->ActiveSelf());
  screen_.Render();
  screen_.Save("shop_reveal_cards_" + Lang());
  // With false the text is the amount and the currency's name, as in 10 and the DIA string; with
  // true it is the count behind an x, followed by a sprite.
  EXPECT_EQ(PopupSubLobbyReward::AmountText(rewards[0], false), "10 " + StrMeta::Get("DIA"));
  EXPECT_EQ(PopupSubLobbyReward::AmountText(rewards[2], true), "x1<sprite=17>");
}

// The check-in state is reset before the popup opens, because the sheet is built from it. With
// nothing received the due day is index 0, so slot 0 blinks and slot 1 does not.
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
  EXPECT_EQ(sheet->txt_Title->GetText(), StrMeta::Get("DAILY_CHECK_TITLE_SEASON_2"));
  screen_.Render();
  screen_.Save("shop_attendance_" + Lang());
  // Day 5's red box, beside day 4's navy one.
  const Rgba day5 = screen_.At(540 - 348 - 95, 960 - 40 + 480 - 250 + 40);
  EXPECT_GT(day5.r, day5.b) << day5.r << "," << day5.g << "," << day5.b;
}

// Feeds the popup through its replaceable source and covers the three answers it can get: a filled
// list, an empty list and null for a failed read. The last two must look different to the player.
TEST_P(ShopScreenTest, NoticesListShowsOperatorsTextLiterally) {
  FacadeManager::Flow->ChangeSubPopup(PopupStyle::SubLobbyNotice, {});
  Step(20);
  auto* notices = Sub<PopupSubNotice>(PopupStyle::SubLobbyNotice);
  ASSERT_NE(notices, nullptr);
  std::vector<NoticeDBData> list(3);
  // The colour tags are there on purpose: a title is shown with its markup visible, so a notice
  // cannot restyle the list.
  list[0].title = Kor() ? "<color=red>점검</color> 안내" : "<color=red>Maintenance</color> notice";
  list[0].postingDate = "2024-07-05T03:00:00Z";
  list[0].content = Kor() ? "7월 5일 오전 4시부터 두 시간 동안 서버를 점검합니다." : "The servers are down for two hours from 4 am on 5 July.";
  list[0].author = "Skylatch";
  list[1].title = Kor() ? "새 캐릭터 카라 등장" : "Kara joins the city";
  list[1].postingDate = "2024-06-28T09:30:00Z";
  list[2].title = Kor() ? "출석 시즌 1 시작" : "Check-in season 1 begins";
  list[2].postingDate = "2024-06-01T00:00:00Z";
  // The source answers at once and hands over a pointer to the local list, which must therefore
  // outlive the popup's use of it. Show has to be called again afterwards, since the popup asked
  // its former source when it opened.
  notices->source = [&list](engine::Lifetime, std::function<void(const std::vector<NoticeDBData>*)> done) { done(&list); };
  notices->Show({});
  // The first showing asked the test's empty backend: its message goes first.
  FacadeManager::Flow->CloseSubPopup(PopupStyle::SubLobbyMessage);
  Step(20);
  EXPECT_EQ(notices->ShownRows(), 3) << "three notices, the other rows hidden";
  EXPECT_FALSE(notices->txt_Empty->Owner()->ActiveSelf());
  auto* title = notices->Row(0)->FindDeep("txt_Title")->GetComponent<engine::ui::Text>();
  EXPECT_EQ(title->GetText(), engine::ui::EscapeRichText(list[0].title)) << "markup from the service is shown as it is";
  // Both languages expect the same form, month and day with two digits each and no year.
  EXPECT_EQ(notices->Row(0)->FindDeep("txt_Date")->GetComponent<engine::ui::Text>()->GetText(), "07 월 05 일");
  screen_.Render();
  screen_.Save("shop_notices_" + Lang());
  // The whole row is the button, and its tap opens the detail window inside the same popup.
  PointerTrigger::On(notices->Row(0))->Click().Emit();
  Step(2);
  ASSERT_TRUE(notices->go_DetailWindow->ActiveSelf());
  EXPECT_EQ(notices->txt_content->GetText(), list[0].content);
  screen_.Render();
  screen_.Save("shop_notice_detail_" + Lang());
  PointerTrigger::On(notices->btn_DetailClose.Get())->Click().Emit();
  EXPECT_FALSE(notices->go_DetailWindow->ActiveSelf());
  // Nothing published: an empty list, which is no failure.
  const std::vector<NoticeDBData> none;
  // A valid pointer to an empty vector means that the service answered with no notices; it must
  // not be mistaken for null.
  notices->source = [&none](engine::Lifetime, std::function<void(const std::vector<NoticeDBData>*)> done) { done(&none); };
  notices->Show({});
  Step(12);
  EXPECT_EQ(notices->ShownRows(), 0);
  EXPECT_EQ(Sub<PopupBase>(PopupStyle::SubLobbyMessage), nullptr) << "an empty list is not a load failure";
  // Checks the whole hierarchy and not just the object itself, because an active text under a
  // hidden parent would still be invisible.
  ASSERT_TRUE(notices->txt_Empty->Owner()->ActiveInHierarchy()) << "the empty list says there is nothing yet";
  EXPECT_EQ(notices->txt_Empty->GetText(), Kor() ? "등록된 공지사항이 없습니다." : "There are no notices yet.");
  screen_.Render();
  screen_.Save("shop_notices_empty_" + Lang());
  // A failed read: the load-failed message in the game's language, whose button closes the popup.
  notices->source = [](engine::Lifetime, std::function<void(const std::vector<NoticeDBData>*)> done) { done(nullptr); };
  notices->Show({});
  Step(12);
  // The rows from an earlier load must not remain under the error message.
  EXPECT_EQ(notices->ShownRows(), 0);
  EXPECT_FALSE(notices->txt_Empty->Owner()->ActiveSelf()) << "a failed read is not an empty list";
  auto* message = Sub<PopupSubMessage>(PopupStyle::SubLobbyMessage);
  ASSERT_NE(message, nullptr);
  MessageView* board = message->Message->MessageView.Get();
  EXPECT_EQ(board->txt_Msg->GetText(), Kor() ? "공지사항 로드 실패" : "Could not load the notices.");
  EXPECT_EQ(board->txt_CancelBtn->GetText(), Kor() ? "닫기" : "Close");
  // Closing the message also closes the notices popup behind it, which the null lookup after the
  // steps confirms.
  message->Message->CloseMsg(false);
  Step(20);
  EXPECT_EQ(Sub<PopupSubNotice>(PopupStyle::SubLobbyNotice), nullptr);
}

// Covers the table and the player's own line, first with 30 entries and then with none. The source
// is replaced before Show, so the checked rows come from the data below.
TEST_P(ShopScreenTest, RankingShowsMedalsAndThePlayersOwnEntry) {
  FacadeManager::Flow->ChangeSubPopup(PopupStyle::SubLobbyRanking, {});
  Step(20);
  auto* ranking = Sub<PopupSubRanking>(PopupStyle::SubLobbyRanking);
  ASSERT_NE(ranking, nullptr);
  std::vector<std::string> asked;
  // More players than the list has lines: it recycles them as it scrolls.
  std::vector<RankElement> all = {{"NightOwl", "Gold", 12345, 1}, {"<b>Neo</b>", "Silver", 9800, 2},
                                  {"달빛러너", "Bronze", 7600, 3}, {"Vex", "Bronze", 5100, 4}};
  // The scores fall from 4950 for player5 to 4700 for player30, all below the 5100 of rank 4, so
  // the order of the scores agrees with the ranks.
  for (int i = 5; i <= 30; ++i) all.push_back({"player" + std::to_string(i), i % 2 ? "Silver" : "Bronze", 5000 - i * 10, i});
  // Gives the table together with the player's own entry. A title other than Total_All gets an
  // empty table and a blank entry, and the titles are recorded so that the test can tell which
  // table was requested.
  ranking->source = [&asked, &all](const std::string& title) -> std::pair<std::vector<RankElement>, RankElement> {
    asked.push_back(title);
    if (title != "Total_All") return {{}, {}};
    return {all, all[2]};
  };
  // Moves off the first tab before reopening; without this, the check for tab 0 would pass even if
  // Show kept the old tab.
  ranking->OnClickTab(2);
  ranking->Show({});
  Step(20);
  EXPECT_EQ(ranking->Tab(), 0) << "every opening starts on the all-sides table";
  EXPECT_EQ(asked.back(), "Total_All");
  ASSERT_EQ(ranking->SlotLists->Count(), 30);
  EXPECT_LT(ranking->SlotLists->ViewCount(), 30u) << "a few lines stand for the whole table";
  // Eleven line objects serve all 30 entries, so Row must be asked by entry index and the line it
  // returns may have shown another player before.
  EXPECT_EQ(ranking->SlotLists->ViewCount(), 11u);
  for (int i = 0; i < 4; ++i) {
    ASSERT_NE(ranking->Row(i), nullptr) << i;
    EXPECT_EQ(ranking->Row(i)->img_Medal->Owner()->ActiveSelf(), i < 3) << "ranks 1 to 3 have medals, rank " << i + 1;
    EXPECT_TRUE(ranking->Row(i)->img_Character->Owner()->ActiveSelf()) << "the class icon";
  }
  // A nickname is text chosen by a player, so its angle brackets are escaped and the tags appear
  // as typed instead of making the name bold.
  EXPECT_EQ(ranking->Row(1)->txt_Nickname->GetText(), "&lt;b&gt;Neo&lt;/b&gt;");
  EXPECT_EQ(ranking->Row(0)->txt_Score->GetText(), "12,345");
  // The own entry is all[2], so rank 3 and its medal must appear on the separate line too.
  EXPECT_EQ(ranking->myRankSlotView->txt_Rank->GetText(), "3");
  EXPECT_TRUE(ranking->myRankSlotView->img_Medal->Owner()->ActiveSelf());
  screen_.Render();
  screen_.Save("shop_ranking_" + Lang());
  // Scrolled to the end, the last player is on a recycled line.
  ranking->SlotLists->ScrollRect()->SetVerticalNormalizedPosition(0);
  Step(3);
  ASSERT_NE(ranking->Row(29), nullptr);
  EXPECT_EQ(ranking->Row(29)->txt_Nickname->GetText(), "player30");
  EXPECT_EQ(ranking->Row(29)->txt_Rank->GetText(), "30");
  // A recycled line has to switch its medal off again for rank 30; a line that only ever switched
  // it on could keep one from an earlier rank.
  EXPECT_FALSE(ranking->Row(29)->img_Medal->Owner()->ActiveSelf());
  screen_.Render();
  screen_.Save("shop_ranking_end_" + Lang());
  ranking->OnClickTab(1);
  Step(2);
  EXPECT_EQ(asked.back(), "Total_Demon");
  EXPECT_EQ(ranking->SlotLists->Count(), 0) << "an empty table shows an empty list";
  // With no entries Row gives null even for index 0, so callers must check it before use.
  EXPECT_EQ(ranking->Row(0), nullptr);
  // A blank own entry reads as a dash, with neither a medal nor a class icon, and not as a rank of
  // 0.
  EXPECT_EQ(ranking->myRankSlotView->txt_Rank->GetText(), "-");
  EXPECT_FALSE(ranking->myRankSlotView->img_Medal->Owner()->ActiveSelf());
  EXPECT_FALSE(ranking->myRankSlotView->img_Character->Owner()->ActiveSelf());
}

// Walks through the sound switch, the language button and the account links in one popup. Language
// and login type are static state, so the test sets both back after using them.
TEST_P(ShopScreenTest, OptionsSwitchesLanguageAndAccountLinks) {
  FacadeManager::Flow->ChangeSubPopup(PopupStyle::SubLobbyOption, {});
  Step(20);
  auto* option = Sub<PopupSubOption>(PopupStyle::SubLobbyOption);
  ASSERT_NE(option, nullptr);
  EXPECT_EQ(option->txt_language->GetText(), Kor() ? "한국어" : "English");
  screen_.Render();
  screen_.Save("shop_options_" + Lang());
  AccountData& account = DataFacade::Account();
  const bool sound = account.IsSound.Value();
  PointerTrigger::On(option->soundSwitch.Get())->Click().Emit();
  EXPECT_EQ(account.IsSound.Value(), !sound);
  // The old value is passed as the default, so a missing key would return it and fail the check:
  // the new setting must really have been stored.
  EXPECT_EQ(Pref::GetBool(Const::PREF_SOUND, sound), !sound);
  EXPECT_EQ(option->soundSwitch->Find("On")->ActiveSelf(), !sound);
  // With no stored language the first tap stores Korean, the second English.
  Pref::DeleteAll();
  ASSERT_FALSE(Pref::HasKey(Const::PREF_LANGUAGE));
  option->ChangeLanguage();
  EXPECT_EQ(StrMeta::GetLang(), Const::LANG_KOREAN);
  option->ChangeLanguage();
  EXPECT_EQ(StrMeta::GetLang(), Const::LANG_ENGLISH);
  EXPECT_EQ(Pref::GetInt(Const::PREF_LANGUAGE, 0), Const::LANG_ENGLISH);
  // The taps left the game in English; the language of this run is put back before the remaining
  // steps.
  StrMeta::SetLang(GetParam());
  // Linked with the games-services provider: its own button says so.
  NetworkBEManager::MyLoginType = LoginType::Google;
  option->ChangeCustomToFederation(FederationType::Google);
  Step(12);
  EXPECT_NE(Sub<PopupBase>(PopupStyle::SubLobbyMessage), nullptr);
  // A guest's link result marks the social button linked.
  NetworkBEManager::MyLoginType = LoginType::Guest;
  // Calls the result handler directly, as if the link had succeeded, so no provider is needed.
  // Success changes the login type, lights the button's mark and ends the progress state.
  option->CustomToFederationResult(FederationType::Facebook, true, "");
  EXPECT_EQ(NetworkBEManager::MyLoginType, LoginType::Facebook);
  EXPECT_TRUE(option->facebookConnection->Find("goActive")->ActiveSelf());
  EXPECT_FALSE(option->InProgress());
  NetworkBEManager::MyLoginType = LoginType::None;
}

// Fills the account before the popup opens, since the numbers are read from there, and then tries
// to claim a reward that cannot be written.
TEST_P(ShopScreenTest, ProfileShowsTheAccountAndKeepsARewardWhoseWriteFailed) {
  AccountData& account = DataFacade::Account();
  // The total shown is the sum over the characters: 12000 + 345 = 12345, which reads 12,345.
  account.characters.front().Score = 12000;
  account.characters.back().Score = 345;
  account.user().Statistic.Win = 10;
  account.user().Statistic.CoreWin = 4;
  account.user().Statistic.RunnerWin = 3;
  account.user().Statistic.RunnerCoreWin = 1;
  account.user().Inventory.AddAccountReward(5, 1);
  auto& cards = account.user().Cards;
  // Multiplying by 7 modulo 11 gives 0, 7, 3, 10, 6 and so on, with no repeat among the first
  // eleven cards, so the use counts do not follow the order of the list.
  for (size_t i = 0; i < cards.size(); ++i) cards[i].UseCount = static_cast<int64_t>((i * 7) % 11);
  FacadeManager::Flow->ChangeSubPopup(PopupStyle::SubLobbyProfile, {});
  Step(20);
  auto* profile = Sub<PopupSubProfile>(PopupStyle::SubLobbyProfile);
  ASSERT_NE(profile, nullptr);
  EXPECT_EQ(profile->txt_TotalRanking->GetText(), "12,345");
  EXPECT_EQ(profile->txt_Nickname->GetText(), Kor() ? "달빛러너" : "NightOwl");
  EXPECT_EQ(profile->txt_AccountRewardCount->GetText(), "1");
  EXPECT_TRUE(profile->go_rewardCountParent->ActiveSelf());
  engine::GameObject* runner = profile->Statistics->Find("Runner");
  EXPECT_EQ(runner->FindDeep("txt_victoryCount")->GetComponent<engine::ui::Text>()->GetText(), "4");
  EXPECT_EQ(profile->Statistics->Find("Demon")->FindDeep("txt_victoryCount")->GetComponent<engine::ui::Text>()->GetText(), "10");
  EXPECT_TRUE(profile->Favorites->Find("Runner")->FindDeep("Card0")->ActiveSelf());
  screen_.Render();
  screen_.Save("shop_profile_" + Lang());
  // This fixture's backend writes nothing: the reward stays for a later try.
  profile->OnClickAccountRewardBtn();
  Step(5);
  // The reward may leave the inventory only once the write has succeeded; otherwise a failed claim
  // would lose it. The counter on the button must agree.
  EXPECT_EQ(account.user().Inventory.AccountRewards.size(), 1u);
  EXPECT_EQ(profile->txt_AccountRewardCount->GetText(), "1");
}

// Times the presentation and then checks that a close action belongs to one showing only, although
// the popup can be opened again.
TEST_P(ShopScreenTest, BoughtCharacterIsPresentedAndClosingRunsTheActionOnce) {
  const CharacterData* eleos = FacadeManager::Meta->Character->GetCharacter(Eleos);
  ASSERT_NE(eleos, nullptr);
  FacadeManager::Flow->AddSubPopup(PopupSubBuyCharacter::Args{*eleos});
  auto* popup = Sub<PopupSubBuyCharacter>(PopupStyle::SubLobbyBuyCharacter);
  ASSERT_NE(popup, nullptr);
  int closed = 0;
  // Set after the popup is up and before it closes. The counter is captured by reference, so it
  // shows how often the action ran and not merely that it did.
  popup->SetCloseAction([&closed] { ++closed; });
  EXPECT_EQ(popup->txt_Name->GetText(), Kor() ? "엘레오스" : "Eleos");
  EXPECT_EQ(popup->txt_Level->GetText(), "Lv 1");
  EXPECT_FALSE(popup->Btn_Close->ActiveSelf());
  // The flash ends at 1.575 s; the tiles follow 0.075 s apart.
  Step(60 + 30 + 5);
  EXPECT_FALSE(popup->Presented());
  EXPECT_GE(popup->CardsShown(), 1);
  for (int i = 0; i < 200 && !popup->Presented(); ++i) Step(1);
  ASSERT_TRUE(popup->Presented());
  EXPECT_TRUE(popup->Btn_Close->ActiveSelf());
  screen_.Render();
  screen_.Save("shop_buy_character_" + Lang());
  PointerTrigger::On(popup->Btn_Close.Get())->Click().Emit();
  EXPECT_EQ(closed, 1);
  FacadeManager::Flow->AddSubPopup(PopupSubBuyCharacter::Args{*eleos});
  Step(2);
  // Closed directly and without a new action: the one from the first showing must be gone by now,
  // or the counter would reach 2.
  if (auto* again = Sub<PopupSubBuyCharacter>(PopupStyle::SubLobbyBuyCharacter)) again->Close();
  EXPECT_EQ(closed, 1) << "a new showing without a new action runs nothing";
}

// Builds four slots side by side on the home page and puts them in the states empty, locked in by
// a reward, counting down and complete, so that one frame shows them together.
TEST_P(ShopScreenTest, VictorySlotsShowEachState) {
  PopupLobby* lobby = Lobby();
  ASSERT_NE(lobby, nullptr);
  engine::GameObject* home = lobby->Home->Owner();
  std::vector<HomeRewardSlotView*> slots;
  for (int i = 0; i < 4; ++i) {
    HomeRewardSlotView* slot = HomeRewardSlotView::Create(home);
    ASSERT_NE(slot, nullptr);
    // The slots lie 250 apart at -375, -125, 125 and 375, which centres the row on 0.
    slot->Owner()->GetTransform().SetAnchoredPosition({-375.f + 250.f * static_cast<float>(i), -120.f});
    slot->Init(i);
    slots.push_back(slot);
  }
  slot_test_cut_ = slots[2]->diaDownCutTime;
  RewardPackageDB demon, none;
  demon.InstantId = 11;
  demon.ReceiveThemaType = ThemaType::Rian;
  none.InstantId = 12;
  // Slot 0 gets no reward on purpose: after Init alone it must show its empty text.
  slots[1]->SetRewardSlot(demon, 1800, true);
  slots[2]->SetRewardSlot(none, 1800, false);
  slots[2]->ActiveTimer();
  // The first number is the time left: 95 s are 1 minute and 35 seconds, shown as 00:01:35.
  slots[2]->ElapseTime(95, 1800);
  slots[3]->SetRewardSlot(none, 0, false);
  slots[3]->ActiveTimer();
  slots[3]->CanOpenTreasure();
  // The text set by ElapseTime is still the same after these 150 steps, so the slot shows what it
  // was last told and does not count down by itself here.
  Step(150);
  EXPECT_TRUE(slots[0]->txt_EmptyStr->Owner()->ActiveSelf());
  EXPECT_EQ(slots[1]->InstantId, 11);
  EXPECT_EQ(slots[2]->TimeText->GetText(), "00:01:35");
  // The expected price comes from the same rule with the same 95 seconds and cut time, so the
  // check is that the slot uses the rule, not that a certain price is right.
  EXPECT_EQ(slots[2]->RewardPriceText->GetText(), std::to_string(VictorySlotRules::InstantOpenPrice(95, slot_test_cut_)));
  EXPECT_EQ(slots[3]->TimeText->GetText(), StrMeta::Get("LOBBY_VICTORY_REWARD_COMPLETE"));
  // A completed slot has no waiting time left to buy off, so the instant opening is hidden.
  EXPECT_FALSE(slots[3]->ImmediatelyOpen->ActiveSelf());
  screen_.Render();
  screen_.Save("shop_victory_slots_" + Lang());
}

// Runs each test once per language value. The value is what GetParam returns, and the options test
// hands it to StrMeta::SetLang; LanguageName supplies the readable suffix of the test names.
INSTANTIATE_TEST_SUITE_P(Languages, ShopScreenTest, ::testing::Values(23, 10), LanguageName);

}  // namespace
}  // namespace lobby_test
