// A Runner's card that works on a device, in a training match through pointer events: selecting
// it raises the guide button on the fitting object of the strip, and one press on that button
// plays the card once, also on an object bound again (a pooled strip object reused, an element
// replaced in its panel slot).
#include <gtest/gtest.h>

#include <algorithm>

#include "client/board/slot/element_view.h"
#include "client/board/slot/slot_dummy.h"
#include "client/board/slot/slot_view.h"
#include "tests/match/flow/runner_training_fixture.h"

namespace match_test {
namespace {

using RunnerDeviceGuideTest = RunnerTrainingTest;

constexpr int64_t kTuneUp = 21001044;

// The kind of object a device card's skill works on, or None for any other card.
FieldType TargetOf(const CardData& card, const MatchCharts& charts) {
  if (card.fieldType != FieldType::SlotEvent) return FieldType::None;
  for (int64_t id : card.skillIds)
    if (const SkillData* s = charts.GetSkillData(id)) {
      if (s->skillType == SkillType::ElementEvent) return FieldType::Element;
      if (s->skillType == SkillType::ToolEvent) return FieldType::Tool;
      if (s->skillType == SkillType::FoodEvent) return FieldType::Food;
    }
  return FieldType::None;
}

TEST_P(RunnerDeviceGuideTest, OnePressOnARebornObjectsGuideButtonPlaysTheCardOnce) {
  MatchCharts& charts = Main()->Charts();
  // The lobby's Runner deck holds no device card: one of its other cards becomes "Tune-Up",
  // which works on a tool, and the deck's tool is what it works on.
  const CardData* tuneUp = charts.GetCardData(kTuneUp);
  ASSERT_TRUE(tuneUp && TargetOf(*tuneUp, charts) == FieldType::Tool && tuneUp->actionPoint > 0);
  auto& deck = Main()->Runner().Data().playDeck.deckCards;
  ASSERT_TRUE(std::any_of(deck.begin(), deck.end(), [](const auto& c) { return c && c->fieldType == FieldType::Tool; }));
  auto other = std::find_if(deck.begin(), deck.end(), [](const auto& c) {
    return c && c->fieldType != FieldType::Tool && c->indexOrder >= 2;
  });
  ASSERT_NE(other, deck.end());
  const int order = (*other)->indexOrder;
  **other = *tuneUp;
  (*other)->indexOrder = order;
  DealWhere({[](const CardData& c) { return c.fieldType == FieldType::Tool; },
             [](const CardData& c) { return c.num == kTuneUp; }});
  PlayCardView* object = HandCard({FieldType::Tool});
  ASSERT_NE(object, nullptr);
  Play(object);
  SlotView* strip = view->SlotViewObject ? view->SlotViewObject->GetComponent<SlotView>() : nullptr;
  ASSERT_NE(strip, nullptr);
  ASSERT_TRUE(RunUntil([&] { return !strip->Slots().empty() && strip->Slots()[0]->m_SlotData; }, 3))
      << "the played tool shows on the strip";
  SlotDummy* dummy = strip->Slots()[0];
  ASSERT_TRUE(dummy->GuideButton);
  // The object is bound again to the same record, as a replaced element or a reused strip object is.
  for (int i = 0; i < 2; ++i) dummy->Init(dummy->m_FieldPresenter, dummy->m_SlotData);
  Step(2);
  // In a training match the card's echo comes within the press, so a second handler finds the
  // card gone; over the relay it would send the card again. One handler per button.
  EXPECT_EQ(dummy->GuideButton->OnClick().Count(), 1u);
  if (dummy->CloseSubMenu) {
    EXPECT_EQ(dummy->CloseSubMenu->OnClick().Count(), 1u);
  }

  PlayCardView* card = HandCard({FieldType::SlotEvent});
  ASSERT_TRUE(card && card->CardId() == kTuneUp);
  ASSERT_TRUE(Reachable(card->Owner()));
  // The SP clock stands still, so SP changes only by the plays.
  Main()->Runner().PauseActionTimer(true, SpPauseReason::Other);
  Main()->Runner().Data().actionPoint = 10;
  ASSERT_TRUE(finger.Tap(card->Owner()));
  engine::GameObject* guide = dummy->GuideButton->Owner();
  ASSERT_TRUE(RunUntil([&] { return guide->ActiveInHierarchy() && touch::Reaches(guide); }, 3))
      << "the selected card raises the object's guide button";
  const int sp = Main()->Runner().Data().actionPoint;
  const int cost = tuneUp->actionPoint;
  ASSERT_TRUE(finger.Tap(guide));
  ASSERT_TRUE(RunUntil([&] { return Main()->Runner().Data().actionPoint < sp; }, 3)) << "the card was played";
  Seconds(1);
  EXPECT_EQ(Main()->Runner().Data().actionPoint, sp - cost) << "played once for one press";
}

INSTANTIATE_TEST_SUITE_P(Languages, RunnerDeviceGuideTest, ::testing::Values(Const::LANG_ENGLISH),
                         lobby_test::LanguageName);

}  // namespace
}  // namespace match_test
