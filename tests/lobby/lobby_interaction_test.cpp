// The lobby driven the way a player drives it: pointer events on the real pages for swipes,
// the back gesture and the widget wheel; taps on the deck page's cards for the tooltip, replace
// mode and the support picker; the card list; the mini loading text; a change of language.
#include <gtest/gtest.h>

#include <algorithm>

#include "client/data/config_meta_data.h"
#include "client/lobby/card_equip_view.h"
#include "client/lobby/inner_reused_scroll.h"
#include "client/lobby/lobby_deck_equip_presenter.h"
#include "client/lobby/lobby_deck_view.h"
#include "client/lobby/preset_slot_view.h"
#include "client/data/const.h"
#include "client/lobby/lobby_deck_model.h"
#include "client/lobby/lobby_deck_presenter.h"
#include "client/lobby/lobby_home_presenter.h"
#include "client/lobby/lobby_menu_presenter.h"
#include "client/lobby/lobby_mini_loading.h"
#include "client/lobby/lobby_page_presenter.h"
#include "client/lobby/lobby_top_presenter.h"
#include "client/lobby/lobby_widget_track_presenter.h"
#include "client/lobby/lobby_widget_wheel_view.h"
#include "client/lobby/popup_sub_lobby_another_thema_card.h"
#include "client/lobby/popup_sub_lobby_card_list_info.h"
#include "client/lobby/lobby_view_util.h"
#include "client/framework/UI/pointer_trigger.h"
#include "client/lobby/lobby_purchases.h"
#include "client/shop/lobby_shop_presenter.h"
#include "client/tutorial/guide/lobby_guide_popups.h"
#include "platform/engine/widgets/scroll_rect.h"
#include "platform/engine/input/pointer_input.h"
#include "platform/engine/ui/rich_text.h"
#include "tests/lobby/lobby_fixture.h"
#include "tests/lobby/lobby_pointer_fixture.h"

namespace lobby_test {
namespace {

class LobbyInteractionTest : public LobbyPointerTest {
 protected:
  // The account as a new player's: the home page's how-to pages not seen yet; writes go to
  // `backend`.
  void NewToTheHomePage(RefusingBackend& backend) {
    AccountData& account = DataFacade::Account();
    UserDB user = account.user();
    user.CheckFlag.HomeTuto = false;
    std::vector<NetworkBE::CharacterDB> characters = account.Characters();
    account.Set(&user, &characters);
    account.SetWriter(&backend);
  }
};

TEST_P(LobbyInteractionTest, SwipesMoveOnlyPastHalfAPageOrOnAFlick) {
  PopupLobby* lobby = Lobby();
  ASSERT_NE(lobby, nullptr);
  // 400 units slowly springs back; the deck page, pulled in meanwhile, is hidden again.
  Drag({800, 1200}, Path(800, 400, 40), 1200);
  EXPECT_EQ(lobby->State(), LobbyMenuState::Home);
  EXPECT_FALSE(lobby->DeckPage->Owner()->ActiveSelf());
  EXPECT_TRUE(lobby->Home->Owner()->ActiveSelf());
  // 600 slowly moves to the deck page.
  Drag({900, 1200}, Path(900, 300, 60), 1200);
  EXPECT_EQ(lobby->State(), LobbyMenuState::Deck);
  EXPECT_TRUE(lobby->DeckPage->Owner()->ActiveSelf());
  EXPECT_FALSE(lobby->Home->Owner()->ActiveSelf());
  EXPECT_EQ(lobby->DeckPage->Owner()->GetTransform().AnchoredPosition().x, 0.f);
  // The deck page is the last: a swipe further left always springs back. (Below its
  // character carousel, whose drags stay its own.)
  Drag({900, 600}, Path(900, 100, 16), 600);
  EXPECT_EQ(lobby->State(), LobbyMenuState::Deck);
  // A short quick flick to the right goes back home.
  Drag({500, 600}, {510, 540, 570, 600, 630}, 600);
  EXPECT_EQ(lobby->State(), LobbyMenuState::Home);
}

TEST_P(LobbyInteractionTest, TheShopPageTurnsOnASidewaysDragAndScrollsOnAnUprightOne) {
  PopupLobby* lobby = Lobby();
  lobby->SetState(LobbyMenuState::Shop);
  Step(2);
  engine::widgets::ScrollRect* scroll = lobby->ShopPage->ShopScrollView.Get();
  ASSERT_NE(scroll, nullptr);
  const engine::Vec2 mid = At(scroll->Owner());
  // Upright: the goods scroll and the page stays.
  const float top = scroll->Content()->GetTransform().AnchoredPosition().y;
  auto& in = engine::input::PointerInput::Get();
  in.Dispatch({PointerEvent::Down, 0, mid, t_});
  Step(1);
  for (int i = 1; i <= 20; ++i) {
    in.Dispatch({PointerEvent::Move, 0, {mid.x, mid.y + 20.f * static_cast<float>(i)}, t_ += 1.0 / 60.0});
    Step(1);
  }
  in.Dispatch({PointerEvent::Up, 0, {mid.x, mid.y + 400.f}, t_});
  Step(20);
  EXPECT_EQ(lobby->State(), LobbyMenuState::Shop);
  EXPECT_GT(scroll->Content()->GetTransform().AnchoredPosition().y, top + 100.f);
  // Sideways over the same goods: the home page comes in.
  Drag({mid.x + 300.f, mid.y}, Path(mid.x + 300.f, mid.x - 300.f, 40), mid.y);
  EXPECT_EQ(lobby->State(), LobbyMenuState::Home);
  EXPECT_TRUE(lobby->Home->Owner()->ActiveSelf());
  EXPECT_FALSE(lobby->ShopPage->Owner()->ActiveInHierarchy());
}

TEST_P(LobbyInteractionTest, APresetPurchaseWithoutEnoughDiaSaysSo) {
  PopupLobby* lobby = Lobby();
  AccountData& account = DataFacade::Account();
  RefusingBackend backend;
  account.SetWriter(&backend);
  account.user().Inventory.FreeDiamond = 0;
  account.user().Inventory.CostDiamond = 0;
  lobby->SetState(LobbyMenuState::Deck);
  Step(2);
  ASSERT_GT(lobby->Purchases()->PresetPrice(), 0);
  ASSERT_FALSE(lobby->Deck()->IsPresetOwned(1));
  LobbyDeckEquipView& equip = *lobby->DeckPage->DeckEquipPresenter->View.Get();
  ASSERT_GE(equip.PresetBtnList.size(), 2u);
  lobby->DeckPage->LobbyDeckView_->DeckScrollView->SetPosY(0.f);
  Step(2);
  Tap(equip.PresetBtnList[1]->PresetBtn.Get());
  Step(5);
  ASSERT_TRUE(MessageShown()) << "the offer";
  PressMessage(true);
  Step(5);
  EXPECT_EQ(MessageText(), StrMeta::Get("MSG_NOT_ENOUGH_DIA"));
  EXPECT_FALSE(lobby->Deck()->IsPresetOwned(1));
  EXPECT_EQ(lobby->Deck()->CurrentPresetIndex(), 0);
  EXPECT_EQ(backend.characterWrites, 0);
  account.SetWriter(nullptr);
}

TEST_P(LobbyInteractionTest, BackGestureAtTheLowerRimAsksAfterFiveMoves) {
  // Four drag events at the left rim in the lower half: nothing.
  Drag({40, 700}, {52, 64, 76, 88}, 700);
  EXPECT_FALSE(MessageShown());
  EXPECT_EQ(Lobby()->State(), LobbyMenuState::Home) << "the back gesture never moves a page";
  Drag({40, 700}, {52, 64, 76, 88, 100}, 700);
  ASSERT_TRUE(MessageShown());
}

TEST_P(LobbyInteractionTest, BackKeyAsksOnce) {
  Lobby()->OnBackKey();
  Step(5);
  ASSERT_TRUE(MessageShown());
  Lobby()->OnBackKey();  // a second press while the question is open adds none
  Step(5);
  EXPECT_TRUE(MessageShown());
}

TEST_P(LobbyInteractionTest, MenuChangeSlidesAndIgnoresTapsUntilDone) {
  PopupLobby* lobby = Lobby();
  lobby->ChangeState(LobbyMenuState::Deck);
  Step(2);
  const float x = lobby->DeckPage->Owner()->GetTransform().AnchoredPosition().x;
  EXPECT_GT(x, 0.f) << "the deck page comes in from the right";
  EXPECT_LT(x, LobbyPagePresenter::PageWidth);
  lobby->ChangeState(LobbyMenuState::Shop);  // during the slide
  Step(30);
  EXPECT_EQ(lobby->State(), LobbyMenuState::Deck);
  EXPECT_EQ(lobby->DeckPage->Owner()->GetTransform().AnchoredPosition().x, 0.f);
  EXPECT_FALSE(lobby->Home->Owner()->ActiveSelf());
  // Off the home page the middle place holds the Home tab again, and the deck's icon is the
  // large one.
  EXPECT_TRUE(lobby->Menu->IsHomeButtonShown());
  EXPECT_FLOAT_EQ(lobby->Menu->btn_Deck->Find("Icon")->GetTransform().LocalScale().x, LobbyMenuPresenter::EnlargeRatio);
  EXPECT_FLOAT_EQ(lobby->Menu->btn_Shop->Find("Icon")->GetTransform().LocalScale().x, 1.f);
}

TEST_P(LobbyInteractionTest, WheelTurnsWithTheFingerSpinsOnAndTapsAWidget) {
  PopupLobby* lobby = Lobby();
  LobbyWidgetWheelView* wheel = lobby->Wheel.Get();
  ASSERT_NE(wheel, nullptr);
  EXPECT_FALSE(wheel->IsShown());
  PointerTrigger::On(lobby->Menu->btn_Widget.Get())->Click().Emit();
  Step(20);
  ASSERT_TRUE(wheel->IsShown());
  screen_.Render();
  screen_.Save("lobby_wheel_" + Lang());
  // Slowly along the arc from the top to the right: the wheel turns back, stopping at 0.
  Drag({540, 700}, Path(540, 900, 30), 700);
  EXPECT_EQ(wheel->Model().Rotation(), 0.f);
  // A quick sweep from the right towards the top turns it on and it keeps spinning after release.
  auto& in = engine::input::PointerInput::Get();
  in.Dispatch({PointerEvent::Down, 0, {900, 700}, t_});
  Step(1);
  for (float x : {810.f, 720.f, 630.f, 540.f, 450.f, 360.f, 270.f, 180.f}) {
    in.Dispatch({PointerEvent::Move, 0, {x, 700}, t_ += 0.016});
    Step(1);
  }
  in.Dispatch({PointerEvent::Up, 0, {180, 700}, t_});
  const float released = wheel->Model().Rotation();
  EXPECT_GT(released, 0.f);
  Step(1);
  EXPECT_GT(wheel->Model().Rotation(), released) << "spins on after the release";
  Step(120);
  EXPECT_FALSE(wheel->Model().Spinning());
  EXPECT_LE(wheel->Model().Rotation(), 240.f);
  // Every view shows a widget of the window or nothing.
  for (size_t v = 0; v < wheel->views.size(); ++v) {
    const int w = wheel->Model().WidgetOfView(static_cast<int>(v));
    EXPECT_EQ(wheel->views[v]->ActiveSelf(), w >= 0) << v;
  }
  // A tap on a widget not built yet (event, mail, opening) answers "not yet" and closes the wheel.
  engine::GameObject* later = nullptr;
  for (size_t v = 0; v < wheel->views.size(); ++v) {
    const int w = wheel->Model().WidgetOfView(static_cast<int>(v));
    if (w >= 8 && wheel->views[v]->GetTransform().LocalScale().x > 0.9f) later = wheel->views[v].Get();
  }
  ASSERT_NE(later, nullptr) << "the spin brought the last widgets into view";
  const engine::Vec3 at = later->GetTransform().WorldPosition();
  Tap({at.x, at.y});
  Step(20);
  EXPECT_FALSE(wheel->IsShown());
  EXPECT_TRUE(MessageShown());
  // A widget chosen while the wheel is still opening closes it all the same.
  FacadeManager::Flow->CloseSubPopup(PopupStyle::SubLobbyMessage);
  wheel->Show(true, true);
  Step(2);
  lobby->WidgetTrack->GoToWidget(90000010);
  Step(30);
  EXPECT_FALSE(wheel->IsShown());
}

TEST_P(LobbyInteractionTest, MiniLoadingTextFollowsTheFrameModThree) {
  LobbyMiniLoading* loading = Lobby()->MiniLoading.Get();
  ASSERT_NE(loading, nullptr);
  EXPECT_FALSE(loading->IsShowing()) << "hidden once the lobby has loaded";
  // A fourth frame: the text wraps on its own, so frame 3 shows one dot again.
  loading->sheet.push_back(loading->sheet.front());
  loading->ShowLoading();
  const std::string base = StrMeta::Get("WARM_LOADING");
  std::vector<std::string> seen;
  for (int i = 0; i < 4; ++i) {
    seen.push_back(loading->txt_Load->GetText());
    Step(6);  // 0.1 s
  }
  EXPECT_EQ(seen, (std::vector<std::string>{base + ".", base + "..", base + "...", base + "."}));
  EXPECT_EQ(loading->FrameIndex(), 0);
  loading->HideLoading();
  EXPECT_FALSE(loading->IsShowing());
}

TEST_P(LobbyInteractionTest, LanguageChangeRelabelsAndKeepsTheCards) {
  PopupLobby* lobby = Lobby();
  const size_t cards = FacadeManager::Meta->Card->GetMyThemaCardIDs(ThemaType::Ellie).size();
  ASSERT_GT(cards, 0u);
  const std::string before = lobby->Menu->txt_Shop->GetText();
  StrMeta::SetLang(Kor() ? 10 : 23);
  Step(3);
  EXPECT_NE(lobby->Menu->txt_Shop->GetText(), before);
  EXPECT_EQ(lobby->Menu->txt_Shop->GetText(), StrMeta::Get("SHOP"));
  // No chart store to reload from here: the card chart is kept, not emptied.
  EXPECT_EQ(FacadeManager::Meta->Card->GetMyThemaCardIDs(ThemaType::Ellie).size(), cards);
  StrMeta::SetLang(GetParam());
}

TEST_P(LobbyInteractionTest, SupportPickerListsLendableCardsAndEquipsThePick) {
  PopupLobby* lobby = Lobby();
  lobby->SetState(LobbyMenuState::Deck);
  LobbyDeckPresenter& page = *lobby->DeckPage.Get();
  LobbyDeckEquipPresenter& equip = *page.DeckEquipPresenter.Get();
  LobbyDeckModel& deck = *lobby->Deck();
  // Below the first support level the button only says so.
  ASSERT_GT(FacadeManager::Meta->Config->GetInt("SUPPORT_CARD_1"), 0);
  NetworkBE::CharacterDB* record = const_cast<NetworkBE::CharacterDB*>(DataFacade::Account().GetMyCharacterDB(deck.CurrentCharacterId()));
  ASSERT_NE(record, nullptr);
  record->Level.Level = 0;
  equip.OnSubWindowAnotherThemaCard();
  Step(5);
  EXPECT_TRUE(MessageShown());
  EXPECT_EQ(Sub<PopupSubLobbyAnotherThemaCard>(PopupStyle::SubLobbyAnotherThemaCard), nullptr);
  FacadeManager::Flow->CloseSubPopup(PopupStyle::SubLobbyMessage);
  record->Level.Level = 10;
  ASSERT_GE(deck.SupportSlotCount(), 1);
  // With only one runner bought there is nobody to lend cards.
  ASSERT_EQ(DataFacade::Account().GetMyBuyCharacterCount(RacesType::Runner), 1);
  equip.OnSubWindowAnotherThemaCard();
  Step(5);
  EXPECT_EQ(Sub<PopupSubLobbyAnotherThemaCard>(PopupStyle::SubLobbyAnotherThemaCard), nullptr);
  FacadeManager::Flow->CloseSubPopup(PopupStyle::SubLobbyMessage);
  const_cast<NetworkBE::CharacterDB*>(DataFacade::Account().GetMyCharacterDB(Eleos))->IsBuy = true;
  ASSERT_TRUE(deck.RemoveEquipped(deck.GetCurPresetEquipCards()[11]));
  equip.OnSubWindowAnotherThemaCard();
  Step(20);
  auto* picker = Sub<PopupSubLobbyAnotherThemaCard>(PopupStyle::SubLobbyAnotherThemaCard);
  ASSERT_NE(picker, nullptr);
  ASSERT_FALSE(picker->Cards().empty());
  screen_.Render();
  screen_.Save("lobby_support_picker_" + Lang());
  for (int64_t id : picker->Cards()) EXPECT_NE(FacadeManager::Meta->Card->Get(id)->thema, ThemaType::Ellie);
  const int64_t lent = picker->Cards().front();
  // The grid's first cell shows the first card; a tap picks it, Use lends it.
  MultiReuseComponent* grid = picker->ReusedScroll.Get();
  ASSERT_NE(grid, nullptr);
  ASSERT_TRUE(grid->IsInitComplete());
  CardEquipView* cell = grid->GetAllComponets()[0]->GetComponent<CardEquipView>();
  EXPECT_EQ(cell->GetCardID(), lent);
  EXPECT_EQ(grid->EnrollCount(), static_cast<int>(picker->Cards().size()));
  Tap(cell->Owner());
  EXPECT_EQ(picker->Picked(), lent);
  Tap(picker->btn_Use.Get());
  Step(5);
  EXPECT_EQ(deck.GetCurPresetEquipCards()[11], lent);
  EXPECT_EQ(deck.GetCurAnotherThemaCard(), std::vector<int64_t>{lent});
  // Lent to this preset, it is not offered again.
  equip.OnSubWindowAnotherThemaCard();
  Step(5);
  if (auto* again = Sub<PopupSubLobbyAnotherThemaCard>(PopupStyle::SubLobbyAnotherThemaCard)) {
    EXPECT_EQ(std::count(again->Cards().begin(), again->Cards().end(), lent), 0);
  }
}

TEST_P(LobbyInteractionTest, CardListShowsTheThemeAndEmptiesRowsLeftOver) {
  MetaDataManager& meta = *FacadeManager::Meta;
  const auto characters = meta.Character->GetAllCharacters(true);
  // The character with the most theme cards first, then one with fewer.
  std::vector<const CharacterData*> rows(characters.begin(), characters.end());
  std::sort(rows.begin(), rows.end(), [&meta](const CharacterData* a, const CharacterData* b) {
    return meta.Card->GetMyThemaCardIDs(a->thema).size() > meta.Card->GetMyThemaCardIDs(b->thema).size();
  });
  const CharacterData* big = rows.front();
  // A second character whose theme has fewer cards: the theme with the fewest that has any,
  // or none at all.
  CharacterData fewerRow = *big;
  fewerRow.thema = ThemaType::None;
  size_t least = meta.Card->GetMyThemaCardIDs(big->thema).size();
  for (int t = 1; t <= 16; ++t) {
    const size_t n = meta.Card->GetMyThemaCardIDs(static_cast<ThemaType>(t)).size();
    if (n > 0 && n < least) {
      least = n;
      fewerRow.thema = static_cast<ThemaType>(t);
    }
  }
  const CharacterData* small = &fewerRow;
  FacadeManager::Flow->ChangeSubPopup(PopupSubLobbyCardListInfo::Args{big});
  Step(20);
  auto* list = Sub<PopupSubLobbyCardListInfo>(PopupStyle::SubLobbyCardListInfo);
  ASSERT_NE(list, nullptr);
  screen_.Render();
  screen_.Save("lobby_card_list_" + Lang());
  const std::vector<int64_t> ids = meta.Card->GetMyThemaCardIDs(big->thema);
  EXPECT_EQ(list->RowCards(), ids) << "one row per theme card, in chart order";
  const CardData* first = meta.Card->Get(ids[0]);
  const std::vector<std::string> texts = list->RowTexts(0);
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_NE(texts[0].find(first->name), std::string::npos);
  EXPECT_EQ(texts[0].rfind("Lv ", 0), 0u);
  EXPECT_EQ(texts[1], first->desc);
  FacadeManager::Flow->ChangeSubPopup(PopupSubLobbyCardListInfo::Args{small});
  Step(5);
  const std::vector<int64_t> fewer = meta.Card->GetMyThemaCardIDs(small->thema);
  const std::vector<int64_t> shown = list->RowCards();
  ASSERT_EQ(shown.size(), ids.size());
  EXPECT_TRUE(std::equal(fewer.begin(), fewer.end(), shown.begin()));
  for (size_t i = fewer.size(); i < shown.size(); ++i) {
    EXPECT_EQ(shown[i], 0) << "row " << i << " keeps nothing of the first character";
    EXPECT_EQ(list->RowTexts(i)[0], "");
  }
}

TEST_P(LobbyInteractionTest, TheDeckPageScrollsUprightAndTurnsOnASidewaysDrag) {
  PopupLobby* lobby = Lobby();
  lobby->SetState(LobbyMenuState::Deck);
  Step(60);
  LobbyDeckScrollView& scroll = *lobby->DeckPage->LobbyDeckView_->DeckScrollView.Get();
  const engine::Vec2 mid{540.f, 500.f};
  auto& in = engine::input::PointerInput::Get();
  in.Dispatch({PointerEvent::Down, 0, mid, t_});
  Step(1);
  for (int i = 1; i <= 20; ++i) {
    in.Dispatch({PointerEvent::Move, 0, {mid.x, mid.y + 25.f * static_cast<float>(i)}, t_ += 1.0 / 60.0});
    Step(1);
  }
  in.Dispatch({PointerEvent::Up, 0, {mid.x, mid.y + 500.f}, t_});
  Step(20);
  EXPECT_GT(scroll.GetPosY(), 200.f) << "the page scrolled down";
  EXPECT_EQ(lobby->State(), LobbyMenuState::Deck);
  Drag({300.f, 900.f}, Path(300.f, 900.f, 40), 900.f);
  EXPECT_EQ(lobby->State(), LobbyMenuState::Home);
}

TEST_P(LobbyInteractionTest, TheBuyPanelOpensTheCharactersCardList) {
  PopupLobby* lobby = Lobby();
  lobby->SetState(LobbyMenuState::Deck);
  Step(2);
  LobbyDeckModel& deck = *lobby->Deck();
  for (size_t i = 0; i < deck.Characters().size(); ++i)
    if (deck.Characters()[i].CharacterId == Eleos) deck.SetSelectCharacterIndex(static_cast<int>(i));
  Step(60);
  LobbyDeckEquipView& equip = *lobby->DeckPage->DeckEquipPresenter->View.Get();
  ASSERT_TRUE(equip.IsBuyPanelShown());
  lobby->DeckPage->LobbyDeckView_->DeckScrollView->SetPosY(Const::PIN_AUTO_SCROLL_CHANGE_DECK);
  Step(2);
  Tap(equip.Btn_DetailCardsInfo.Get());
  Step(20);
  auto* list = Sub<PopupSubLobbyCardListInfo>(PopupStyle::SubLobbyCardListInfo);
  ASSERT_NE(list, nullptr);
  const CharacterData* eleos = FacadeManager::Meta->Character->GetCharacter(Eleos);
  EXPECT_EQ(list->RowCards(), FacadeManager::Meta->Card->GetMyThemaCardIDs(eleos->thema));
  EXPECT_EQ(list->txt_Title->GetText(), lobby_view::FormatArgs(StrMeta::Get("CARD_LIST_TITLE"), {Kor() ? "엘레오스" : "Eleos"}));
}

TEST_P(LobbyInteractionTest, FirstStayOnTheHomePageMarksItsTutorialOnce) {
  PopupLobby* lobby = Lobby();
  AccountData& account = DataFacade::Account();
  RefusingBackend backend;
  NewToTheHomePage(backend);
  // Passing through the home page for less than half a second does not count.
  lobby->SetState(LobbyMenuState::Home);
  Step(10);
  lobby->SetState(LobbyMenuState::Deck);
  Step(40);
  EXPECT_FALSE(account.user().CheckFlag.HomeTuto);
  EXPECT_EQ(backend.userWrites, 0);
  // A refused write takes the flag back, so the next stay offers the tutorial again.
  backend.refuseUser = true;
  lobby->SetState(LobbyMenuState::Home);
  Step(40);
  EXPECT_FALSE(account.user().CheckFlag.HomeTuto);
  EXPECT_EQ(backend.userWrites, 1);
  backend.refuseUser = false;
  lobby->SetState(LobbyMenuState::Home);
  Step(40);
  EXPECT_TRUE(account.user().CheckFlag.HomeTuto);
  EXPECT_EQ(backend.userWrites, 2);
  lobby->SetState(LobbyMenuState::Home);
  Step(40);
  EXPECT_EQ(backend.userWrites, 2) << "once set, never written again";
  account.SetWriter(nullptr);
}

// A first stay opens the how-to pages; each Next tap turns a page, the first one included,
// and every page carries its words in the player's language.
TEST_P(LobbyInteractionTest, HowToPagesTurnOnEveryNextAndCarryTheirWords) {
  RefusingBackend backend;
  NewToTheHomePage(backend);
  Lobby()->SetState(LobbyMenuState::Home);
  PopupSubLobbyTutorial* popup = nullptr;
  for (int i = 0; i < 600 && !popup; ++i) {
    Step(1);
    popup = Sub<PopupSubLobbyTutorial>(PopupStyle::SubLobbyTutorial);
  }
  ASSERT_TRUE(popup && popup->Tutorial && popup->Tutorial->TutorialView);
  LobbyTutorialView& view = *popup->Tutorial->TutorialView.Get();
  ASSERT_TRUE(view.Txt_Title && view.Txt_Desc);
  std::vector<std::string> titles;
  for (int page = 0; page < 3; ++page) {
    SCOPED_TRACE(page);
    EXPECT_EQ(popup->Tutorial->curPage, page);
    const std::string title = view.Txt_Title->GetText(), desc = view.Txt_Desc->GetText();
    EXPECT_EQ(title, StrMeta::Get(LobbyTutorialView::TitleId(page)));
    EXPECT_EQ(desc, StrMeta::Get(LobbyTutorialView::DescId(page)));
    EXPECT_NE(title, "No Data");
    EXPECT_NE(desc, "No Data");
    titles.push_back(title);
    if (page < 2) Tap(view.Btn_Next->Owner());
  }
  EXPECT_NE(titles[0], titles[1]);
  EXPECT_NE(titles[1], titles[2]);
  EXPECT_FALSE(view.Btn_Next->Owner()->ActiveSelf()) << "no Next on the last page";
  Tap(view.Btn_Close->Owner());
  Step(20);
  EXPECT_EQ(Sub<PopupSubLobbyTutorial>(PopupStyle::SubLobbyTutorial), nullptr) << "closed";
  DataFacade::Account().SetWriter(nullptr);
}

TEST_P(LobbyInteractionTest, NicknameMarkupShowsAsTyped) {
  LoginPacket login = DataFacade::Account().loginData();
  login.NickName = "<color=red>Zed</color><sprite=3>";
  DataFacade::Account().Set(&login);
  LobbyHomeView& home = *Lobby()->Home->View.Get();
  home.Init();
  const auto items = engine::ui::ParseRichText(home.UserNameText->GetText(), true, false);
  std::string shown;
  for (const auto& item : items) {
    EXPECT_EQ(item.kind, engine::ui::RichItem::Glyph);
    EXPECT_FALSE(item.color.has_value());
    shown += static_cast<char>(item.codepoint);
  }
  EXPECT_EQ(shown, login.NickName);
}

INSTANTIATE_TEST_SUITE_P(Languages, LobbyInteractionTest, ::testing::Values(23, 10), LanguageName);

}  // namespace
}  // namespace lobby_test
