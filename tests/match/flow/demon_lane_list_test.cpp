// The Demon places its servers and creatures through the lane card list of a training match:
// a touch on a lane's server or firewall area opens the list of the fitting deck cards over
// that lane, a first touch on a card marks it, a second one places it there, and a touch on a
// placed creature opens the creature list of its lane.
#include <gtest/gtest.h>

#include "tests/match/flow/demon_training_fixture.h"

namespace match_test {
namespace {

using DemonLaneListTest = DemonTrainingTest;

TEST_P(DemonLaneListTest, EachAreaOpensTheFittingCardsOverItsLane) {
  const std::vector<int64_t> servers =
      DeckCards({FieldType::Core, FieldType::Treasure, FieldType::Trap, FieldType::ActiveTrap});
  const std::vector<int64_t> creatures = DeckCards({FieldType::Creature});
  ASSERT_FALSE(servers.empty());
  ASSERT_FALSE(creatures.empty());
  struct Case {
    int lane;
    bool server;
  };
  for (const Case c : {Case{0, true}, Case{4, false}, Case{2, true}, Case{2, false}}) {
    SCOPED_TRACE(testing::Message() << "lane " << c.lane << (c.server ? " server" : " firewall"));
    EXPECT_FALSE(ListOpen());
    engine::GameObject* area = c.server ? ServerArea(c.lane) : FirewallArea(c.lane);
    ASSERT_TRUE(Reachable(area));
    ASSERT_TRUE(finger.Tap(area));
    ASSERT_TRUE(ListOpen());
    Step(2);  // the list binds its cards a frame later
    const std::vector<int64_t> want = c.server ? servers : creatures;
    std::vector<int64_t> shown = Ids(ListCards());
    ASSERT_FALSE(shown.empty());
    // The list may show fewer than it holds; what it shows is the start of the deck's list.
    EXPECT_EQ(shown, std::vector<int64_t>(want.begin(), want.begin() + static_cast<long>(shown.size())));
    // It hangs over the touched lane.
    EXPECT_NEAR(touch::Centre(List()->Owner()).x, touch::Centre(ServerArea(c.lane)).x, 1.f);
    ASSERT_NE(List()->CloseSubHand.Get(), nullptr);
    ASSERT_TRUE(finger.Tap(List()->CloseSubHand->Owner())) << "its close button";
    EXPECT_FALSE(ListOpen());
  }
}

TEST_P(DemonLaneListTest, TheFirstTouchMarksASecondPlacesAndATouchOnACreatureOpensItsLane) {
  const int64_t core = DeckCards({FieldType::Core}).at(0);
  const int64_t imp = DeckCards({FieldType::Creature}).at(0);
  ASSERT_TRUE(finger.Tap(ServerArea(2)));
  ASSERT_TRUE(RunUntil([&] { return ListCard(core) != nullptr; }, 1));
  ASSERT_TRUE(finger.Tap(ListCard(core)->Owner()));
  EXPECT_TRUE(ListCard(core)->IsSelect()) << "marked";
  Step(10);
  EXPECT_EQ(Line(2).Treasure, nullptr) << "a first touch only marks";
  ASSERT_TRUE(finger.Tap(ListCard(core)->Owner()));
  ASSERT_TRUE(RunUntil([&] { return Line(2).Treasure != nullptr; }, 2)) << "the second touch places the core";
  EXPECT_EQ(Line(2).Treasure->Card.num, core);
  EXPECT_FALSE(ListOpen()) << "the list closes with the play";
  for (int lane : {0, 1, 3, 4}) EXPECT_EQ(Line(lane).Treasure, nullptr);

  PlaceFromList(FirewallArea(2), imp);
  ASSERT_TRUE(RunUntil([&] { return Line(2).Creatures.size() == 1; }, 2)) << "the creature stands in front of it";
  EXPECT_EQ(Line(2).Creatures[0]->Card.num, imp);

  // A touch on the placed creature opens the creature list of its lane.
  FieldLineObjectView* lane = view->Line(2);
  ASSERT_TRUE(RunUntil([&] { return lane->Firewalls().size() == 1 && lane->Firewalls()[0]; }, 2));
  auto* creature = dynamic_cast<FieldDummy*>(lane->Firewalls()[0]);
  ASSERT_NE(creature, nullptr);
  // It answers touches once its model has come.
  ASSERT_TRUE(RunUntil([&] { return creature->Model() && creature->TouchBox && Reachable(creature->TouchBox->Owner()); }, 5));
  ASSERT_TRUE(finger.Tap(creature->TouchBox->Owner()));
  ASSERT_TRUE(ListOpen());
  Step(2);
  EXPECT_EQ(Ids(ListCards()).front(), imp);
  EXPECT_NEAR(touch::Centre(List()->Owner()).x, touch::Centre(ServerArea(2)).x, 1.f);
}

TEST_P(DemonLaneListTest, AFullLaneOpensNoCreatureList) {
  const std::vector<int64_t> creatures = DeckCards({FieldType::Creature});
  ASSERT_GE(creatures.size(), 3u);
  for (size_t k = 0; k < 3; ++k) {
    Rich();
    // The third one comes through a touch on the first creature: the second one stands over
    // the middle of the firewall area by then.
    engine::GameObject* touched = FirewallArea(1);
    if (k == 2) {
      auto* first = dynamic_cast<FieldDummy*>(view->Line(1)->Firewalls().at(0));
      ASSERT_TRUE(first && first->TouchBox);
      touched = first->TouchBox->Owner();
    }
    PlaceFromList(touched, creatures[k]);
    ASSERT_TRUE(RunUntil([&] { return Line(1).Creatures.size() == k + 1; }, 2)) << "creature " << k;
    ASSERT_TRUE(RunUntil([&] { return view->Line(1)->Firewalls().size() == k + 1 && view->Line(1)->Firewalls()[k] &&
                                      view->Line(1)->Firewalls()[k]->Model(); }, 5));
  }
  // Neither a touch on one of its creatures nor the firewall area's request opens a list.
  auto* last = dynamic_cast<FieldDummy*>(view->Line(1)->Firewalls().at(2));
  ASSERT_TRUE(last && last->TouchBox && Reachable(last->TouchBox->Owner()));
  ASSERT_TRUE(finger.Tap(last->TouchBox->Owner()));
  EXPECT_FALSE(ListOpen());
  field->OnClickFirewall(1);
  EXPECT_FALSE(ListOpen());
  ASSERT_TRUE(Reachable(ServerArea(1)));
  ASSERT_TRUE(finger.Tap(ServerArea(1))) << "its server area still opens the server list";
  EXPECT_TRUE(ListOpen());
}

TEST_P(DemonLaneListTest, ALongPressOnAListCardNeitherMarksNorPlays) {
  const int64_t core = DeckCards({FieldType::Core}).at(0);
  ASSERT_TRUE(finger.Tap(ServerArea(3)));
  ASSERT_TRUE(RunUntil([&] { return ListCard(core) != nullptr; }, 1));
  ASSERT_TRUE(finger.Hold(ListCard(core)->Owner(), 1.2));
  EXPECT_FALSE(ListCard(core)->IsSelect());
  ASSERT_TRUE(finger.Tap(ListCard(core)->Owner()));
  EXPECT_TRUE(ListCard(core)->IsSelect()) << "a tap after it is a tap";
  Step(10);
  EXPECT_EQ(Line(3).Treasure, nullptr);
}

// Rect of an object on the screen: lower left and upper right corners.
std::pair<engine::Vec2, engine::Vec2> ScreenRect(engine::GameObject* o) {
  engine::Vec3 c[4];
  o->GetTransform().WorldCorners(c);
  return {{std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y)}, {std::max(c[0].x, c[2].x), std::max(c[0].y, c[2].y)}};
}
bool Overlap(engine::GameObject* a, engine::GameObject* b) {
  const auto [alo, ahi] = ScreenRect(a);
  const auto [blo, bhi] = ScreenRect(b);
  return alo.x < bhi.x && blo.x < ahi.x && alo.y < bhi.y && blo.y < ahi.y;
}

TEST_P(DemonLaneListTest, TheGuideArrowLeavesEveryCardNameReadable) {
  // The guide's filter, as the training guide sets it, marks a card that has cards above and
  // below it in the list.
  const std::vector<int64_t> servers =
      DeckCards({FieldType::Core, FieldType::Treasure, FieldType::Trap, FieldType::ActiveTrap});
  ASSERT_GE(servers.size(), 3u);
  const CardData* middle = Main()->Charts().GetCardData(servers[1]);
  ASSERT_NE(middle, nullptr);
  List()->SetGuide({middle->cardCategory}, {middle->cardStyle}, "");
  auto marked = [this] {
    std::vector<PlayCardView*> out;
    for (PlayCardView* v : ListCards())
      if (v->guideArrow && v->guideArrow->ActiveInHierarchy()) out.push_back(v);
    return out;
  };
  ASSERT_TRUE(Reachable(ServerArea(2)));
  ASSERT_TRUE(finger.Tap(ServerArea(2)));
  ASSERT_TRUE(RunUntil([&] { return !marked().empty(); }, 1)) << "the guide marks a card of the server list";
  const std::vector<PlayCardView*> shown = ListCards();
  ASSERT_NE(marked().back(), shown.front()) << "a card with another above it is marked";
  for (PlayCardView* card : marked()) {
    SCOPED_TRACE(testing::Message() << "the arrow of card " << card->CardId());
    for (PlayCardView* v : shown) {
      ASSERT_NE(v->TestDesc.Get(), nullptr);
      EXPECT_FALSE(Overlap(card->guideArrow.Get(), v->TestDesc->Owner())) << "lies on the name of card " << v->CardId();
    }
    EXPECT_TRUE(Overlap(card->guideArrow.Get(), card->Owner())) << "stays on the card it marks";
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, DemonLaneListTest, ::testing::Values(Const::LANG_ENGLISH), lobby_test::LanguageName);

}  // namespace
}  // namespace match_test
