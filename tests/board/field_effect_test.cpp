// Buff icons and effects on a real board: the lanes' root buffs take and free the event
// lines' icon places, firewalls are watched while they stand on their lane, and each buff
// category names its particle effect.
#include <gtest/gtest.h>

#include "client/board/lane/field_dummy.h"
#include "client/board/lane/field_event_line_view.h"
#include "client/board/lane/field_line_object_view.h"
#include "client/board/slot/buff_icon_view.h"
#include "client/board/slot/field_effect_presenter.h"
#include "client/rules/board/buff_container_data.h"
#include "client/rules/board/field_line_data.h"
#include "tests/board/board_scene.h"

namespace {

using namespace harness_cards;

// Four categories have an effect of their own; Core, Creature and None share the ETC one.
TEST(FieldEffectTest, ParticleKeyPerCategory) {
  const std::vector<std::pair<CardCategory, std::string>> cases = {
      {CardCategory::Spell, "Particle/Spell.prefab"},         {CardCategory::ReinForce, "Particle/ReinForce.prefab"},
      {CardCategory::Dominent, "Particle/Dominent.prefab"},   {CardCategory::Fortify, "Particle/Fortify.prefab"},
      {CardCategory::Core, "Particle/ETC.prefab"},            {CardCategory::Creature, "Particle/ETC.prefab"},
      {CardCategory::None, "Particle/ETC.prefab"}};
  for (const auto& [category, key] : cases) EXPECT_EQ(FieldEffectPresenter::ParticleKey(category), key);
}

// BoardScene brings up the whole board for the Demon's side. The cases then call the buff hooks
// themselves, in place of the rules model, so they control exactly which roots come and go.
class FieldEffectBoardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    s.Start();
    s.h.Step(4);
    ASSERT_NE(s.view, nullptr);
    effects = s.root->GetComponent<FieldEffectPresenter>();
    ASSERT_NE(effects, nullptr) << "the board presenter adds it";
  }
  // Only the root id and the category are filled in; the remaining fields keep their defaults.
  static BuffData Root(int64_t root, CardCategory category = CardCategory::Spell) {
    BuffData b;
    b.rootID = root;
    b.buffCategory = category;
    return b;
  }
  BoardScene s{RacesType::Demon};
  FieldEffectPresenter* effects = nullptr;
};

TEST_F(FieldEffectBoardTest, LaneRootBuffsTakeAndFreeTheEventLinesPlaces) {
  FieldLineData* line = s.h.Board().GetLine(2);
  // These hooks are called directly further down, so they must be set. Their being set is also the
  // sign that the effect presenter has subscribed to the lane.
  ASSERT_TRUE(line && line->Buffs && line->Buffs->onRootAdd) << "the lane's root buffs are watched";
  auto icons = BuffIconView::Of(s.view->FieldEventViewList[2]->GetBuffIcons());
  ASSERT_EQ(icons.size(), 2u);
  // As the rules model reports root buffs on lane 2: two places, three buffs.
  engine::GameObject* server = s.view->Line(2)->GetModelPlace(nullptr);
  ASSERT_NE(server, nullptr);
  // Counted beforehand because the server may already have children of its own; only the growth
  // belongs to the bursts.
  const size_t before = server->ChildCount();
  // Roots 5 and 6 take the two places in order. Root 7 finds none free, yet it still adds its
  // burst.
  for (int64_t r : {5, 6, 7}) line->Buffs->onRootAdd(Root(r));
  s.h.Step(3);
  EXPECT_EQ(server->ChildCount(), before + 3) << "every root buff bursts at the lane's server, icon or not";
  EXPECT_EQ(icons[0]->buffRootID, 5);
  EXPECT_EQ(icons[1]->buffRootID, 6);
  // Freeing is immediate, so no step is needed before the check. Place 0 stays empty: root 6 does
  // not move up, and root 7, which had no place, is not put there.
  line->Buffs->onRootRemove(Root(5));
  EXPECT_FALSE(icons[0]->isSet);
  EXPECT_TRUE(icons[1]->isSet);
  auto others = BuffIconView::Of(s.view->FieldEventViewList[1]->GetBuffIcons());
  for (auto* o : others) EXPECT_FALSE(o->isSet) << "other lanes keep their places";
}

TEST_F(FieldEffectBoardTest, FirewallsAreWatchedWhileOnTheirLane) {
  auto& demon = s.h.Main().Demon();
  // Both cards go through the model's own action, so the creature and its view come about as in a
  // match. The wait gives the firewall time to stand on the lane.
  ASSERT_TRUE(demon.ActionUseCard(kCore, 0, -1));
  ASSERT_TRUE(demon.ActionUseCard(kFireWall, 0, -1));
  s.h.StepSeconds(1.5);
  ASSERT_EQ(s.view->Line(0)->FirewallCount(), 1);
  // Two cards were played but there is one record, and its id is matched to the creature on lane 0
  // below.
  ASSERT_EQ(effects->disposeList.size(), 1u);
  auto creature = s.h.Board().GetCreature(0, 0);
  ASSERT_TRUE(creature);
  EXPECT_EQ(effects->disposeList[0].instanceID, creature->InstantId);
  EXPECT_TRUE(creature->Buff->onRootAdd) << "its buffs are watched";
  // Its buffs show on the object's own icon places, beside the model.
  auto* dummy = dynamic_cast<FieldDummy*>(s.view->Line(0)->Firewalls()[0]);
  // The lane lists its firewalls by a more general type, and the cast gives null if the object is
  // of another kind.
  ASSERT_NE(dummy, nullptr);
  auto icons = BuffIconView::Of(dummy->BuffIcons);
  ASSERT_EQ(icons.size(), 2u) << "the object's template carries two places";
  // Unused places are hidden, so an object without buffs shows no empty icons.
  for (auto* icon : icons) EXPECT_FALSE(icon->Owner()->ActiveSelf());
  creature->Buff->onRootAdd(Root(11, CardCategory::Fortify));
  creature->Buff->onRootAdd(Root(12, CardCategory::ReinForce));
  s.h.Step(3);
  EXPECT_EQ(icons[0]->buffRootID, 11);
  EXPECT_EQ(icons[1]->buffRootID, 12);
  EXPECT_TRUE(icons[0]->Owner()->ActiveInHierarchy());
  // The sprite is loaded after the place is taken, which is why the steps come before this check.
  ASSERT_TRUE(icons[0]->icon && icons[0]->icon->GetSprite().texture) << "the category icon arrived";
  creature->Buff->onRootRemove(Root(11, CardCategory::Fortify));
  EXPECT_FALSE(icons[0]->isSet);
  EXPECT_EQ(icons[1]->buffRootID, 12) << "places do not shift";
  // Cancelling drops the record and also clears the hook on the creature. A hook left behind would
  // keep reporting buffs for an object that is no longer watched.
  effects->CancelCreatureEvent(s.view->Line(0)->Firewalls()[0]);
  EXPECT_TRUE(effects->disposeList.empty());
  EXPECT_FALSE(creature->Buff->onRootAdd) << "the watch ends with the record";
}

}  // namespace
