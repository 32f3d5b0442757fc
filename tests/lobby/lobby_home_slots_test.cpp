// The top bar's plus buttons, the home page's victory box slots and the attendance sheet's
// opening, on the real lobby.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

#include "client/data/account_writer.h"
#include "client/data/config_meta_data.h"
#include "client/data/const.h"
#include "client/framework/UI/pointer_trigger.h"
#include "client/lobby/lobby_page_presenter.h"
#include "client/lobby/lobby_top_presenter.h"
#include "client/lobby/lobby_victory_slots.h"
#include "client/shop/home_reward_slot_view.h"
#include "client/shop/lobby_shop_presenter.h"
#include "client/shop/popup_sub_buy_box.h"
#include "client/shop/time_rules.h"
#include "client/shop/victory_slot_rules.h"
#include "tests/lobby/lobby_screen_fixture.h"

namespace lobby_test {
namespace {

class LobbyHomeSlotsTest : public LobbyScreenTest {
 protected:
  // Accepts every write at once.
  struct Accepting : IAccountWriter {
    int userWrites = 0;
    UserDB stored;
    void UpdateUserDB(const UserDB& u, Completion d) override {
      ++userWrites;
      stored = u;
      if (d) d(true, "");
    }
    void UpdateCharacterDB(const NetworkBE::CharacterDB&, Completion d) override {
      if (d) d(true, "");
    }
  };
  void TearDown() override {
    DataFacade::Account().SetWriter(nullptr);
    LobbyScreenTest::TearDown();
  }
  float ShopScroll() const { return Lobby()->ShopPage->ShopScrollView->VerticalNormalizedPosition(); }
  static RewardPackageDB Package(int64_t id, RewardType type, std::string openDate = "", bool isNew = false,
                                 ThemaType theme = ThemaType::None) {
    RewardPackageDB p;
    p.InstantId = id;
    p.RewardId = 70000011;  // VictoryBox_1
    p.Type = type;
    p.OpenDate = std::move(openDate);
    p.IsNew = isNew;
    p.ReceiveThemaType = theme;
    return p;
  }
};

TEST_P(LobbyHomeSlotsTest, PlusButtonsOpenTheShopAtTheirSection) {
  PopupLobby* lobby = Lobby();
  ASSERT_NE(lobby, nullptr);
  LobbyTopView* top = lobby->Top->View.Get();
  ASSERT_TRUE(top && top->Info(LobbyTopView::TopInfoType::GOLD)->PlusButton.Get() &&
              top->Info(LobbyTopView::TopInfoType::DIA)->PlusButton.Get());
  ASSERT_EQ(lobby->State(), LobbyMenuState::Home);
  lobby->ShopPage->EnrollGoods(Const::UtcNow());  // the day's goods, as a server time would
  Step(2);
  lobby->ShopPage->ShopScrollView->SetVerticalNormalizedPosition(1.f);
  // From the home page: the shop slides in already at the gold goods (the bottom).
  PointerTrigger::On(top->Info(LobbyTopView::TopInfoType::GOLD)->PlusButton.Get())->Click().Emit();
  Step(40);
  EXPECT_EQ(lobby->State(), LobbyMenuState::Shop);
  EXPECT_NEAR(ShopScroll(), 0.f, 0.01f);
  // On the shop page: it scrolls to the dia goods, over a few frames, without a page change.
  PointerTrigger::On(top->Info(LobbyTopView::TopInfoType::DIA)->PlusButton.Get())->Click().Emit();
  Step(1);
  EXPECT_LT(ShopScroll(), 0.29f) << "the scroll is animated";
  Step(20);
  EXPECT_EQ(lobby->State(), LobbyMenuState::Shop);
  EXPECT_NEAR(ShopScroll(), 0.3f, 0.01f);
  screen_.Render();
  screen_.Save("lobby_shop_dia_section_" + Lang());
  // A menu tap to the shop shows its top again.
  lobby->SetState(LobbyMenuState::Home);
  lobby->ChangeState(LobbyMenuState::Shop);
  Step(40);
  EXPECT_NEAR(ShopScroll(), 1.f, 0.01f);
}

TEST_P(LobbyHomeSlotsTest, AttendanceOpensByItselfOnlyOnTheSeasonsDays) {
  PopupLobby* lobby = Lobby();
  ASSERT_NE(lobby, nullptr);
  Accepting writer;
  AccountData& account = DataFacade::Account();
  account.SetWriter(&writer);
  const ConfigMetaData& config = *FacadeManager::Meta->Config;
  auto day = [&config](const char* key) {
    int y = 0;
    unsigned m = 0, d = 0;
    const std::string text = config.Get(key).value_or("");
    EXPECT_EQ(std::sscanf(text.c_str(), "%d.%u.%u", &y, &m, &d), 3) << key << " " << text;
    return std::chrono::sys_days(std::chrono::year{y} / m / d);
  };
  const std::chrono::seconds offset(TimeRules::LocalOffset());
  using std::chrono::days, std::chrono::seconds;
  const auto first = day("DAILY_CHECK_START_DAY") - offset;
  const auto last = day("DAILY_CHECK_END_DAY") - offset;
  const struct {
    Const::SystemTime now;
    bool opens;
  } cases[] = {{first - seconds(1), false}, {first, true}, {last + days(1) - seconds(1), true}, {last + days(1), false}};
  for (const auto& c : cases) {
    account.user().DailyCheck.Reset(config.GetInt("DAILY_CHECK_SEASON"));
    lobby->ServerTimeUpdate(c.now);
    EXPECT_EQ(lobby->dailyCheckOpened, c.opens) << Const::ToTimeStamp(c.now);
    FacadeManager::Flow->AllHideSubPopup();
    Step(1);
  }
}

TEST_P(LobbyHomeSlotsTest, VictorySlotsFillInOrderRunTheirTimersAndOpenInOneWrite) {
  PopupLobby* lobby = Lobby();
  ASSERT_NE(lobby, nullptr);
  LobbyVictorySlots* slots = lobby->VictorySlots.Get();
  ASSERT_NE(slots, nullptr);
  Accepting writer;
  AccountData& account = DataFacade::Account();
  account.SetWriter(&writer);
  const auto now = Const::UtcNow();
  const int64_t total = FacadeManager::Meta->Config->GetInt("REWARD_OPEN_TIME");
  ASSERT_GT(total, 100);
  const ThemaType theme = account.GetSelectCharacter()->thema;  // a victory box rolls the side's theme cards
  auto& packages = account.user().Inventory.Rewards;
  packages = {Package(1, RewardType::Coin),  // not a victory box
              Package(2, RewardType::RewardBox, "", true, ThemaType::Rian),
              Package(3, RewardType::RewardBox, Const::ToTimeStamp(now - std::chrono::seconds(100)), false, theme),
              Package(4, RewardType::RewardBox, Const::ToTimeStamp(now - std::chrono::seconds(total + 50))),
              Package(5, RewardType::RewardBox),
              Package(6, RewardType::RewardBox)};  // no free slot left
  lobby->ServerTimeUpdate(now);
  Step(1);
  const int64_t order[] = {2, 3, 4, 5};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(slots->SlotAt(i).instantId, order[i]) << "slot " << i;
  EXPECT_FALSE(account.user().Inventory.GetPackage(2)->IsNew) << "shown once as new";
  ASSERT_GE(writer.userWrites, 1);
  EXPECT_FALSE(writer.stored.Inventory.GetPackage(2)->IsNew) << "and stored so";
  // Waiting: the whole wait. Started 100 s ago: the rest, less the tick that comes at once.
  EXPECT_FALSE(slots->SlotAt(0).active);
  EXPECT_EQ(slots->SlotAt(0).leftTime, total);
  EXPECT_TRUE(slots->SlotAt(1).active);
  EXPECT_EQ(slots->SlotAt(1).leftTime, total - 100 - 1);
  // Started longer ago than the wait: one second was left, so the first tick readies it.
  EXPECT_TRUE(slots->SlotAt(2).done);
  EXPECT_EQ(slots->View(2)->TimeText->GetText(), StrMeta::Get("LOBBY_VICTORY_REWARD_COMPLETE"));
  // A second showing does not place a box twice.
  lobby->ServerTimeUpdate(now);
  EXPECT_EQ(slots->SlotAt(3).instantId, 5);

  // A tap on a waiting box starts its timer.
  PointerTrigger::On(slots->View(3)->Owner())->Click().Emit();
  Step(1);
  EXPECT_TRUE(slots->SlotAt(3).active);
  EXPECT_EQ(slots->SlotAt(3).leftTime, total - 1);
  FacadeManager::Flow->AllHideSubPopup();  // the day's attendance opened with the server time
  Step(90);
  screen_.Render();
  screen_.Save("lobby_victory_slots_" + Lang());

  // A tap on the running box offers it at its instant price; buying pays, gives and removes
  // the package in one write.
  const int32_t price = VictorySlotRules::InstantOpenPrice(slots->SlotAt(1).leftTime, slots->View(1)->diaDownCutTime);
  ASSERT_GT(price, 0);
  account.user().Inventory.FreeDiamond = price;  // exactly enough
  PointerTrigger::On(slots->View(1)->Owner())->Click().Emit();
  Step(5);
  auto* box = Sub<PopupSubBuyBox>(PopupStyle::SubLobbyBuyBox);
  ASSERT_NE(box, nullptr);
  EXPECT_NE(box->txt_boxPrice->GetText().find(std::to_string(price)), std::string::npos) << box->txt_boxPrice->GetText();
  const int writesBefore = writer.userWrites;
  PointerTrigger::On(box->Btn_BoxBuy.Get())->Click().Emit();
  Step(5);
  EXPECT_EQ(writer.userWrites, writesBefore + 1);
  EXPECT_EQ(account.user().Inventory.GetPackage(3), nullptr);
  EXPECT_EQ(account.user().Inventory.GetDiamond(), 0);
  EXPECT_EQ(lobby->Top->View->Info(LobbyTopView::TopInfoType::DIA)->ValueText->GetText(), "0") << "the top bar shows what is left";
  EXPECT_FALSE(slots->SlotAt(1).isSet);
  EXPECT_TRUE(slots->View(1)->txt_EmptyStr->Owner()->ActiveSelf());
  // The next showing fills the freed slot with the package that was waiting.
  FacadeManager::Flow->AllHideSubPopup();
  lobby->ServerTimeUpdate(now);
  EXPECT_EQ(slots->SlotAt(1).instantId, 6);
}

INSTANTIATE_TEST_SUITE_P(Languages, LobbyHomeSlotsTest, ::testing::Values(23, 10), LanguageName);

}  // namespace
}  // namespace lobby_test
