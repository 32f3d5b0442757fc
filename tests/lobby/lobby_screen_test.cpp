// The lobby's home page, deck page, card tiles, card info and character popup drawn offscreen
// in Korean and English; the frames are kept under $SKYLATCH_BUILD_DIR/screenshots/.
#include <gtest/gtest.h>

#include <array>
#include <iterator>

#include "client/data/level_meta_data.h"
#include "client/lobby/card_equip_view.h"
#include "client/lobby/lobby_deck_equip_presenter.h"
#include "client/lobby/lobby_deck_model.h"
#include "client/lobby/lobby_deck_presenter.h"
#include "client/lobby/lobby_home_presenter.h"
#include "client/lobby/lobby_top_presenter.h"
#include "client/lobby/sub_card_info_presenter.h"
#include "client/lobby/sub_character_info_presenter.h"
#include "client/framework/UI/widgets/gauge_slider_with_text.h"
#include "client/framework/const_ui.h"
#include "tests/lobby/lobby_screen_fixture.h"

namespace lobby_test {
namespace {

using testutil::Rgba;

TEST_P(LobbyScreenTest, HomePage) {
  PopupLobby* lobby = Lobby();
  ASSERT_NE(lobby, nullptr);
  EXPECT_EQ(lobby->State(), LobbyMenuState::Home);
  LobbyHomeView& home = *lobby->Home->View.Get();
  EXPECT_EQ(home.TxT_CharacterName->GetText(), Kor() ? "엘리" : "Ellie");
  EXPECT_EQ(home.txt_Play->GetText(), Kor() ? "대전 시작" : "Battle");
  EXPECT_EQ(home.UserNameText->GetText(), Kor() ? "달빛러너" : "NightOwl");
  EXPECT_EQ(home.TxT_CharacterLv->GetText(), "Lv 1");
  EXPECT_EQ(home.TxT_DeckNumber->GetText(), "1");
  EXPECT_TRUE(home.LeftBanner->ActiveSelf() && home.RightBanner->ActiveSelf()) << "both banners have links";
  screen_.Render();
  screen_.Save("lobby_home_" + Lang());
  // The Play button's blue below the portrait, away from its label.
  const Rgba play = screen_.At(270, 415);
  EXPECT_GT(play.b, 150);
  EXPECT_LT(play.r, 140);
  EXPECT_GT(screen_.CountNot(play, 340, 380, 740, 450), 100) << "the Play label";
  // The top bar's gold counter and the menu bar's highlighted middle tab.
  EXPECT_EQ(lobby->Top->View->Info(LobbyTopView::TopInfoType::GOLD)->ValueText->GetText(), "12,500");
  const Rgba tab = screen_.At(540, 30);
  EXPECT_GT(tab.b, 120) << tab.r << "," << tab.g << "," << tab.b;
  // The idle matchmaking overlay shows nothing: no cancel button over the menu bar, no
  // minimise button over the dia counter.
  EXPECT_LT(screen_.At(440, 100).r, 120) << "cancel button";
  EXPECT_LT(screen_.At(980, 1840).b, 200) << "minimise button";
}

TEST_P(LobbyScreenTest, TheTopBarShowsTheAccountsClassAndLevelGauge) {
  AccountData& account = DataFacade::Account();
  LobbyTopView& top = *Lobby()->Top->View.Get();
  GaugeSliderWithText& gauge = *top.AccountView.Get();
  EXPECT_EQ(gauge.txt_Num->GetText(), "7");
  const MetaDataManager& meta = *FacadeManager::Meta;
  EXPECT_FLOAT_EQ(gauge.slider_Gauge->MaxValue(), static_cast<float>(meta.Level->GetAccountNeedExp(account.user().MyClass)));
  // The level's own part of the experience, drawn as a partly filled bar.
  EXPECT_FLOAT_EQ(gauge.slider_Gauge->Value(), 100.f);
  EXPECT_FLOAT_EQ(gauge.slider_Gauge->MaxValue(), 180.f);
  screen_.Render();
  screen_.Save("lobby_top_bar_" + Lang());
  EXPECT_FALSE(testutil::Near(screen_.At(190, 1831), screen_.At(395, 1831), 30)) << "the filled left of the gauge";
  // Experience gained shows at once, however it was gained.
  account.AccountExpUp(10);
  EXPECT_FLOAT_EQ(gauge.slider_Gauge->Value(), 110.f);
  EXPECT_TRUE(top.AccountClassIcon->GetSprite().texture != nullptr);
}

TEST_P(LobbyScreenTest, DeckPage) {
  PopupLobby* lobby = Lobby();
  ASSERT_NE(lobby, nullptr);
  lobby->SetState(LobbyMenuState::Deck);
  Step(60);
  screen_.Render();
  screen_.Save("lobby_deck_" + Lang());
  LobbyDeckModel& deck = *lobby->Deck();
  ASSERT_NE(deck.GetCurPresetEquipCards()[0], 0);
  LobbyDeckEquipView& equip = *lobby->DeckPage->DeckEquipPresenter->View.Get();
  EXPECT_EQ(equip.NameText->GetText(), Kor() ? "\"엘리\"의 덱" : "\"Ellie\"'s deck");
  // The home page is off screen; the middle tab is no longer lit, the right one is.
  EXPECT_FALSE(lobby->Home->Owner()->ActiveSelf());
  EXPECT_GT(screen_.At(900, 30).b, 120);
}

TEST_P(LobbyScreenTest, TilesShowTheCreditACardCosts) {
  PopupLobby* lobby = Lobby();
  lobby->SetState(LobbyMenuState::Deck);
  Step(2);
  const auto& equip = lobby->Deck()->GetCurPresetEquipCards();
  int differs = 0;
  for (size_t i = 0; i < equip.size(); ++i) {
    const CardData* card = FacadeManager::Meta->Card->Get(equip[i]);
    CardEquipView* tile = lobby->DeckPage->SlotTile(i);
    ASSERT_TRUE(card && tile) << i;
    EXPECT_EQ(tile->CardMana->GetText(), std::to_string(card->credit)) << card->num;
    EXPECT_EQ(tile->ElementPower->GetText(), std::to_string(card->power)) << card->num;
    EXPECT_EQ(tile->TxT_Grade->GetText(), Const::GetGrade(card->grade));
    if (card->credit != card->actionPoint) ++differs;
  }
  ASSERT_GT(differs, 0) << "the deck tells the credit from the other cost";
}

TEST_P(LobbyScreenTest, TileLevelMarksAndGradeColours) {
  // A card at 30 of 50 shows 30/50 and no mark; at the need the mark shows; at the highest
  // level "Max" on a full bar.
  PopupLobby* lobby = Lobby();
  lobby->SetState(LobbyMenuState::Deck);
  Step(2);
  AccountData& account = DataFacade::Account();
  const int64_t id = lobby->Deck()->GetCurPresetEquipCards()[0];
  CardDB* owned = account.GetMyCardDB(id);
  ASSERT_NE(owned, nullptr);
  CardEquipView* tile = lobby->DeckPage->SlotTile(0);
  CardData row = *FacadeManager::Meta->Card->Get(id);
  const LevelMetaData& level = *FacadeManager::Meta->Level;
  owned->Level = LevelDB{1, 0};
  const int64_t need = level.GetCardNeedExp(row);
  ASSERT_GT(need, 1);
  owned->Level.Exp = need - 1;
  tile->RefreshCardUpdate();
  EXPECT_FALSE(tile->Go_LevelUpIcon->ActiveSelf());
  EXPECT_EQ(tile->ProgressText->GetText(), std::to_string(need - 1) + "/" + std::to_string(need));
  owned->Level.Exp += 1;
  tile->RefreshCardUpdate();
  EXPECT_TRUE(tile->Go_LevelUpIcon->ActiveSelf());
  owned->Level = LevelDB{Const::MAX_CARD_LEVEL, level.GetCardMaxExp(row)};
  tile->RefreshCardUpdate();
  EXPECT_EQ(tile->ProgressText->GetText(), std::string(Const::STR_CARD_LEVEL_MAX));
  EXPECT_FLOAT_EQ(tile->SliderProgress->NormalizedValue(), 1.f);
  EXPECT_FALSE(tile->Go_LevelUpIcon->ActiveSelf());
  // The grade word, the name, the level and the level-up mark each keep their own place.
  owned->Level.Exp = need;
  tile->RefreshCardUpdate();
  auto box = [](const engine::GameObject* o) {
    engine::Vec3 c[4];
    o->GetTransform().WorldCorners(c);
    return std::array<float, 4>{c[0].x, c[0].y, c[2].x, c[2].y};
  };
  const std::pair<const char*, engine::GameObject*> parts[] = {{"grade", tile->TxT_Grade->Owner()},
                                                               {"name", tile->txt_Name->Owner()},
                                                               {"level", tile->txt_Level->Owner()},
                                                               {"level-up mark", tile->Go_LevelUpIcon.Get()}};
  for (size_t i = 0; i < std::size(parts); ++i)
    for (size_t j = i + 1; j < std::size(parts); ++j) {
      const auto a = box(parts[i].second), b = box(parts[j].second);
      EXPECT_TRUE(a[2] <= b[0] || b[2] <= a[0] || a[3] <= b[1] || b[3] <= a[1]) << parts[i].first << " over " << parts[j].first;
    }
  // The frame takes the grade's colour.
  const int g = static_cast<int>(row.grade) - 1;
  ASSERT_GE(g, 0);
  ASSERT_LT(g, static_cast<int>(tile->colors.size()));
  const engine::Color c = tile->Grade->GetColor(), want = tile->colors[static_cast<size_t>(g)];
  EXPECT_FLOAT_EQ(c.r, want.r);
  EXPECT_FLOAT_EQ(c.b, want.b);
}

INSTANTIATE_TEST_SUITE_P(Languages, LobbyScreenTest, ::testing::Values(23, 10), LanguageName);

}  // namespace
}  // namespace lobby_test
