// The Demon's board models in a training match, from the game's own templates: a placed
// creature rises in its summon and settles into its asleep idles, which switch at the idle's
// marker; activated, it plays its activation and idles awake. Its firewall rings and the
// server's eye loop from the object's reset on. Saves screenshots/board_model_*.png.
#include <gtest/gtest.h>

#include "client/match/battle/character_in_game_view.h"
#include "client/match/battle/character_view.h"
#include "client/match/battle/cover_2d_view.h"
#include "platform/engine/anim/animation.h"
#include "tests/match/flow/demon_training_fixture.h"

namespace match_test {
namespace {

using BoardModelAnimationTest = DemonTrainingTest;

// The state a model plays: its timeline's name less the model's.
std::string Playing(const CreatureCharacterView* view) {
  const engine::anim::Animation* timeline = view && view->characterView ? view->characterView->playableDirector : nullptr;
  if (!timeline || !timeline->IsPlaying()) return "";
  return timeline->Owner()->Name().substr(view->ModelName.size() + 1);
}

template <class T>
T* CoverOf(FieldDummy* object) {
  return object && object->Model() ? object->Model()->GetComponentInChildren<T>(true) : nullptr;
}

TEST_P(BoardModelAnimationTest, ACreatureSummonsIdlesAndWakesAndTheCoversLoop) {
  const int64_t core = DeckCards({FieldType::Core}).at(0);
  const int64_t imp = DeckCards({FieldType::Creature}).at(0);
  PlaceFromList(ServerArea(2), core);
  ASSERT_TRUE(RunUntil([&] { return Line(2).Treasure != nullptr; }, 2));
  PlaceFromList(FirewallArea(2), imp);
  ASSERT_TRUE(RunUntil([&] { return Line(2).Creatures.size() == 1; }, 2));
  FieldLineObjectView* lane = view->Line(2);
  ASSERT_TRUE(RunUntil([&] { return lane->Firewalls().size() == 1 && lane->Firewalls()[0]; }, 2));
  auto* creature = dynamic_cast<FieldDummy*>(lane->Firewalls()[0]);
  ASSERT_NE(creature, nullptr);
  ASSERT_TRUE(RunUntil([&] { return creature->Model() != nullptr; }, 5)) << "the model comes";
  auto* model = dynamic_cast<CreatureCharacterView*>(creature->CreatureView());
  ASSERT_NE(model, nullptr) << "the creature's model carries its character view";

  // The summon plays once the object is set, then the asleep idle follows it.
  ASSERT_TRUE(RunUntil([&] { return Playing(model) == "Summon"; }, 2));
  Seconds(0.3);
  screen_.Render();
  screen_.Save("board_model_summon");
  ASSERT_TRUE(RunUntil([&] { return Playing(model) != "Summon"; }, 5)) << "the summon ends";
  EXPECT_EQ(Playing(model), "NoAct_Idle");
  // At the idle's marker the view rolls its next idle: a high roll takes the second one.
  model->roll = [] { return 99; };
  ASSERT_TRUE(RunUntil([&] { return Playing(model) == "NoAct_Idle2"; }, 5)) << "the idles vary";
  model->roll = [] { return 0; };
  ASSERT_TRUE(RunUntil([&] { return Playing(model) == "NoAct_Idle"; }, 5));

  // The firewall's rings turn the two ways and its body floats; the server's eye blinks.
  auto* rings = CoverOf<Cover2DFirewallView>(creature);
  ASSERT_NE(rings, nullptr);
  ASSERT_NE(rings->Circle1, nullptr);
  ASSERT_NE(rings->Circle2, nullptr);
  EXPECT_TRUE(rings->loop) << "started by the object's reset";
  auto angle = [](engine::ui::Graphic* g) { return g->Owner()->GetTransform().LocalEuler().z; };
  const float a1 = angle(rings->Circle1), a2 = angle(rings->Circle2);
  const float y = rings->CoverObject->GetTransform().LocalPosition().y;
  Seconds(0.5);
  EXPECT_GT(angle(rings->Circle1), a1);
  EXPECT_LT(angle(rings->Circle2), a2);
  EXPECT_NE(rings->CoverObject->GetTransform().LocalPosition().y, y);
  auto* server = dynamic_cast<FieldDummy*>(lane->Server());
  auto* eye = CoverOf<Cover2DServerView>(server);
  ASSERT_NE(eye, nullptr);
  EXPECT_TRUE(eye->loop);
  ASSERT_NE(eye->Eye, nullptr);
  EXPECT_TRUE(RunUntil([&] { return !eye->Eye->ActiveSelf(); }, 10)) << "the eye blinks";

  // Activated, it plays its activation and then idles awake.
  ASSERT_TRUE(Main()->Demon().ActiveObject(Line(2).Creatures[0].get()));
  ASSERT_TRUE(RunUntil([&] { return Playing(model) == "Active"; }, 2));
  Seconds(0.3);
  screen_.Render();
  screen_.Save("board_model_active");
  ASSERT_TRUE(RunUntil([&] { return Playing(model) != "Active"; }, 5)) << "the activation ends";
  EXPECT_TRUE(Playing(model) == "Act_Idle" || Playing(model) == "Act_Idle2") << Playing(model);
  Seconds(1);
  screen_.Render();
  screen_.Save("board_model_idle");
}

INSTANTIATE_TEST_SUITE_P(Languages, BoardModelAnimationTest, ::testing::Values(Const::LANG_ENGLISH), lobby_test::LanguageName);

}  // namespace
}  // namespace match_test
