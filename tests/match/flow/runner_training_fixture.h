#pragma once
// A training match of a Runner player (the lobby account's default character) entered from the
// real lobby, touched through the engine's pointer dispatch; the AI opponent is stopped, so the
// Demon's side moves only when a test moves it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "client/ai/training_ai.h"
#include "client/board/hand/play_card_view.h"
#include "client/board/hand/runner_hand_presenter.h"
#include "client/board/hand/runner_hand_view.h"
#include "client/board/presenter/field_presenter.h"
#include "client/board/presenter/field_view.h"
#include "client/match/flow/training_presenter.h"
#include "client/match/hud/in_game_ui_presenter.h"
#include "client/rules/runner_model.h"
#include "tests/match/flow/training_fixture.h"
#include "tests/support/pointer_touch.h"

namespace match_test {

// The Runner's side: the default character of the lobby's account is a Runner.
class RunnerTrainingTest : public TrainingMatchTest {
 protected:
  void SetUp() override {
    TrainingMatchTest::SetUp();
    touch::Finger::Install(*engine_);
    EnterTraining();
    ASSERT_NE(Main(), nullptr);
    ASSERT_EQ(Main()->GetHomeInfluence(), RacesType::Runner);
    if (auto* training = dynamic_cast<TrainingPresenter*>(Match()); training && training->AI()) training->AI()->Dispose();
    view = Match()->Field()->GetTowerField();
    ASSERT_NE(view, nullptr);
    hand = dynamic_cast<RunnerHandPresenter*>(Match()->IngameUI()->Hand());
    ASSERT_NE(hand, nullptr);
    const std::string objective = Main()->Charts().Text("MSG_GAME_OBJECTIVE");
    ASSERT_TRUE(RunUntil([&] { return Main()->Message().InGameSystemMsg == objective; }, 10));
    ASSERT_TRUE(RunUntil([this] { return Main()->Message().InGameSystemMsg.empty(); }, 10));
    Main()->Runner().Data().credit = 20;
    Main()->Runner().Data().actionPoint = 10;
  }
  // Deals the deck so that its first cards of these kinds sit in the hand's first places, in
  // this order (the match shuffles it).
  void Deal(std::vector<std::vector<FieldType>> kinds) {
    std::vector<std::function<bool(const CardData&)>> picks;
    for (auto& k : kinds)
      picks.push_back([k](const CardData& c) { return std::find(k.begin(), k.end(), c.fieldType) != k.end(); });
    DealWhere(picks);
  }
  // The same with a test of the card for each place.
  void DealWhere(const std::vector<std::function<bool(const CardData&)>>& picks) {
    auto& deck = Main()->Runner().Data().playDeck.deckCards;
    for (size_t place = 0; place < picks.size(); ++place) {
      for (auto& c : deck)
        if (c && c->indexOrder >= static_cast<int>(place) && picks[place](*c)) {
          for (auto& other : deck)
            if (other && other->indexOrder == static_cast<int>(place)) other->indexOrder = c->indexOrder;
          c->indexOrder = static_cast<int>(place);
          break;
        }
    }
    hand->RunnerHand->updateHandCard();
    Step(2);
  }
  // A hand card of that kind (none when the hand holds none).
  PlayCardView* HandCard(std::vector<FieldType> kinds) {
    for (const auto& v : hand->RunnerHand->CardViews)
      if (v && v->Card && v->Owner()->ActiveInHierarchy() &&
          std::find(kinds.begin(), kinds.end(), v->Card->fieldType) != kinds.end())
        return v.Get();
    return nullptr;
  }
  bool Reachable(engine::GameObject* o) {
    return RunUntil([o] { return touch::Reaches(o); }, 6);
  }
  // Two touches on a hand card that needs no target: it is played.
  void Play(PlayCardView* card) {
    ASSERT_TRUE(Reachable(card->Owner()));
    ASSERT_TRUE(finger.Tap(card->Owner()));
    ASSERT_TRUE(finger.Tap(card->Owner()));
  }

  TowerFieldView* view = nullptr;
  RunnerHandPresenter* hand = nullptr;
  touch::Finger finger{[this] { Step(); }};
};

}  // namespace match_test
