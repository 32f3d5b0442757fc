// Lane views and board objects from their templates over the real rules model: adds and
// removals with repositioning, the Demon's buttons, the Runner's faces, the shared badges.
#include <gtest/gtest.h>

#include <algorithm>

#include "client/board/hand/object_camera_view.h"
#include "client/board/lane/enterprise_field_dummy.h"
#include "client/board/lane/field_line_object_view.h"
#include "client/board/lane/field_line_ui_view.h"
#include "client/board/lane/runner_field_dummy.h"
#include "client/board/presenter/match_services.h"
#include "client/framework/UI/effect_components.h"
#include "client/board/slot/slot_tooltip_view.h"
#include "client/match/battle/character_in_game_view.h"
#include "client/match/battle/character_view.h"
#include "client/rules/board/slot_data.h"
#include "client/rules/const_match.h"
#include "tests/board/board_scene.h"

namespace {

using namespace harness_cards;

// Null counts as not shown, so an EXPECT_FALSE also passes for a widget that does not exist. Only
// the object's own flag is read; a hidden parent makes no difference.
bool Shown(const engine::GameObject* o) { return o && o->ActiveSelf(); }

// The state an object's model plays: its character view's timeline, less the model's name.
StateCreature Playing(const CreatureViewLink* link) {
  // Works backwards from a name: the object that owns the current timeline is called ModelName, an
  // underscore and the state's name, so each state is tried until the names match. The loop ends
  // at Run_Approach, and a state placed after it in the enum would read as None. None also stands
  // for another kind of view or for no timeline at all.
  auto* view = dynamic_cast<const CreatureCharacterView*>(link);
  const engine::anim::Animation* timeline =
      view && view->characterView ? view->characterView->playableDirector : nullptr;
  if (!timeline) return StateCreature::None;
  const std::string name = timeline->Owner()->Name();
  for (int i = 0; i <= static_cast<int>(StateCreature::Run_Approach); ++i)
    if (name == view->ModelName + "_" + StateCreatureName(static_cast<StateCreature>(i))) return static_cast<StateCreature>(i);
  return StateCreature::None;
}
// The same question for a component, answered by its owner. A GameObject pointer fits both
// overloads equally well, and the plain function then wins over the template.
template <class C>
bool Shown(const C* c) {
  return c && c->Owner()->ActiveSelf();
}

TEST(LaneView, RemovingAStageMovesTheOnesBehindDown) {
  BoardScene s(RacesType::Demon);
  ASSERT_NE(s.view, nullptr);
  s.Start();
  auto& demon = s.h.Main().Demon();
  auto* lane = s.view->Line(0);
  int added = 0, removed = 0;
  auto a = lane->FirewallAdded().Subscribe([&](FieldObjectView* const&) { ++added; });
  auto r = lane->FirewallRemoved().Subscribe([&](FieldObjectView* const&) { ++removed; });
  for (int64_t c : {kFireWall, kWaterWall, kEarthWall}) ASSERT_TRUE(demon.ActionUseCard(c, 0, -1));
  // Objects appear once their load completes, not within ActionUseCard, so time has to pass before
  // the lane is read.
  s.h.StepSeconds(0.5);
  ASSERT_EQ(lane->FirewallCount(), 3);
  EXPECT_EQ(added, 3);
  // Taken before the removal, so the checks below can tell that the same objects moved and were
  // not built anew.
  FieldObjectView* second = lane->Firewalls()[1];
  FieldObjectView* third = lane->Firewalls()[2];
  ASSERT_TRUE(second && third);
  EXPECT_EQ(third->Owner()->Parent(), lane->LineUIView->FirewallUIPlaces[2]) << "third creature at the third anchor";

  // Removes the creature at lane 0, stage 0. The second then moves from stage 1 to 0 and the third
  // from 2 to 1, each with its UI parent.
  ASSERT_TRUE(s.h.Board().NetCreatureReverseSpawn(0, 0));
  s.h.StepSeconds(0.2);
  ASSERT_EQ(lane->FirewallCount(), 2);
  EXPECT_EQ(removed, 1);
  EXPECT_EQ(lane->Firewalls()[0], second);
  EXPECT_EQ(second->Owner()->Parent(), lane->LineUIView->FirewallUIPlaces[0]);
  EXPECT_EQ(second->Model()->Parent(), lane->FirewallModelPlaces[0]) << "the model moves with its object";
  EXPECT_EQ(third->Owner()->Parent(), lane->LineUIView->FirewallUIPlaces[1]);
  // The packet's stage names an object only with its own id.
  EXPECT_EQ(s.view->GetFieldView(second->GetFieldObjectId(), 0, 0), second);
  // The third creature now stands at stage 1, so its id does not match the object found at 0, 0.
  // An index beyond the board gives null as well.
  EXPECT_EQ(s.view->GetFieldView(third->GetFieldObjectId(), 0, 0), nullptr);
  EXPECT_EQ(s.view->GetFieldView(second->GetFieldObjectId(), 7, 0), nullptr);
  // Target indexes are not stage indexes: two creatures stand in this lane, yet target 0 is empty
  // because no server was placed, and 5 lies past the last creature.
  EXPECT_EQ(lane->GetTargetView(0), nullptr);
  EXPECT_EQ(lane->GetTargetUIPlace(0), nullptr);
  EXPECT_EQ(lane->GetTargetView(5), nullptr);
}

TEST(LaneView, ARecordRemovedWhileItsObjectLoadsNeverShows) {
  BoardScene s(RacesType::Runner);
  ASSERT_NE(s.view, nullptr);
  s.Start();
  auto* lane = s.view->Line(3);
  int added = 0;
  auto a = lane->FirewallAdded().Subscribe([&](FieldObjectView* const&) { ++added; });
  // The last argument is the object id; the checks at the end tell the records apart by it.
  auto record = std::make_shared<CreatureSlotData>(s.h.Env().cards[kFireWall], 0, 3, 42);
  lane->AddFirewall(RacesType::Runner, record);
  lane->RemoveFirewall(*record);  // before the pool's load completes
  auto server = std::make_shared<CreatureSlotData>(s.h.Env().cards[kCore], 0, 3, 43);
  auto other = std::make_shared<CreatureSlotData>(s.h.Env().cards[kTrap], 0, 3, 44);
  lane->AddServer(RacesType::Runner, server);
  lane->AddServer(RacesType::Runner, other);  // supersedes the first load
  // Time enough for the loads to finish, so a creature or a first server arriving late would be
  // caught here.
  s.h.StepSeconds(0.5);
  EXPECT_EQ(lane->FirewallCount(), 0);
  EXPECT_EQ(added, 0);
  ASSERT_NE(lane->Server(), nullptr);
  // The later request wins: 44 stands in the lane, not 43.
  EXPECT_EQ(lane->Server()->GetFieldObjectId(), 44);
}

TEST(LaneView, PlacementGuidesMarkOnlyTheNextFreeStage) {
  BoardScene s(RacesType::Demon);
  ASSERT_NE(s.view, nullptr);
  s.Start();
  ASSERT_TRUE(s.h.Main().Demon().ActionUseCard(kFireWall, 1, -1));
  // Three creatures fill lane 2, while lane 1 holds one. The two lanes cover the partly filled and
  // the full case.
  for (int64_t c : {kFireWall, kWaterWall, kEarthWall}) ASSERT_TRUE(s.h.Main().Demon().ActionUseCard(c, 2, -1));
  s.h.StepSeconds(0.5);
  // The mark belongs on the stage whose index equals the number of creatures present: with one
  // creature in lane 1 that is index 1.
  s.view->SelectGuide(FieldType::Creature);
  auto* one = s.view->UILine(1);
  EXPECT_FALSE(Shown(one->FirewallGuide[0]));
  EXPECT_TRUE(Shown(one->FirewallGuide[1]));
  EXPECT_FALSE(Shown(one->ServerGuide));
  for (auto* g : s.view->UILine(2)->FirewallGuide) EXPECT_FALSE(Shown(g)) << "a full lane marks none";
  // A trap goes where the server stands, so the mark moves there and the one left by the previous
  // call has to go.
  s.view->SelectGuide(FieldType::Trap);
  EXPECT_TRUE(Shown(one->ServerGuide));
  EXPECT_FALSE(Shown(one->FirewallGuide[1]));
}

TEST(BattleGround, CarriesTheCloseUpCameraThatTheBoardAims) {
  BoardScene s(RacesType::Runner);
  ASSERT_NE(s.view, nullptr);
  // Loaded before Start, so that the battle ground is in place when the presenter looks for its
  // camera.
  engine::GameObject* ground = s.Load("InGame/BattleGround.prefab", s.root);
  ASSERT_NE(ground, nullptr);
  auto* camera = ground->GetComponentInChildren<ObjectCameraView>(true);
  ASSERT_NE(camera, nullptr);
  ASSERT_TRUE(camera->ObjectCamera) << "the view gives itself a camera";
  EXPECT_EQ(camera->ObjectCamera->GetClearFlags(), engine::render::Camera::ClearFlags::Nothing)
      << "it paints nothing on screen before the match gives it a target";
  EXPECT_TRUE(camera->Background && camera->Canvas);
  s.Start();
  EXPECT_EQ(s.presenter->ObjectCamera, camera) << "the board presenter finds it on its battle ground";
  EXPECT_EQ(s.view->ObjectCameraView, camera) << "and hands it to the field view, which aims it";
}

TEST(DemonBoard, SlotTooltipAsksTheMatchWhetherItIsSolo) {
  BoardScene s(RacesType::Demon);
  ASSERT_NE(s.view, nullptr);
  s.Start();
  auto* tip = dynamic_cast<RunnerSlotToolTipView*>(s.view->SlotToolTipView);
  ASSERT_NE(tip, nullptr);
  ASSERT_TRUE(tip->isSoloMatch) << "the board presenter links it";
  // Asked at each refresh, so a flag the match sets later still counts.
  for (bool solo : {false, true, false}) {
    s.h.Env().solo = solo;
    EXPECT_EQ(tip->isSoloMatch(), solo);
  }
}

TEST(DemonObject, ItsDialCountsTheRaisesFromTheFirst) {
  BoardScene s(RacesType::Demon);
  ASSERT_NE(s.view, nullptr);
  s.Start();
  ASSERT_TRUE(s.h.Main().Demon().ActionUseCard(kCore, 0, -1));
  s.h.StepSeconds(0.3);
  auto* core = dynamic_cast<EnterpriseFieldDummy*>(s.view->Line(0)->Server());
  ASSERT_NE(core, nullptr);
  ASSERT_NE(core->RaiseUpSlider, nullptr) << "the template gives the object its dial";
  ASSERT_TRUE(core->RaiseUpSlider->Text);
  EXPECT_FALSE(Shown(core->RaiseUpSlider)) << "nothing to count before the first raise";
  core->CurrentActionButton();
  s.h.StepSeconds(0.2);
  ASSERT_EQ(core->CreatureRecord()->RaiseAmount, 1);
  EXPECT_TRUE(Shown(core->RaiseUpSlider));
  // Stricter than Shown: the parents have to be active too, or the number could be set and still
  // not be seen.
  EXPECT_TRUE(core->RaiseUpSlider->Text->Owner()->ActiveInHierarchy());
  EXPECT_EQ(core->RaiseUpSlider->Text->GetText(), "1");
  // Clear of the power badge and the action button on either side of it.
  engine::Vec3 dial[4], button[4], power[4];
  core->RaiseUpSlider->Owner()->GetTransform().WorldCorners(dial);
  core->RaiseUpButton->Owner()->GetTransform().WorldCorners(button);
  core->PowerCount->Owner()->GetTransform().WorldCorners(power);
  // Corner 0 is taken as the left edge and corner 2 as the right one. From left to right the order
  // is power badge, dial, button, and touching edges are accepted.
  EXPECT_LE(dial[2].x, button[0].x);
  EXPECT_GE(dial[0].x, power[2].x);
}

TEST(DemonObject, ButtonsFollowTheObjectsState) {
  BoardScene s(RacesType::Demon);
  ASSERT_NE(s.view, nullptr);
  // Changed before the card is played, so that the creature placed from it has no raises to go
  // through.
  s.h.Env().cards[kFireWall].raiseUp = 0;  // a creature without raise-ups, cost 2
  s.Start();
  auto& demon = s.h.Main().Demon();
  ASSERT_TRUE(demon.ActionUseCard(kFireWall, 0, -1));
  ASSERT_TRUE(demon.ActionUseCard(kCore, 0, -1));
  s.h.StepSeconds(0.3);
  auto* creature = dynamic_cast<EnterpriseFieldDummy*>(s.view->Line(0)->Firewalls()[0]);
  auto* core = dynamic_cast<EnterpriseFieldDummy*>(s.view->Line(0)->Server());
  ASSERT_TRUE(creature && core);
  // Placed, no raise-ups: the cost and, a second later, the activate button.
  EXPECT_EQ(creature->CostCount->GetText(), "2");
  EXPECT_TRUE(Shown(creature->Cost));
  EXPECT_FALSE(Shown(creature->ActiveButton));
  EXPECT_FALSE(Shown(creature->RaiseUpButton));
  // Brings the time since placing to about 1.3 s, past the one second the button waits; at 0.3 s
  // it was still hidden.
  s.h.StepSeconds(1.0);
  EXPECT_TRUE(Shown(creature->ActiveButton));
  EXPECT_FALSE(Shown(creature->CompleteButton));
  // With raise-ups: only the raise button until they are done, then complete.
  EXPECT_TRUE(Shown(core->RaiseUpButton));
  EXPECT_FALSE(Shown(core->ActiveButton));
  EXPECT_FALSE(Shown(core->Cost));
  for (int i = 0; i < 2; ++i) {
    // CurrentActionButton does whatever the object's state offers. Here it raises kCore, which is
    // complete after two raises; further down the same call activates the creature.
    core->CurrentActionButton();
    s.h.StepSeconds(0.2);
  }
  EXPECT_TRUE(core->CreatureRecord()->IsComplete);
  EXPECT_FALSE(Shown(core->RaiseUpButton));
  EXPECT_TRUE(Shown(core->CompleteButton));
  // Activation: the mark, no cost, no activate button.
  creature->CurrentActionButton();
  s.h.StepSeconds(0.2);
  EXPECT_TRUE(creature->CreatureRecord()->IsActive);
  EXPECT_TRUE(Shown(creature->Active));
  EXPECT_FALSE(Shown(creature->Cost));
  EXPECT_FALSE(Shown(creature->ActiveButton));
  // Activation has to reach the model as well as the badges, so the timeline is checked too.
  EXPECT_EQ(Playing(creature->CreatureView()), StateCreature::Active);
  // One pulse per object, however often it is reset.
  creature->ActiveResetUI(true);
  creature->ActiveResetUI(true);
  s.h.Step();
  EXPECT_EQ(creature->PulseCount(), 1);
}

TEST(RunnerObject, CoverUntilActiveThenTheRealModel) {
  BoardScene s(RacesType::Runner);
  ASSERT_NE(s.view, nullptr);
  s.Start();
  auto& demon = s.h.Main().Demon();
  ASSERT_TRUE(demon.ActionUseCard(kCore, 1, -1));
  ASSERT_TRUE(demon.ActionUseCard(kWaterWall, 1, -1));
  s.h.StepSeconds(0.3);
  // For the Runner's side the lane builds RunnerFieldDummy objects; the cast gives null for
  // another kind and the assert below stops the test.
  auto* creature = dynamic_cast<RunnerFieldDummy*>(s.view->Line(1)->Firewalls()[0]);
  auto* core = dynamic_cast<RunnerFieldDummy*>(s.view->Line(1)->Server());
  ASSERT_TRUE(creature && core);
  ASSERT_TRUE(creature->Cover() && core->Cover());
  // The cover differs between a creature and a server, but says nothing about which card lies
  // beneath.
  EXPECT_EQ(creature->Cover()->Name(), "CoverDice2D");
  EXPECT_EQ(core->Cover()->Name(), "CoverTresure2D");
  EXPECT_TRUE(Shown(creature->Cover()));
  EXPECT_FALSE(Shown(creature->Model()));
  EXPECT_FALSE(Shown(creature->Power));
  EXPECT_FALSE(Shown(creature->Cost));
  // Activated through the Demon's rules, not on the view, so the change has to travel from the
  // record to the Runner's object.
  ASSERT_TRUE(demon.ActiveObject(s.h.Board().GetCreature(1, 0).get()));
  s.h.StepSeconds(0.2);
  EXPECT_FALSE(Shown(creature->Cover()));
  EXPECT_TRUE(Shown(creature->Model()));
  EXPECT_TRUE(Shown(creature->Power));
  EXPECT_FALSE(Shown(creature->Cost));
  // Removal destroys the cover and returns the object to the pool.
  engine::GameObject* cover = creature->Cover();
  // The cover is destroyed, so its raw pointer must not be used after the removal; the weak
  // reference can still be asked. The creature's own object goes back to the pool and is merely
  // inactive, which is why it can be read through its pointer below.
  engine::Weak<engine::GameObject> coverRef(cover);
  ASSERT_TRUE(s.h.Board().NetCreatureReverseSpawn(1, 0));
  s.h.StepSeconds(0.2);
  EXPECT_FALSE(coverRef.Alive());
  EXPECT_FALSE(creature->Owner()->ActiveSelf());
  EXPECT_EQ(s.view->Line(1)->FirewallCount(), 0);
}

TEST(BoardObject, SharedBadgesByFieldType) {
  BoardScene s(RacesType::Demon);
  ASSERT_NE(s.view, nullptr);
  s.Start();
  auto& demon = s.h.Main().Demon();
  ASSERT_TRUE(demon.ActionUseCard(kCore, 0, -1));
  ASSERT_TRUE(demon.ActionUseCard(kTreasure, 1, -1));
  ASSERT_TRUE(demon.ActionUseCard(kFireWall, 2, -1));
  s.h.StepSeconds(0.3);
  // Cast to the base class that both sides share, as the badges checked here are the common ones.
  auto* core = dynamic_cast<FieldDummy*>(s.view->Line(0)->Server());
  auto* treasure = dynamic_cast<FieldDummy*>(s.view->Line(1)->Server());
  auto* creature = dynamic_cast<FieldDummy*>(s.view->Line(2)->Firewalls()[0]);
  ASSERT_TRUE(core && treasure && creature);
  EXPECT_TRUE(Shown(core->DeActive));
  EXPECT_TRUE(Shown(core->Power));
  EXPECT_FALSE(Shown(treasure->Power));
  EXPECT_TRUE(Shown(creature->Power));
  // The crash timer: maximum first, then the value, then the seconds left.
  auto* record = creature->CreatureRecord();
  // The text shows what is left: 300,000,000 - 100,000,000 = 200,000,000, displayed as 20, so ten
  // million units make a second. The slider carries the elapsed value itself, 1e8.
  record->CrashTimerMax = 300'000'000;
  record->CrashTimer = 100'000'000;
  s.h.Step(2);
  EXPECT_TRUE(Shown(creature->CrashTimerSlide));
  EXPECT_FLOAT_EQ(creature->CrashTimerSlide->Value(), 1e8f);
  EXPECT_EQ(creature->TimerText->GetText(), "20");
  // Zero means no crash is running, and the slider disappears although the maximum is still set.
  record->CrashTimer = 0;
  s.h.Step(2);
  EXPECT_FALSE(Shown(creature->CrashTimerSlide));
  // The board's selection reset deselects every lane object.
  creature->Select(true);
  ASSERT_TRUE(creature->TouchToggle->IsOn());
  // Passes through 5 so that -1 arrives as a change, whatever the property held before.
  s.presenter->SelectTerminalInstantId.SetValue(5);
  s.presenter->SelectTerminalInstantId.SetValue(-1);
  EXPECT_FALSE(creature->TouchToggle->IsOn());
}

}  // namespace

namespace {

TEST(CreatureState, TheAccessedCreaturePlaysTheAvatarsCounterpart) {
  BoardScene s(RacesType::Runner);
  ASSERT_NE(s.view, nullptr);
  s.Start();
  auto& demon = s.h.Main().Demon();
  ASSERT_TRUE(s.h.Main().Runner().ActionUseCard(kFire, -1, -1));
  s.h.StepSeconds(0.1);
  ASSERT_TRUE(demon.ActionUseCard(kCore, 0, -1));
  ASSERT_TRUE(demon.ActionUseCard(kFireWall, 0, -1));
  // An active firewall is what brings the run into BattleFirewall; the wait below depends on it.
  ASSERT_TRUE(demon.ActiveObject(s.h.Board().GetCreature(0, 0).get()));
  ASSERT_TRUE(s.h.Main().Runner().ActionStartRun(0));
  // Gives up after 30 s, and the assert then ends the test before it reads an accessed slot that
  // may not exist.
  ASSERT_TRUE(s.h.RunUntil([&] { return s.h.Main().GetStateRun() == StateRun::BattleFirewall; }, 30));
  auto creature = s.h.Board().GetAccessSlotData();
  ASSERT_TRUE(creature);
  // The access index counts targets, not stages, so it goes to GetTargetView and not into the
  // Firewalls list.
  FieldObjectView* object = s.view->Line(0)->GetTargetView(s.h.Board().GetAccessIndex());
  ASSERT_NE(object, nullptr);
  auto* model = dynamic_cast<CreatureCharacterView*>(object->CreatureView());
  ASSERT_NE(model, nullptr);
  ASSERT_NE(model->characterView, nullptr) << "the model's timelines";
  // Forgets what the model plays, so that a case asking for nothing reads None.
  auto forget = [model] {
    model->DelayReset();
    // Playing reads None once the timeline is gone. Without this the asleep case would still find
    // Run_Approach, left over from the Trap case before it.
    model->characterView->playableDirector = nullptr;
  };
  struct Case {
    StateAvatar avatar;
    bool active;
    StateCreature expect;
  };
  // The creature's state mirrors the avatar's: when the avatar wins at the firewall the defence
  // fails, and when the avatar fails the defence succeeds.
  const Case cases[] = {
      {StateAvatar::AccessFirewall, true, StateCreature::Bat_Idle},
      {StateAvatar::SuccessFirewall, true, StateCreature::Def_Fail},
      {StateAvatar::FailFirewall, true, StateCreature::Def_Succ},
      {StateAvatar::Treasure, true, StateCreature::Run_Get},
      {StateAvatar::Trap, true, StateCreature::Run_Approach},
      {StateAvatar::AccessFirewall, false, StateCreature::None},  // an asleep creature does not fight
      {StateAvatar::Idle, true, StateCreature::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.avatar));
    // Written straight into the record, so each case chooses awake or asleep without going through
    // the match rules. It has to be set before AvatarState, which reacts to it.
    creature->IsActive = c.active;
    forget();
    s.presenter->AvatarState(c.avatar);
    EXPECT_EQ(Playing(model), c.expect);
  }
  // Avoid: an active creature bypasses and hides after its clip; an asleep one hides at once.
  creature->IsActive = true;
  creature->IsShowObject = true;
  s.presenter->AvatarState(StateAvatar::Avoid);
  EXPECT_EQ(Playing(model), StateCreature::Act_Bypass);
  // Read with no time passed since the call, which shows that the hide waits for the clip.
  EXPECT_TRUE(creature->IsShowObject);
  EXPECT_TRUE(s.h.RunUntil([&] { return !creature->IsShowObject; }, 10)) << "hidden once the clip has played";
  creature->IsActive = false;
  creature->IsShowObject = true;
  s.presenter->AvatarState(StateAvatar::Avoid);
  EXPECT_EQ(Playing(model), StateCreature::NoAct_Bypass);
  // No step lies between the call and this check, so the asleep creature was hidden within
  // AvatarState itself.
  EXPECT_FALSE(creature->IsShowObject);
  // A restart of the avatar cancels the hides still waiting.
  creature->IsActive = true;
  creature->IsShowObject = true;
  s.presenter->AvatarState(StateAvatar::Avoid);
  s.presenter->AvatarState(StateAvatar::ReStart);
  // Lets time pass, so that a hide which survived the restart would have the chance to clear the
  // flag.
  s.h.StepSeconds(1.5);
  EXPECT_TRUE(creature->IsShowObject);
}

}  // namespace

namespace {

// The close-up of the accessed firewall: what the board asks of it, in order.
class CloseUpRecord : public AccessCamLink {
 public:
  // Keeps the flag alone. The object and the callback are dropped, so nothing that waits for the
  // callback will go on in this test.
  void Show(bool isShow, engine::GameObject*, std::function<void()>) override { shows.push_back(isShow); }
  void EndTimer() override {}
  std::vector<bool> shows;
};

// A run reaching an active firewall opens the close-up only after the run message's 1.3 s,
// and not at all when the battle was over within them.
TEST(BattleCamera, TheCloseUpWaitsForTheRunMessageAndSkipsAnEndedBattle) {
  for (const bool endsEarly : {false, true}) {
    SCOPED_TRACE(endsEarly ? "the battle ends within the wait" : "the battle goes on");
    BoardScene s(RacesType::Runner);
    ASSERT_NE(s.view, nullptr);
    CloseUpRecord closeUp;
    // Linked before Start, so the recorder is in place from the first request on.
    s.view->AccessCamView = &closeUp;
    s.Start();
    ASSERT_TRUE(s.h.Main().Runner().ActionUseCard(kFire, -1, -1));
    s.h.StepSeconds(0.1);
    ASSERT_TRUE(s.h.Main().Demon().ActionUseCard(kCore, 0, -1));
    ASSERT_TRUE(s.h.Main().Demon().ActionUseCard(kFireWall, 0, -1));
    ASSERT_TRUE(s.h.Main().Demon().ActiveObject(s.h.Board().GetCreature(0, 0).get()));
    ASSERT_TRUE(s.h.Main().Runner().ActionStartRun(0));
    ASSERT_TRUE(s.h.RunUntil([&] { return s.h.Main().GetStateRun() == StateRun::BattleFirewall; }, 30));
    // Reaching the battle may already have left entries here. They are dropped, and the state is
    // then set again by hand so that the wait starts at a known moment.
    closeUp.shows.clear();
    s.presenter->SetStateRun(StateRun::BattleFirewall);
    // Stops 0.05 s short of the message's time; the 0.1 s step further down ends 0.05 s after it.
    // The two checks thus enclose the moment of opening: at 1.25 s and at 1.35 s for a timer of
    // 1.3 s.
    s.h.StepSeconds(Const::RUN_MSG_TIMER - 0.05);
    EXPECT_TRUE(std::find(closeUp.shows.begin(), closeUp.shows.end(), true) == closeUp.shows.end())
        << "open before the message's time";
    // Changes the state in the match and not through the presenter, so the close-up stays shut
    // only if the state is looked at again after the wait.
    if (endsEarly) s.h.Main().SetStateRun(StateRun::SuccessFirewall);
    s.h.StepSeconds(0.1);
    const bool opened = std::find(closeUp.shows.begin(), closeUp.shows.end(), true) != closeUp.shows.end();
    EXPECT_EQ(opened, !endsEarly);
    // The recorder is declared after the scene and therefore destroyed before it; unlinking keeps
    // the view from holding a dangling pointer while the scene is torn down.
    s.view->AccessCamView = nullptr;
  }
}

}  // namespace
