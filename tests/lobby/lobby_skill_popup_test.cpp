// The character popup on the real lobby, opened by a tap on the middle card of the deck page's
// carousel and driven by pointer events: three skill slots for any record, the upgrade for
// points and gold (refused without either), and the reset that returns every point for dia.
#include <gtest/gtest.h>

#include "client/lobby/character_deck_view.h"
#include "client/lobby/lobby_deck_character_view.h"
#include "client/lobby/lobby_deck_model.h"
#include "client/lobby/lobby_deck_presenter.h"
#include "client/lobby/sub_character_info_presenter.h"
#include "tests/lobby/lobby_fixture.h"
#include "tests/lobby/lobby_pointer_fixture.h"

namespace lobby_test {
namespace {

// Each case sets up the account's record first and opens the popup afterwards, so the popup is
// built from the values under test. Later reads go through the same record, which the popup's
// actions change in place.
class LobbySkillPopupTest : public WithRefusingBackend<LobbyPointerTest> {
 protected:
  // The base set-up has to run first: it fills the account and selects a character, and without
  // that there is no record to look up. The record is then cut to a single level 1 skill, so a
  // case that wants three slots has to get them from the popup.
  void SetUp() override {
    WithRefusingBackend::SetUp();
    AccountData& account = DataFacade::Account();
    record_ = account.GetMyCharacterDB(account.user().SelectCharacter);
    ASSERT_NE(record_, nullptr);
    record_->Skills = {CharacterSkillDB{0, LevelDB{1, 0}}};
  }
  // Returns null when the popup did not come up, so callers assert on the result before using it.
  // The tap waits until the carousel is idle, because a card still moving could slide away from
  // the touched point. The wait ends after 600 steps, so a carousel that never settles cannot hang
  // the test.
  SubCharacterInfoPresenter* Open() {
    Lobby()->SetState(LobbyMenuState::Deck);
    LobbyDeckCharacterView& carousel = *Lobby()->DeckPage->DeckCharacterPresenter->View.Get();
    for (int i = 0; i < 600 && !carousel.IsIdle(); ++i) Step(1);
    Tap(carousel.choiceCharacterView->rectTf.Get());
    Step(20);
    auto* popup = Sub<PopupSubDeckCharacter>(PopupStyle::SubLobbyCharacterInfo);
    return popup ? popup->Presenter.Get() : nullptr;
  }
  SubCharacterInfoView& View(SubCharacterInfoPresenter* p) const { return *p->InfoView.Get(); }
  // Until the upgrade's run has ended (its animation and toast included).
  void WaitRun(SubCharacterInfoPresenter* p) {
    // Bounded for the same reason as the carousel wait: after 300 steps the case goes on to its
    // checks.
    for (int i = 0; i < 300 && p->IsAnimating(); ++i) Step(1);
  }
  // Not owned: it points at the selected character's record inside the account.
  NetworkBE::CharacterDB* record_ = nullptr;
};

TEST_P(LobbySkillPopupTest, ARecordWithOneSkillShowsThreeSlotsAndAnUpgradeSpendsAPointAndGold) {
  AccountData& account = DataFacade::Account();
  record_->UsedSkillPoint = 2;
  // The amount is set in the inventory and through SetCoin as well; keep the two equal.
  account.user().Inventory.Gold = 150000;
  account.SetCoin(150000);
  SubCharacterInfoPresenter* info = Open();
  ASSERT_NE(info, nullptr);
  SubCharacterInfoView& view = View(info);
  ASSERT_EQ(record_->Skills.size(), 3u) << "two more records, at level 1";
  for (const auto& s : view.SkillSlotViewList) EXPECT_EQ(s->txt_Level->GetText(), "Lv 1");
  EXPECT_EQ(view.txt_Point->GetText(), "Point : 2");
  EXPECT_EQ(view.txt_CharacterLevel->GetText(), "Lv " + std::to_string(record_->Level.Level));
  screen_.Render();
  screen_.Save("lobby_character_popup_" + Lang());
  Tap(view.SkillSlotViewList[1]->Btn_Upgard.Get());
  CharacterSkillUpgradeView& up = *view.SkillUpgradeView.Get();
  ASSERT_TRUE(up.IsShown());
  EXPECT_EQ(up.txt_CurSkillLevel->GetText(), "Lv 1");
  EXPECT_EQ(up.txt_NextSkillLevel->GetText(), "Lv 2");
  screen_.Render();
  screen_.Save("lobby_skill_upgrade_" + Lang());
  Tap(up.Btn_Upgrade.Get());
  Tap(up.Btn_Upgrade.Get());  // a second press during the run is ignored
  WaitRun(info);
  EXPECT_EQ(record_->Skills[1].Level.Level, 2);
  EXPECT_EQ(record_->UsedSkillPoint, 1);
  // The price is read from the presenter, so a new price needs no change here. It is taken off
  // once although the button was pressed twice, just as the points go from 2 to 1 and not to 0.
  EXPECT_EQ(account.user().Inventory.Gold, 150000 - info->tempUpgradePrice);
  EXPECT_EQ(view.SkillSlotViewList[1]->txt_Level->GetText(), "Lv 2");
  EXPECT_EQ(up.txt_CurSkillLevel->GetText(), "Lv 2") << "the window now offers the next level";
  EXPECT_GE(backend_.characterWrites, 1) << "the new level is stored";
}

TEST_P(LobbySkillPopupTest, NoPointsOrTooLittleGoldChangeNothing) {
  AccountData& account = DataFacade::Account();
  SubCharacterInfoPresenter* info = Open();
  ASSERT_NE(info, nullptr);
  SubCharacterInfoView& view = View(info);
  // Each row lacks one thing. With 0 points the 200000 gold does not help and no message appears;
  // with 1 point, 99999 gold is too little and the shop is offered.
  struct Case {
    int points;
    int gold;
    bool shopQuestion;
  } cases[] = {{0, 200000, false}, {1, 99999, true}};
  for (const Case& c : cases) {
    record_->UsedSkillPoint = c.points;
    account.user().Inventory.Gold = c.gold;
    Tap(view.SkillSlotViewList[0]->Btn_Upgard.Get());
    Tap(view.SkillUpgradeView->Btn_Upgrade.Get());
    Step(5);
    EXPECT_EQ(record_->Skills[0].Level.Level, 1) << c.points << " " << c.gold;
    EXPECT_EQ(record_->UsedSkillPoint, c.points);
    EXPECT_EQ(account.user().Inventory.Gold, c.gold);
    EXPECT_EQ(MessageText(), c.shopQuestion ? StrMeta::Get("MSG_ACTION_GOTO_SHOP") : "");
    if (MessageShown()) PressMessage(false);
  }
}

TEST_P(LobbySkillPopupTest, AResetReturnsEverySpentPointForItsDia) {
  AccountData& account = DataFacade::Account();
  // Levels 3, 1 and 5 hold 2 + 0 + 4 spent points, as level 1 is free. With no points left at the
  // start, the reset must bring the count to exactly 6.
  record_->Skills = {CharacterSkillDB{0, LevelDB{3, 0}}, CharacterSkillDB{0, LevelDB{1, 0}}, CharacterSkillDB{0, LevelDB{5, 0}}};
  record_->UsedSkillPoint = 0;
  account.user().Inventory.FreeDiamond = 150;
  account.SetDia(150);
  SubCharacterInfoPresenter* info = Open();
  ASSERT_NE(info, nullptr);
  SubCharacterInfoView& view = View(info);
  Tap(view.Btn_Point.Get());
  SkillResetView& reset = *view.SkillResetView_.Get();
  ASSERT_TRUE(reset.IsShown());
  screen_.Render();
  screen_.Save("lobby_skill_reset_" + Lang());
  Tap(reset.Btn_Reset.Get());
  Step(5);
  // The reset button only raises a question; the levels and the dia are checked after it is
  // answered yes.
  PressMessage(true);
  Step(5);
  for (const auto& s : record_->Skills) EXPECT_EQ(s.Level.Level, 1);
  EXPECT_EQ(record_->UsedSkillPoint, 6);
  EXPECT_EQ(account.user().Inventory.GetDiamond(), 150 - info->tempResetScrollRuby);
  EXPECT_FALSE(reset.IsShown());
  EXPECT_EQ(view.txt_Point->GetText(), "Point : 6");
}

INSTANTIATE_TEST_SUITE_P(Languages, LobbySkillPopupTest, ::testing::Values(23, 10), LanguageName);

}  // namespace
}  // namespace lobby_test
