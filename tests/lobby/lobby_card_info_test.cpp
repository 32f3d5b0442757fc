// The card info popup opened from the deck page's tooltip on the real lobby, driven by pointer
// events: its texts, Use, the level-up for gold, the two pages that snap into place, and at
// the highest level the exchange of surplus experience for dia.
#include <gtest/gtest.h>

#include "client/data/config_meta_data.h"
#include "client/data/level_meta_data.h"
#include "client/framework/const_ui.h"
#include "client/lobby/card_equip_view.h"
#include "client/lobby/lobby_deck_model.h"
#include "client/lobby/lobby_deck_presenter.h"
#include "client/lobby/lobby_deck_view.h"
#include "client/lobby/select_card_tooltip_view.h"
#include "client/lobby/sub_card_info_presenter.h"
#include "tests/lobby/lobby_fixture.h"
#include "tests/lobby/lobby_pointer_fixture.h"

namespace lobby_test {
namespace {

// Each test opens the card popup the way a player does: the lobby goes to the deck page, a standby
// tile is tapped, and then the Info button of its tooltip. The tests arrange the account or the
// deck directly, press the popup's buttons through pointer events, and compare its texts with the
// account, the charts and the string table. Data that the popup shows on opening has to be in
// place before OpenStandby. References into the account stay live, so they show what a tap has
// changed, while amounts copied beforehand serve as the old values.
class LobbyCardInfoTest : public WithRefusingBackend<LobbyPointerTest> {
 protected:
  void SetUp() override {
    // The base set-up comes first, since the lobby used on the next line has to exist by then.
    WithRefusingBackend::SetUp();
    Lobby()->SetState(LobbyMenuState::Deck);
    Step(60);
  }
  LobbyDeckPresenter& Page() const { return *Lobby()->DeckPage.Get(); }
  // The card of standby tile `i` opened through its tooltip's Info.
  SubCardInfoPresenter* OpenStandby(size_t i) {
    CardEquipView* tile = Page().StandbyTile(FromCardType::Thema, i);
    // EXPECT with an explicit return, because ASSERT cannot be used in a function that returns a
    // value. Callers get null and assert on it themselves.
    EXPECT_NE(tile, nullptr);
    if (!tile) return nullptr;
    LobbyDeckScrollView& scroll = *Page().LobbyDeckView_->DeckScrollView.Get();
    // Scrolls by the tile's distance from world height 960, so that the tap can hit it: a tile at
    // 700 moves the list by 260.
    scroll.SetPosY(scroll.GetPosY() + (960.f - tile->Owner()->GetTransform().WorldPosition().y));
    Step(2);
    Tap(tile->Owner());
    Step(2);
    // The tooltip belongs to the tile tapped just before, so this opens the info of that card.
    Tap(Page().SelectCardToolTipView_->ChoiceDeckInfo.Get());
    Step(20);
    auto* popup = Sub<PopupSubDeckCard>(PopupStyle::SubLobbyCardInfo);
    return popup ? popup->Presenter.Get() : nullptr;
  }
  SubCardInfoView& View(SubCardInfoPresenter* p) const { return *p->View.Get(); }
};

TEST_P(LobbyCardInfoTest, ShowsTheCardAndItsUseEquipsIt) {
  LobbyDeckModel& deck = *Lobby()->Deck();
  // Frees the last place of the preset, index 11, so that Use has somewhere to put the card.
  ASSERT_TRUE(deck.RemoveEquipped(deck.GetCurPresetEquipCards()[11]));
  // Read after the removal, which can change the standby list, so that this id and tile 0 mean the
  // same card.
  const int64_t id = deck.GetCurPresetFromCards(FromCardType::Thema)[0];
  SubCardInfoPresenter* info = OpenStandby(0);
  ASSERT_NE(info, nullptr);
  const CardData& card = *FacadeManager::Meta->Card->Get(id);
  SubCardInfoView& view = View(info);
  EXPECT_EQ(info->CardId(), id);
  EXPECT_EQ(view.NameText->GetText(), card.name);
  EXPECT_EQ(view.RarityText->GetText(), Const::GetGrade(card.grade));
  EXPECT_EQ(view.CurDescText->GetText(), card.desc);
  EXPECT_EQ(view.LevelText->GetText(), "Lv " + std::to_string(DataFacade::Account().GetMyCardDB(id)->Level.Level));
  // A card that is not in the deck offers Use and hides Remove.
  EXPECT_TRUE(view.UseButton->ActiveSelf());
  EXPECT_FALSE(view.RemoveButton->ActiveSelf());
  screen_.Render();
  screen_.Save("lobby_card_info_" + Lang());
  Tap(view.UseButton.Get());
  Step(20);
  EXPECT_EQ(Sub<PopupSubDeckCard>(PopupStyle::SubLobbyCardInfo), nullptr) << "every popup closes";
  EXPECT_EQ(deck.GetCurPresetEquipCards()[11], id);
}

TEST_P(LobbyCardInfoTest, TheLevelUpSpendsGoldOnceTheCardHasTheExperience) {
  SubCardInfoPresenter* info = OpenStandby(0);
  ASSERT_NE(info, nullptr);
  AccountData& account = DataFacade::Account();
  CardDB& owned = *account.GetMyCardDB(info->CardId());
  CardData row = *FacadeManager::Meta->Card->Get(info->CardId());
  const LevelMetaData& level = *FacadeManager::Meta->Level;
  // Short of the experience (none gained in the level): nothing spent.
  const int from = owned.Level.Level;
  // Exp is a running total, so this takes off just the part gained within the current level. With
  // 130 in total and 30 of it in this level, 100 remains, and the need read next is the full span
  // of the level.
  owned.Level.Exp -= level.GetCardCurExp(row);
  const int64_t need = level.GetCardNeedExp(row);
  ASSERT_GT(need, 0);
  const int32_t gold = account.user().Inventory.Gold;
  // Without the experience the tap must change neither level nor gold, even if the gold would be
  // enough.
  Tap(View(info).LevelUpImage.Get());
  EXPECT_EQ(owned.Level.Level, from);
  EXPECT_EQ(account.user().Inventory.Gold, gold);
  owned.Level.Exp += need;
  // Read before the tap, so that it is the price of this level and not of the next. The account
  // must be able to pay it, or the tap would test a lack of gold instead.
  const int32_t price = level.GetNeedLevelUpGold(row);
  ASSERT_LE(price, gold);
  Tap(View(info).LevelUpImage.Get());
  Step(5);
  EXPECT_EQ(owned.Level.Level, from + 1);
  EXPECT_EQ(account.user().Inventory.Gold, gold - price);
  EXPECT_EQ(View(info).LevelText->GetText(), "Lv " + std::to_string(from + 1));
}

TEST_P(LobbyCardInfoTest, ADragPastHalfAPageSnapsToTheStoryAndItsMarker) {
  SubCardInfoPresenter* info = OpenStandby(0);
  ASSERT_NE(info, nullptr);
  SubCardInfoView& view = View(info);
  const engine::Vec2 at = At(view.Scroll->Owner());
  // Starts 300 right of the middle and ends 200 left of it, a pull of 500. The drag back below is
  // 200, so the two lie on either side of half a page.
  Drag(at + engine::Vec2{300.f, 0.f}, Path(at.x + 300.f, at.x - 200.f, 30), at.y);
  // Waits for the snap to end but gives up after 300 frames, so a snap that never settles fails
  // the checks below instead of hanging.
  for (int i = 0; i < 300 && info->IsSnapping(); ++i) Step(1);
  EXPECT_EQ(info->currentPage, 1);
  EXPECT_LE(std::abs(info->PageDistance(1)), 1.f);
  screen_.Render();
  screen_.Save("lobby_card_info_story_" + Lang());
  // A short drag back is not enough: the story stays.
  Drag(at, Path(at.x, at.x + 200.f, 30), at.y);
  for (int i = 0; i < 300 && info->IsSnapping(); ++i) Step(1);
  EXPECT_EQ(info->currentPage, 1);
}

TEST_P(LobbyCardInfoTest, AtTheHighestLevelSurplusExperienceExchangesForDia) {
  MetaDataManager& meta = *FacadeManager::Meta;
  AccountData& account = DataFacade::Account();
  LobbyDeckModel& deck = *Lobby()->Deck();
  const int64_t id = deck.GetCurPresetFromCards(FromCardType::Thema)[0];
  CardDB& owned = *account.GetMyCardDB(id);
  CardData row = *meta.Card->Get(id);
  const std::string grade = Const::GetGrade(row.grade);
  owned.Level = LevelDB{Const::MAX_CARD_LEVEL, 0};
  // 250 above the highest level's total is the surplus that the rest of the test exchanges. It is
  // set before the popup opens, which then shows it.
  owned.Level.Exp = meta.Level->GetCardMaxExp(row) + 250;
  SubCardInfoPresenter* info = OpenStandby(0);
  ASSERT_NE(info, nullptr);
  SubCardInfoView& view = View(info);
  // At the highest level the exchange button takes the place of the level-up.
  EXPECT_FALSE(view.LevelUpImage->ActiveSelf());
  ASSERT_TRUE(view.Btn_ExChange->ActiveSelf());
  EXPECT_EQ(view.TxT_overCardCnt->GetText(), "250");
  Tap(view.Btn_ExChange.Get());
  ASSERT_TRUE(view.Go_ExChangeWindow->ActiveSelf());
  const int step = info->Exchange().step, perStep = info->Exchange().diaPerStep;
  ASSERT_GT(step, 0);
  // A larger step would make the greatest whole amount 0, and the checks below would prove
  // nothing.
  ASSERT_LE(step, 250) << "the chart's step fits the surplus";
  screen_.Render();
  screen_.Save("lobby_card_exchange_" + Lang());
  // Max: the largest whole-step amount; Next past the surplus stays there; Prior one step down.
  const int64_t max = (250 / step) * step;
  // Only whole steps can be exchanged: with a step of 100 the surplus of 250 gives 200, worth two
  // times the dia per step.
  Tap(view.Btn_Max.Get());
  EXPECT_EQ(info->Exchange().amount, max);
  EXPECT_EQ(view.TxT_Dia->GetText(), std::to_string((max / step) * perStep));
  Tap(view.Btn_Next.Get());
  EXPECT_EQ(info->Exchange().amount, max);
  Tap(view.Btn_Prior.Get());
  EXPECT_EQ(info->Exchange().amount, max - step);
  Tap(view.Btn_Min.Get());
  EXPECT_EQ(info->Exchange().amount, 0);
  // Nothing chosen: said so.
  Tap(view.Btn_ExChangeExec.Get());
  Step(5);
  EXPECT_EQ(MessageText(), StrMeta::Get("MSG_NO_EXCHANGE_CARD"));
  // The message is answered before the next taps go to the exchange window.
  PressMessage(false);
  // The largest amount: the experience, the fee and the dia in one change.
  const int32_t gold = account.user().Inventory.Gold, dia = account.user().Inventory.GetDiamond();
  // The fee is a flat price from the config chart, charged once whatever the amount.
  const int fee = meta.Config->GetInt("EXCHANGE_COST_GOLD");
  Tap(view.Btn_Max.Get());
  Tap(view.Btn_ExChangeExec.Get());
  Step(5);
  // Experience falls by the exchanged amount only, so the remainder stays on the card: with a step
  // of 100, 50 is left and shown as the new surplus.
  EXPECT_EQ(owned.Level.Exp, meta.Level->GetCardMaxExp(row) + 250 - max);
  EXPECT_EQ(account.user().Inventory.Gold, gold - fee);
  EXPECT_EQ(account.user().Inventory.GetDiamond(), dia + (max / step) * perStep);
  EXPECT_FALSE(view.Go_ExChangeWindow->ActiveSelf());
  EXPECT_EQ(view.TxT_overCardCnt->GetText(), std::to_string(250 - max));
}

// Runs every test above once for each of the two language values. The saved pictures carry the
// language in their names, so the runs do not overwrite each other.
INSTANTIATE_TEST_SUITE_P(Languages, LobbyCardInfoTest, ::testing::Values(23, 10), LanguageName);

}  // namespace
}  // namespace lobby_test
