// The lobby's home page, deck page, card info and character purchase drawn offscreen in Korean
// and English; the frames are kept under $SKYLATCH_BUILD_DIR/screenshots/.
#include <gtest/gtest.h>

#include "client/lobby/card_tile.h"
#include "client/lobby/lobby_deck_model.h"
#include "client/lobby/lobby_deck_presenter.h"
#include "client/lobby/lobby_home_presenter.h"
#include "client/lobby/lobby_top_presenter.h"
#include "client/lobby/popup_sub_lobby_card_info.h"
#include "client/lobby/popup_sub_lobby_character_info.h"
#include "client/framework/UI/pointer_trigger.h"
#include "tests/lobby/lobby_screen_fixture.h"

namespace lobby_test {
namespace {

using testutil::Near;
using testutil::Rgba;

TEST_P(LobbyScreenTest, HomePage) {
  PopupLobby* lobby = Lobby();
  ASSERT_NE(lobby, nullptr);
  EXPECT_EQ(lobby->State(), LobbyMenuState::Home);
  EXPECT_EQ(lobby->Home->txt_CharName->GetText(), Kor() ? "엘리" : "Ellie");
  EXPECT_EQ(lobby->Home->txt_Play->GetText(), Kor() ? "대전 시작" : "Battle");
  screen_.Render();
  screen_.Save("lobby_home_" + Lang());
  // The Play button's blue below the portrait, away from its label.
  const Rgba play = screen_.At(270, 415);
  EXPECT_GT(play.b, 150);
  EXPECT_LT(play.r, 140);
  EXPECT_GT(screen_.CountNot(play, 340, 380, 740, 450), 100) << "the Play label";
  // The portrait's theme colour (Ellie's amber) somewhere on her figure.
  EXPECT_GT(screen_.CountNot(screen_.At(540, 1700), 300, 700, 780, 1500), 5000);
  // The top bar's gold counter and the menu bar's highlighted middle tab.
  EXPECT_EQ(lobby->Top->txt_Gold->GetText(), "12,500");
  const Rgba tab = screen_.At(540, 30);
  EXPECT_GT(tab.b, 120) << tab.r << "," << tab.g << "," << tab.b;
  // The idle matchmaking overlay shows nothing: no cancel button over the menu bar, no
  // minimise button over the dia counter.
  EXPECT_LT(screen_.At(440, 100).r, 120) << "cancel button";
  EXPECT_LT(screen_.At(980, 1840).b, 200) << "minimise button";
}

TEST_P(LobbyScreenTest, DeckPage) {
  PopupLobby* lobby = Lobby();
  ASSERT_NE(lobby, nullptr);
  lobby->SetState(LobbyMenuState::Deck);
  Step(2);
  screen_.Render();
  screen_.Save("lobby_deck_" + Lang());
  LobbyDeckModel& deck = *lobby->Deck();
  const auto& equip = deck.GetCurPresetEquipCards();
  ASSERT_NE(equip[0], 0);
  EXPECT_EQ(lobby->DeckPage->txt_Title->GetText(), Kor() ? "엘리의 덱" : "Ellie's deck");
  // The home page is off screen; the middle tab is no longer lit, the right one is.
  EXPECT_FALSE(lobby->Home->Owner()->ActiveSelf());
  EXPECT_GT(screen_.At(900, 30).b, 120);
  // First slot (upper left): a card frame, not the backdrop.
  const Rgba backdrop = screen_.At(540, 1905);
  EXPECT_GT(screen_.CountNot(backdrop, 70, 1090, 260, 1350), 3000);
  // Tapping a standby card equips it when a slot is free: take the last card out first.
  const int64_t last = equip[11];
  ASSERT_TRUE(deck.RemoveEquipped(last));
  lobby->DeckPage->Refresh();
  EXPECT_EQ(deck.GetCurPresetEquipCards()[11], 0);
}

TEST_P(LobbyScreenTest, TilesShowTheCreditACardCosts) {
  PopupLobby* lobby = Lobby();
  lobby->SetState(LobbyMenuState::Deck);
  Step(2);
  const auto& equip = lobby->Deck()->GetCurPresetEquipCards();
  int differs = 0;
  for (size_t i = 0; i < equip.size(); ++i) {
    const CardData* card = FacadeManager::Meta->Card->Get(equip[i]);
    CardTile* tile = lobby->DeckPage->SlotTile(i);
    ASSERT_TRUE(card && tile) << i;
    EXPECT_EQ(tile->txt_Cost->GetText(), std::to_string(card->credit)) << card->num;
    if (card->credit != card->actionPoint) ++differs;
  }
  ASSERT_GT(differs, 0) << "the deck tells the credit from the other cost";
}

TEST_P(LobbyScreenTest, CardInfo) {
  PopupLobby* lobby = Lobby();
  ASSERT_NE(lobby, nullptr);
  lobby->SetState(LobbyMenuState::Deck);
  const int64_t id = lobby->Deck()->GetCurPresetEquipCards()[0];
  const CardData* card = FacadeManager::Meta->Card->Get(id);
  ASSERT_NE(card, nullptr);
  FacadeManager::Flow->ChangeSubPopup(PopupSubLobbyCardInfo::Args{id});
  Step(20);
  auto* info = Sub<PopupSubLobbyCardInfo>(PopupStyle::SubLobbyCardInfo);
  ASSERT_NE(info, nullptr);
  screen_.Render();
  screen_.Save("lobby_card_info_" + Lang());
  EXPECT_EQ(info->txt_Name->GetText(), card->name);
  EXPECT_EQ(info->txt_Desc->GetText(), card->desc);
  EXPECT_EQ(info->txt_Close->GetText(), Kor() ? "닫기" : "Close");
  // The board's navy over the dimmed page, and both buttons (red left, blue right).
  const Rgba red = screen_.At(200, 380), blue = screen_.At(900, 380);
  EXPECT_GT(red.r, 150);
  EXPECT_LT(red.b, 120);
  EXPECT_GT(blue.b, 150);
}

TEST_P(LobbyScreenTest, CharacterPurchase) {
  PopupLobby* lobby = Lobby();
  ASSERT_NE(lobby, nullptr);
  FacadeManager::Flow->ChangeSubPopup(PopupSubLobbyCharacterInfo::Args{Eleos});
  Step(20);
  auto* info = Sub<PopupSubLobbyCharacterInfo>(PopupStyle::SubLobbyCharacterInfo);
  ASSERT_NE(info, nullptr);
  EXPECT_TRUE(info->btn_Buy->ActiveSelf()) << "Eleos is not owned yet";
  EXPECT_EQ(info->txt_Buy->GetText(), StrMeta::Get("BUY") + "  150");
  EXPECT_EQ(info->txt_Name->GetText(), Kor() ? "엘레오스" : "Eleos");
  screen_.Render();
  screen_.Save("lobby_character_info_" + Lang());
  // Buy asks first, with the price in the question.
  PointerTrigger::On(info->btn_Buy.Get())->Click().Emit();
  Step(12);
  screen_.Render();
  screen_.Save("lobby_character_buy_" + Lang());
  EXPECT_NE(FacadeManager::Popup->GetPopup(PopupStyle::SubLobbyMessage), nullptr);
  const NetworkBE::CharacterDB* record = DataFacade::Account().GetMyCharacterDB(Eleos);
  ASSERT_NE(record, nullptr);
  EXPECT_FALSE(record->IsBuy) << "nothing is bought before the answer";
}

INSTANTIATE_TEST_SUITE_P(Languages, LobbyScreenTest, ::testing::Values(23, 10), LanguageName);

}  // namespace
}  // namespace lobby_test
