// The deck page driven by pointer events on the real lobby, in both languages: the character
// carousel (side taps, a swipe, the middle card's popup), the category filter over packed
// tiles, the tooltip's Use and Remove with replace mode, the standby lists' growth, presets
// and the character buy panel. The frames are kept under $SKYLATCH_BUILD_DIR/screenshots/.
#include <gtest/gtest.h>

#include <algorithm>

#include "client/data/card_meta_data.h"
#include "client/data/character_meta_data.h"
#include "client/data/const.h"
#include "client/lobby/card_equip_view.h"
#include "client/lobby/character_card_rect_scroll.h"
#include "client/lobby/character_deck_view.h"
#include "client/lobby/lobby_change_deck_view.h"
#include "client/lobby/lobby_deck_character_view.h"
#include "client/lobby/lobby_deck_equip_presenter.h"
#include "client/lobby/lobby_deck_model.h"
#include "client/lobby/lobby_deck_presenter.h"
#include "client/lobby/lobby_deck_view.h"
#include "client/lobby/lobby_purchases.h"
#include "client/lobby/lobby_top_presenter.h"
#include "client/lobby/preset_slot_view.h"
#include "client/lobby/select_card_tooltip_view.h"
#include "client/lobby/sub_character_info_presenter.h"
#include "client/lobby/lobby_deck_card_presenter.h"
#include "client/lobby/inner_reused_scroll.h"
#include "client/data/meta_data_manager.h"
#include "client/tutorial/guide/lobby_guide_popups.h"
#include "tests/lobby/lobby_fixture.h"
#include "tests/lobby/lobby_pointer_fixture.h"

namespace lobby_test {
namespace {

class LobbyDeckPageTest : public WithRefusingBackend<LobbyPointerTest> {
 protected:
  void SetUp() override {
    WithRefusingBackend::SetUp();
    Lobby()->SetState(LobbyMenuState::Deck);
    WaitForTheMiddleCard();
  }
  LobbyDeckPresenter& Page() const { return *Lobby()->DeckPage.Get(); }
  LobbyDeckModel& Model() const { return *Lobby()->Deck(); }
  LobbyDeckCharacterView& Carousel() const { return *Page().DeckCharacterPresenter->View.Get(); }
  LobbyDeckEquipView& Equip() const { return *Page().DeckEquipPresenter->View.Get(); }
  SelectCardToolTipView& Tooltip() const { return *Page().SelectCardToolTipView_.Get(); }
  LobbyDeckScrollView& Scroll() const { return *Page().LobbyDeckView_->DeckScrollView.Get(); }
  // Until the carousel has glided to its middle card and grown it (or a generous limit).
  void WaitForTheMiddleCard() {
    auto settled = [this] {
      const int c = Carousel().centerIndex.Value();
      return Carousel().IsIdle() && std::abs(Carousel().deckCenterDiffDistances[static_cast<size_t>(c)]) <= 1.f;
    };
    for (int i = 0; i < 600 && !settled(); ++i) Step(1);
    ASSERT_TRUE(settled()) << "the carousel settles";
  }
  CharacterDeckView& Middle() const { return *Carousel().choiceCharacterView.Get(); }
  // Where a card of the carousel is on screen.
  engine::Vec2 CardAt(const CharacterDeckView& card) const { return At(card.rectTf.Get()); }
  // A tile in view: the page scrolled so that it is.
  void TapTile(CardEquipView* tile) {
    ASSERT_NE(tile, nullptr);
    const float y = tile->Owner()->GetTransform().WorldPosition().y;
    if (y < 300.f || y > 1620.f) Scroll().SetPosY(Scroll().GetPosY() + (960.f - y));
    Step(2);
    Tap(tile->Owner());
    // A tooltip low on the screen brings the page up first: until the tile rests.
    float last = tile->Owner()->GetTransform().WorldPosition().y;
    for (int i = 0; i < 600; ++i) {
      Step(1);
      const float now = tile->Owner()->GetTransform().WorldPosition().y;
      if (now == last) break;
      last = now;
    }
  }
  std::vector<int64_t> TileCards() const {
    std::vector<int64_t> out;
    for (const auto& t : Equip().CardEquipViews) out.push_back(t.Get() ? t->GetCardID() : -1);
    return out;
  }
};

TEST_P(LobbyDeckPageTest, TheCarouselMovesOneCardPerSideTapAndChoosesTheNearestAfterASwipe) {
  const int first = Model().SelectCharacterIndex();
  ASSERT_EQ(first, 0) << "the account plays the first character";
  screen_.Render();
  screen_.Save("lobby_deck_carousel_" + Lang());
  // The rating shows on the middle card only; the small cards have no room for it.
  ASSERT_GE(Carousel().DeckList.size(), 2u);
  EXPECT_TRUE(Middle().CharacterRating->Owner()->ActiveInHierarchy());
  EXPECT_FALSE(Carousel().DeckList[1]->CharacterRating->Owner()->ActiveInHierarchy());
  // Left of the first card: nothing; right of the middle card: the next character.
  Tap(CardAt(Middle()) - engine::Vec2{420.f, 0.f});
  WaitForTheMiddleCard();
  EXPECT_EQ(Model().SelectCharacterIndex(), 0);
  Tap(CardAt(Middle()) + engine::Vec2{420.f, 0.f});
  WaitForTheMiddleCard();
  EXPECT_EQ(Model().SelectCharacterIndex(), 1);
  EXPECT_EQ(Carousel().centerIndex.Value(), 1);
  EXPECT_NEAR(CardAt(Middle()).x, At(Carousel().RectSlideBound.Get()).x, 1.f) << "glided to the middle";
  EXPECT_GT(Middle().LayoutWidth(), Carousel().normalWidth) << "the middle card is the large one";
  // A swipe of about two small cards to the left ends further on, on the card nearest the middle.
  const engine::Vec2 from = CardAt(Middle());
  Drag(from, Path(from.x, from.x - 480.f, 30), from.y);
  WaitForTheMiddleCard();
  EXPECT_GT(Model().SelectCharacterIndex(), 1);
  EXPECT_EQ(Lobby()->State(), LobbyMenuState::Deck) << "the carousel's drags never turn the page";
  // The page written once it is left, with the last choice.
  const int writes = backend_.userWrites;
  Lobby()->SetState(LobbyMenuState::Home);
  Step(2);
  EXPECT_EQ(backend_.userWrites, writes + 1);
  EXPECT_EQ(DataFacade::Account().user().SelectCharacter, Model().CurrentCharacterId());
  Lobby()->SetState(LobbyMenuState::Deck);
  Step(2);
  Lobby()->SetState(LobbyMenuState::Home);
  Step(2);
  EXPECT_EQ(backend_.userWrites, writes + 1) << "showing the page without a change writes nothing";
}

TEST_P(LobbyDeckPageTest, TheMiddleCardOpensTheCharacterPopupOnlyWhenBought) {
  Tap(CardAt(Middle()));
  Step(20);
  auto* popup = Sub<PopupSubDeckCharacter>(PopupStyle::SubLobbyCharacterInfo);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->Presenter->Character().num, Model().CurrentCharacterId());
  FacadeManager::Flow->CloseSubPopup(PopupStyle::SubLobbyCharacterInfo);
  Step(5);
  // Eleos is for sale: the buy panel below offers him; his card opens nothing.
  Tap(CardAt(Middle()) + engine::Vec2{420.f, 0.f});
  WaitForTheMiddleCard();
  ASSERT_EQ(Model().CurrentCharacterId(), Eleos);
  EXPECT_TRUE(Middle().Lock->ActiveSelf());
  Tap(CardAt(Middle()));
  Step(20);
  EXPECT_EQ(Sub<PopupSubDeckCharacter>(PopupStyle::SubLobbyCharacterInfo), nullptr);
  EXPECT_TRUE(Equip().IsBuyPanelShown());
}

// The deck page's two hints, each touched as a player touches it: the title row's hint button
// (the deck's eight guide lines) and the character popup's guide button. Each bubble stays on
// the screen, clear of its button and of the top bar, and goes away at a touch, leaving its
// page as it was.
TEST_P(LobbyDeckPageTest, TheHintAndTheCharacterGuideButtonsOpenTheirBubbles) {
  auto guide = [this] { return Sub<PopupSubGuide>(PopupStyle::SubLobbyGuide); };
  std::string deckLines;
  for (int i = 1; i <= 8; ++i) deckLines += (i > 1 ? "\n" : "") + StrMeta::Get("MSG_DECK_GUIDE_" + std::to_string(i));
  ASSERT_NE(deckLines.find(StrMeta::Get("MSG_DECK_GUIDE_8")), std::string::npos);
  struct Box {
    engine::Vec3 c[4];
    explicit Box(const engine::GameObject* o) { o->GetTransform().WorldCorners(c); }
    bool Overlaps(const Box& o) const {
      return c[0].x < o.c[2].x && o.c[0].x < c[2].x && c[0].y < o.c[2].y && o.c[0].y < c[2].y;
    }
  };
  const Box topBar(Lobby()->Top->View->Owner());
  auto check = [&](const engine::GameObject* button, const std::string& want, const char* shot) {
    ASSERT_EQ(guide(), nullptr);
    Tap(button);
    Step(5);
    PopupSubGuide* bubble = guide();
    ASSERT_NE(bubble, nullptr) << shot;
    EXPECT_EQ(bubble->GuideView->TxT_Guide->GetText(), want) << shot;
    const Box window(bubble->GuideView->window.Get());
    EXPECT_GE(window.c[0].x, 0.f) << shot << ": whole on the screen";
    EXPECT_LE(window.c[2].x, 1080.f) << shot;
    EXPECT_GE(window.c[0].y, 0.f) << shot;
    EXPECT_LE(window.c[2].y, 1920.f) << shot;
    EXPECT_FALSE(window.Overlaps(Box(button))) << shot << ": the button stays in sight";
    EXPECT_FALSE(window.Overlaps(topBar)) << shot << ": so does the top bar";
    screen_.Render();
    screen_.Save(std::string(shot) + "_" + Lang());
    Tap(bubble->GuideView->BackGround->Owner());
    Step(5);
    EXPECT_EQ(guide(), nullptr) << shot << ": a touch closes it";
  };
  check(Equip().HintBtn.Get(), deckLines, "lobby_deck_hint");
  Tap(CardAt(Middle()));
  Step(20);
  auto* popup = Sub<PopupSubDeckCharacter>(PopupStyle::SubLobbyCharacterInfo);
  ASSERT_NE(popup, nullptr);
  check(popup->Presenter->InfoView->Btn_Guide.Get(), StrMeta::Get("MSG_CHARACTER_GUIDE"), "lobby_character_guide");
  EXPECT_NE(Sub<PopupSubDeckCharacter>(PopupStyle::SubLobbyCharacterInfo), nullptr) << "the character popup stays";
}

TEST_P(LobbyDeckPageTest, TheFilterShowsOneKindPackedFromTheFirstTile) {
  MetaDataManager& meta = *FacadeManager::Meta;
  // A deck of three cards in slots 0, 5 and 9.
  const std::vector<int64_t> theme = meta.Card->GetMyThemaCardIDs(ThemaType::Ellie);
  for (int s = 0; s < 12; ++s) Model().SetCurPresetEquipCardID(s, 0, false);
  Model().SetCurPresetEquipCardID(0, theme[0], false);
  Model().SetCurPresetEquipCardID(5, theme[5], false);
  Model().SetCurPresetEquipCardID(9, theme[9], false);
  Page().DeckEquipPresenter->ReEquipCardSetting(true);
  EXPECT_EQ(TileCards(), (std::vector<int64_t>{theme[0], theme[5], theme[9], 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  // A full deck again, then only its event cards, in slot order.
  for (int s = 0; s < 12; ++s) Model().SetCurPresetEquipCardID(s, theme[static_cast<size_t>(s)], false);
  Scroll().SetPosY(Const::PIN_AUTO_SCROLL_CHANGE_DECK);
  Step(2);
  Tap(Equip().EventViewBtn.Get());
  std::vector<int64_t> events;
  for (int s = 0; s < 12; ++s)
    if (MetaDataManager::IsBattleEventSeriseCard(meta.Card->Get(theme[static_cast<size_t>(s)])->fieldType))
      events.push_back(theme[static_cast<size_t>(s)]);
  ASSERT_FALSE(events.empty());
  ASSERT_LT(events.size(), 12u);
  events.resize(12, 0);
  EXPECT_EQ(TileCards(), events);
  EXPECT_EQ(Equip().CardShowType, LobbyDeckEquipView::BtnType::Event);
  screen_.Render();
  screen_.Save("lobby_deck_filter_" + Lang());
  Tap(Equip().AllViewBtn.Get());
  EXPECT_EQ(TileCards(), std::vector<int64_t>(theme.begin(), theme.begin() + 12));
}

TEST_P(LobbyDeckPageTest, UseIntoAFullDeckStartsReplaceModeAndASlotTapSwaps) {
  const std::vector<int64_t> standby = Model().GetCurPresetFromCards(FromCardType::Thema);
  ASSERT_GE(standby.size(), 2u);
  ASSERT_TRUE(std::none_of(Model().GetCurPresetEquipCards().begin(), Model().GetCurPresetEquipCards().end(),
                           [](int64_t id) { return id == 0; }));
  // The event filter on, to see Use switch it back to every card.
  Scroll().SetPosY(Const::PIN_AUTO_SCROLL_CHANGE_DECK);
  Step(2);
  Tap(Equip().EventViewBtn.Get());
  TapTile(Page().StandbyTile(FromCardType::Thema, 1));
  ASSERT_TRUE(Tooltip().IsShown());
  EXPECT_EQ(Tooltip().CardID(), standby[1]);
  EXPECT_TRUE(Tooltip().ChoiceDeckUse->ActiveSelf());
  EXPECT_FALSE(Tooltip().ChoiceDeckRemove->ActiveSelf());
  screen_.Render();
  screen_.Save("lobby_deck_tooltip_" + Lang());
  Tap(Tooltip().ChoiceDeckUse.Get());
  Step(20);
  ASSERT_TRUE(Page().IsStandbyChangeCard);
  EXPECT_TRUE(Page().LobbyChangeView->IsShown());
  EXPECT_EQ(Equip().CardShowType, LobbyDeckEquipView::BtnType::AllView);
  EXPECT_NEAR(Scroll().GetPosY(), Const::PIN_AUTO_SCROLL_CHANGE_DECK, 0.5f);
  // Every tile and the banner are on screen now.
  for (size_t t : {size_t{0}, size_t{11}}) {
    const float y = Page().SlotTile(t)->Owner()->GetTransform().WorldPosition().y;
    EXPECT_GT(y, 150.f) << t;
    EXPECT_LT(y, 1770.f) << t;
  }
  screen_.Render();
  screen_.Save("lobby_deck_replace_" + Lang());
  const int64_t replaced = Model().GetCurPresetEquipCards()[3];
  TapTile(Page().SlotTile(3));
  EXPECT_FALSE(Page().IsStandbyChangeCard);
  EXPECT_EQ(Model().GetCurPresetEquipCards()[3], standby[1]);
  EXPECT_EQ(Model().GetCurPresetFromCards(FromCardType::Thema).back(), replaced) << "back at the end of its list";
  // Remove from an equipped card's tooltip.
  const int64_t first = Model().GetCurPresetEquipCards()[0];
  TapTile(Page().SlotTile(0));
  ASSERT_TRUE(Tooltip().ChoiceDeckRemove->ActiveSelf());
  Tap(Tooltip().ChoiceDeckRemove.Get());
  EXPECT_EQ(Model().GetCurPresetEquipCards()[0], 0);
  EXPECT_EQ(Model().GetCurPresetFromCards(FromCardType::Thema).back(), first);
  EXPECT_FALSE(Tooltip().IsShown());
}

TEST_P(LobbyDeckPageTest, ASupportCardOverTheLimitWaitsInReplaceModeWithTheSupportTilesBlinking) {
  AccountData& account = DataFacade::Account();
  const_cast<NetworkBE::CharacterDB*>(account.GetMyCharacterDB(Eleos))->IsBuy = true;
  const_cast<NetworkBE::CharacterDB*>(account.GetMyCharacterDB(Model().CurrentCharacterId()))->Level.Level = 99;
  const int slots = Model().SupportSlotCount();
  ASSERT_GE(slots, 1);
  const std::vector<int64_t> lent = FacadeManager::Meta->Card->GetMyThemaCardIDs(FacadeManager::Meta->Character->GetCharacter(Eleos)->thema);
  ASSERT_GT(static_cast<int>(lent.size()), slots);
  // Every support slot used, with room left in the deck.
  for (int i = 0; i < slots; ++i) ASSERT_TRUE(Model().RemoveEquipped(Model().GetCurPresetEquipCards()[static_cast<size_t>(11 - i)]));
  ASSERT_TRUE(Model().RemoveEquipped(Model().GetCurPresetEquipCards()[static_cast<size_t>(11 - slots)]));
  for (int i = 0; i < slots; ++i) Page().UseSupportCard(lent[static_cast<size_t>(i)]);
  ASSERT_EQ(Model().GetCurAnotherThemaCardCount(), slots);
  Page().DeckEquipPresenter->ReEquipCardSetting(true);
  // One more: refused by the limit, it waits for a card to replace.
  Page().UseSupportCard(lent[static_cast<size_t>(slots)]);
  EXPECT_TRUE(Page().IsStandbyChangeCard);
  int blinking = 0;
  for (const auto& t : Equip().CardEquipViews) {
    EXPECT_EQ(t->IsBlinking(), t->IsAnotherThemaCard()) << t->GetIndex();
    blinking += t->IsBlinking();
  }
  EXPECT_EQ(blinking, slots);
  // A support tile tapped: support for support is always allowed.
  CardEquipView* support = nullptr;
  for (const auto& t : Equip().CardEquipViews)
    if (t->IsAnotherThemaCard()) support = t.Get();
  ASSERT_NE(support, nullptr);
  const int64_t out = support->GetCardID();
  TapTile(support);
  EXPECT_FALSE(Page().IsStandbyChangeCard);
  EXPECT_FALSE(Model().IsAnotherThemaCard(out));
  EXPECT_TRUE(Model().IsAnotherThemaCard(lent[static_cast<size_t>(slots)]));
}

TEST_P(LobbyDeckPageTest, ATooltipNearTheBottomBringsThePageUpByWhatIsMissing) {
  Scroll().SetPosY(0.f);
  Step(2);
  CardEquipView* tile = Page().SlotTile(4);  // the second row, low on the first screen
  ASSERT_NE(tile, nullptr);
  const float y = tile->Owner()->GetTransform().WorldPosition().y;
  const float needed = Tooltip().WindowSizeY() + 100.f;
  ASSERT_LT(y, needed) << "the tile is low enough to need it";
  ASSERT_GT(y, 160.f) << "and on screen, above the menu bar";
  Tap(tile->Owner());
  Step(30);
  ASSERT_TRUE(Tooltip().IsShown());
  EXPECT_NEAR(Scroll().GetPosY(), needed - y, 0.5f);
}

TEST_P(LobbyDeckPageTest, StandbyListsAreAsTallAsTheirRowsAndGrowPastTheirTiles) {
  LobbyDeckCardPresenter& shared = *Page().DeckCardPresenter[1].Get();
  LobbyDeckCardView& view = *shared.LobbyDeckCardView_.Get();
  const int count = Model().GetCurPresetFromCardCount(FromCardType::Shared);
  ASSERT_GT(count, 0);
  EXPECT_FLOAT_EQ(view.layout->min_height, view.baseSizeY + view.cardSizeY * static_cast<float>(InnerReUsedScroll::GetLine(count)));
  // Past the fifteen tiles made at first: more tiles, every card shown.
  const int64_t extra = Model().GetCurPresetFromCards(FromCardType::Shared).front();
  for (int i = 0; i < Const::MAX_ALL_COMMON_DECK_COUNT + 2 - count; ++i) shared.AddCard(extra);
  const int grown = Model().GetCurPresetFromCardCount(FromCardType::Shared);
  Step(2);
  EXPECT_GE(view.UsedScroll->CardViewList().size(), static_cast<size_t>(grown));
  EXPECT_TRUE(view.UsedScroll->CardViewList()[static_cast<size_t>(grown - 1)]->Owner()->ActiveSelf());
  EXPECT_FLOAT_EQ(view.layout->min_height, view.baseSizeY + view.cardSizeY * static_cast<float>(InnerReUsedScroll::GetLine(grown)));
  EXPECT_EQ(InnerReUsedScroll::GetLine(0), 0);
  EXPECT_EQ(InnerReUsedScroll::GetLine(4), 1);
  EXPECT_EQ(InnerReUsedScroll::GetLine(5), 2);
}

TEST_P(LobbyDeckPageTest, AnOwnedPresetIsShownAndABoughtOneStartsWithTheThemeCards) {
  AccountData& account = DataFacade::Account();
  const int price = Lobby()->Purchases()->PresetPrice();
  account.user().Inventory.FreeDiamond = price;
  account.SetDia(price);
  PresetSlotView& second = *Equip().PresetBtnList[1].Get();
  Scroll().SetPosY(0.f);
  Step(2);
  EXPECT_TRUE(second.LockImage->ActiveSelf());
  Tap(second.PresetBtn.Get());
  Step(5);
  ASSERT_TRUE(MessageShown()) << "the offer";
  PressMessage(true);
  Step(5);
  EXPECT_TRUE(Model().IsPresetOwned(1));
  EXPECT_EQ(Model().CurrentPresetIndex(), 1);
  EXPECT_FALSE(second.LockImage->ActiveSelf());
  EXPECT_TRUE(second.IsSelected());
  const std::vector<int64_t> theme = FacadeManager::Meta->Card->GetMyThemaCardIDs(ThemaType::Ellie);
  EXPECT_EQ(TileCards(), std::vector<int64_t>(theme.begin(), theme.begin() + 12));
  EXPECT_EQ(account.Dia(), 0);
  // Back to the first: no message, the first preset's cards.
  Tap(Equip().PresetBtnList[0]->PresetBtn.Get());
  EXPECT_EQ(Model().CurrentPresetIndex(), 0);
  EXPECT_FALSE(MessageShown());
}

TEST_P(LobbyDeckPageTest, TheBuyPanelSellsTheCharacterWithItsStarterCards) {
  AccountData& account = DataFacade::Account();
  Tap(CardAt(Middle()) + engine::Vec2{420.f, 0.f});
  WaitForTheMiddleCard();
  ASSERT_EQ(Model().CurrentCharacterId(), Eleos);
  ASSERT_TRUE(Equip().IsBuyPanelShown());
  const CharacterData& eleos = *FacadeManager::Meta->Character->GetCharacter(Eleos);
  EXPECT_EQ(Equip().txt_BuyPrice->GetText(), "<sprite=0> " + std::to_string(eleos.price));
  // The small tiles show his theme cards once they exist.
  for (int i = 0; i < 300 && Equip().miniViewList.size() < 12; ++i) Step(1);
  Step(10);
  const std::vector<int64_t> theme = FacadeManager::Meta->Card->GetMyThemaCardIDs(eleos.thema);
  for (size_t i = 0; i < Equip().miniViewList.size(); ++i)
    EXPECT_EQ(Equip().miniViewList[i]->GetCardID(), i < theme.size() ? theme[i] : 0) << i;
  Scroll().SetPosY(Const::PIN_AUTO_SCROLL_CHANGE_DECK - 200.f);
  Step(5);
  screen_.Render();
  screen_.Save("lobby_deck_buy_panel_" + Lang());
  // The panel covers the tiles, not the filter row above them: a tap on a filter reaches it.
  engine::Vec3 filter[4], panel[4];
  Equip().AllViewBtn->GetTransform().WorldCorners(filter);
  Equip().goCharacterBuyPanel->GetTransform().WorldCorners(panel);
  EXPECT_LE(panel[1].y, filter[0].y) << "the panel's top edge under the filters' bottom edge";
  Tap(Equip().CreatureViewBtn.Get());
  EXPECT_EQ(Equip().CardShowType, LobbyDeckEquipView::BtnType::Creature);
  Tap(Equip().AllViewBtn.Get());
  EXPECT_EQ(Equip().CardShowType, LobbyDeckEquipView::BtnType::AllView);
  // Too little dia: said so, nothing bought.
  account.user().Inventory.FreeDiamond = eleos.price - 1;
  account.SetDia(eleos.price - 1);
  Tap(Equip().Btn_Buy.Get());
  Step(5);
  PressMessage(true);
  EXPECT_EQ(MessageText(), StrMeta::Get("MSG_NOT_ENOUGH_DIA"));
  PressMessage(false);
  EXPECT_FALSE(account.GetMyCharacterDB(Eleos)->IsBuy);
  // Enough: bought, the panel gone, the purchase popup shown.
  account.user().Inventory.FreeDiamond = eleos.price;
  account.SetDia(eleos.price);
  Tap(Equip().Btn_Buy.Get());
  Step(5);
  PressMessage(true);
  Step(20);
  EXPECT_TRUE(account.GetMyCharacterDB(Eleos)->IsBuy);
  EXPECT_FALSE(Equip().IsBuyPanelShown());
  EXPECT_NE(Sub<PopupBase>(PopupStyle::SubLobbyBuyCharacter), nullptr);
  EXPECT_FALSE(Middle().Lock->ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Languages, LobbyDeckPageTest, ::testing::Values(23, 10), LanguageName);

}  // namespace
}  // namespace lobby_test
