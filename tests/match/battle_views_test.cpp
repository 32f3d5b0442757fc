// The access camera's wait timer, the access-hand pictures, the avatar's walk, the character
// timelines and the battle dialog's view of its rows.
#include <gtest/gtest.h>

#include <algorithm>

#include "client/match/battle/access_cam_view.h"
#include "client/match/battle/avatar_view_model.h"
#include "client/match/battle/character_in_game_view.h"
#include "client/match/battle/character_view.h"
#include "client/match/battle/cover_2d_view.h"
#include "client/match/battle/creature_battle_view.h"
#include "client/rules/board/battle_field_model.h"
#include "client/rules/skills/skill_styles.h"
#include "platform/engine/anim/animation.h"
#include "tests/match/match_views_fixture.h"

namespace {

using match_test::Skill;

// Gives every object a rect of 100 by 100, so widgets built on it have a size to work with.
engine::GameObject* Child(const std::string& name, engine::GameObject* parent) {
  engine::GameObject* o = engine::GameObject::Create(name, parent);
  o->GetTransform().SetIsRect(true);
  o->GetTransform().SetSizeDelta({100, 100});
  return o;
}

class BattleViewsTest : public match_test::MatchViewsTest {};

// ---- access camera ----

struct CamParts {
  AccessCamView* view;
  engine::GameObject* stage;
};

// Builds the window under its holder and wires the fields before Init. The returned stage is
// nested below the lane because Show moves the window to the stage's grandparent.
CamParts MakeCam(engine::GameObject* canvas, SkylatchMain& main) {
  engine::GameObject* holder = Child("AccessCam", canvas);
  engine::GameObject* window = Child("MiniView", holder);
  window->AddComponent<engine::ui::Image>();
  auto* button = window->AddComponent<engine::widgets::Button>();
  engine::GameObject* sliderObject = Child("TimerSlider", window);
  auto* slider = sliderObject->AddComponent<engine::widgets::Slider>();
  auto* text = Child("TxT_Timer", window)->AddComponent<engine::ui::Text>();
  auto* view = holder->AddComponent<AccessCamView>();
  view->MiniView = button;
  view->TimerSlider = slider;
  view->TxT_Timer = text;
  view->Init(&main);
  // A lane's stage place two levels under the lane.
  engine::GameObject* lane = Child("Lane", canvas);
  engine::GameObject* ui = Child("UI", lane);
  return {view, Child("Stage", ui)};
}

TEST_F(BattleViewsTest, AccessCamCountsTheBattleWaitOnTheMatchClock) {
  // The setting is in milliseconds and TimerLimit counts 10000 units for each, so 10 s becomes
  // 100,000,000.
  h.Env().config["WAIT_BATTLE_TIME"] = 10000;
  auto cam = MakeCam(canvas, h.Main());
  h.Step();
  cam.view->Show(true, cam.stage, nullptr);
  EXPECT_EQ(cam.view->Owner()->Child(0), nullptr) << "the window sits under the stage's grandparent";
  EXPECT_EQ(cam.view->TimerLimit, 10000LL * 10000);
  h.Step();
  // The text shows whole seconds left, rounded down. One step in, slightly less than 10 s remain
  // and it reads 9; after 8.5 s more about 1.5 s remain and it reads 1.
  EXPECT_EQ(cam.view->TxT_Timer->GetText(), "9");
  h.StepSeconds(8.5);
  EXPECT_EQ(cam.view->TxT_Timer->GetText(), "1");
  h.StepSeconds(0.6);
  EXPECT_EQ(cam.view->TxT_Timer->GetText(), "0");
  // A text of 0 only means that less than a second is left. The timer still runs until the full
  // limit has passed.
  EXPECT_TRUE(cam.view->isActiveTimer);
  // The steps now add up to a little over 10.1 s, past the limit, and the count goes back to 0.
  h.StepSeconds(1.0);
  EXPECT_FALSE(cam.view->isActiveTimer) << "ends after 10 s of match clock";
  EXPECT_EQ(cam.view->TimerCount, 0);
}

TEST_F(BattleViewsTest, AccessCamWithoutLimitOrPlace) {
  auto cam = MakeCam(canvas, h.Main());
  h.Step();
  cam.view->Show(true, nullptr, nullptr);
  EXPECT_FALSE(cam.view->isActiveTimer) << "no place: hidden, no timer";
  EXPECT_FALSE(cam.view->MiniView->Owner()->ActiveSelf());
  h.Env().config.erase("WAIT_BATTLE_TIME");
  // A limit of 0 still starts the timer. It ends on the next step, not inside Show, so callers see
  // it active in between.
  cam.view->Show(true, cam.stage, nullptr);  // no WAIT_BATTLE_TIME: a limit of 0
  EXPECT_TRUE(cam.view->isActiveTimer);
  h.Step();
  EXPECT_FALSE(cam.view->isActiveTimer);
}

TEST_F(BattleViewsTest, TouchingTheCamReopensOnceAndTheCountGoesOn) {
  h.Env().config["WAIT_BATTLE_TIME"] = 10000;
  auto cam = MakeCam(canvas, h.Main());
  h.Step();
  int touches = 0;
  cam.view->Show(true, cam.stage, [&] { ++touches; });
  h.StepSeconds(2);
  const int64_t before = cam.view->TimerCount;
  cam.view->OnClickMiniView();
  // The first touch has already hidden the window, so the second must not call the callback again.
  cam.view->OnClickMiniView();
  EXPECT_EQ(touches, 1);
  EXPECT_FALSE(cam.view->MiniView->Owner()->ActiveSelf());
  // Hiding the window does not pause the wait: the count keeps growing while the dialog is open.
  h.StepSeconds(1);
  EXPECT_GT(cam.view->TimerCount, before);
  cam.view->Show(true, cam.stage, nullptr);  // a second show does not restart the count
  EXPECT_GT(cam.view->TimerCount, before);
}

TEST(AccessHandCard, PictureKeys) {
  EXPECT_EQ(AccessHandCardView::BackKey(ThemaType::Rian), "Cards/access_hand_back_1.png");
  EXPECT_EQ(AccessHandCardView::BackKey(ThemaType::Tutorial_Rian), "Cards/access_hand_back_1.png");
  EXPECT_EQ(AccessHandCardView::BackKey(ThemaType::Patria), "Cards/access_hand_back_2.png");
  EXPECT_EQ(AccessHandCardView::BackKey(ThemaType::Qarah), "Cards/access_hand_back_3.png");
  EXPECT_EQ(AccessHandCardView::BackKey(ThemaType::Ellie), "") << "other themes keep the template's back";
  // The flag moves hand card 5 on to picture 6, but card 0 keeps picture 0 with the flag set.
  EXPECT_EQ(AccessHandCardView::FaceKey(5, true), "Cards/access_hand_6.png");
  EXPECT_EQ(AccessHandCardView::FaceKey(5, false), "Cards/access_hand_5.png");
  EXPECT_EQ(AccessHandCardView::FaceKey(0, true), "Cards/access_hand_0.png");
}

// ---- avatar ----

class AvatarTest : public BattleViewsTest {
 protected:
  void SetUp() override {
    // Has to be set before the base SetUp, which runs on the next line. Otherwise the scripted
    // walk could move the avatar as well.
    h.externalBoard = true;  // no scripted walk: the mover under test walks the avatar
    BattleViewsTest::SetUp();
    mover = Child("Board", canvas)->AddComponent<AvatarViewModel>();
    mover->Init(&h.Main());
    mover->avatarView = Child("Avatar", canvas)->AddComponent<RunnerAvatarView>();
    target = Child("Target", canvas);
    // With the avatar at the origin, a move that is a fraction f along stands at (300f, 600f),
    // which gives the positions expected below.
    target->GetTransform().SetWorldPosition({300, 600, 0});
    mover->avatarView->Owner()->GetTransform().SetWorldPosition({0, 0, 0});
  }
  engine::Vec3 At() const { return mover->avatarView->Owner()->GetTransform().WorldPosition(); }
  StateAvatar Avatar() { return h.Board().avatar.state(); }
  AvatarViewModel* mover = nullptr;
  engine::GameObject* target = nullptr;
};

// The fraction is held between 0 and 1, so an overrun of 150 in 100 gives 1 and a negative time
// gives 0. A total of 0 counts as finished, which avoids dividing by it.
TEST(AvatarMove, FractionTable) {
  struct Case {
    int64_t elapsed, total;
    float f;
  } cases[] = {{0, 100, 0}, {50, 100, 0.5f}, {99, 100, 0.99f}, {100, 100, 1}, {150, 100, 1}, {0, 0, 1}, {5, 0, 1}, {-5, 100, 0}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(AvatarViewModel::MoveFraction(c.elapsed, c.total), c.f) << c.elapsed << "/" << c.total;
}

TEST_F(AvatarTest, WalksOnTheMatchClockAndArrivesOnce) {
  h.Board().avatar.SetState(StateAvatar::Run);
  mover->MoveAvatar(target, nullptr, 3000);
  h.StepSeconds(1.5);
  // Half of 3 s is half the way. The avatar covers 100 in x and 200 in y each second, so the
  // tolerances of 3 and 6 both allow 0.03 s of frame timing.
  EXPECT_NEAR(At().x, 150, 3);
  EXPECT_NEAR(At().y, 300, 6);
  EXPECT_TRUE(mover->isMove);
  h.StepSeconds(1.49);
  EXPECT_TRUE(mover->isMove) << "not yet at 3 s";
  // Runs on until the move ends, so the test does not depend on which frame crosses 3 s.
  h.RunUntil([&] { return !mover->isMove; }, 0.1);
  EXPECT_FALSE(mover->isMove);
  EXPECT_EQ(Avatar(), StateAvatar::Access);
  EXPECT_FLOAT_EQ(At().x, 300) << "placed exactly on the target";
  EXPECT_FLOAT_EQ(At().y, 600);
  // Puts the state back to Run so that a second arrival report would show up as Access.
  h.Board().avatar.SetState(StateAvatar::Run);
  h.StepSeconds(0.5);
  EXPECT_EQ(Avatar(), StateAvatar::Run) << "the access is reported once";
}

TEST_F(AvatarTest, OverrunAndZeroTimeLandOnTheTarget) {
  mover->MoveAvatar(target, nullptr, 1000);
  // The time is 2.5 times the length of the move. Without the upper limit on the fraction the
  // avatar would stand at x 750 instead of 300.
  h.StepSeconds(2.5);
  EXPECT_FLOAT_EQ(At().x, 300);
  EXPECT_FLOAT_EQ(At().y, 600);

  // Back to the origin and to Run, so that both the position and the Access seen below must come
  // from the zero-length move.
  mover->avatarView->Owner()->GetTransform().SetWorldPosition({0, 0, 0});
  h.Board().avatar.SetState(StateAvatar::Run);
  mover->MoveAvatar(target, nullptr, 0);
  h.Step();
  EXPECT_EQ(Avatar(), StateAvatar::Access) << "a zero move arrives at the first step";
  EXPECT_FLOAT_EQ(At().x, 300) << "and stands on its target";
  EXPECT_FLOAT_EQ(At().y, 600);
}

TEST_F(AvatarTest, ShadowFollowsItsOwnTargetAndSkipReportsNoAccess) {
  mover->avatarShadowView = Child("Shadow", canvas)->AddComponent<AvatarShadowView>();
  // The shadow starts away from the avatar and has its own target. After 1 s of 2 s it is half-way
  // from 0 to 400 in y, on its own path.
  mover->avatarShadowView->Owner()->GetTransform().SetWorldPosition({100, 0, 0});
  engine::GameObject* shadowTarget = Child("ShadowTarget", canvas);
  shadowTarget->GetTransform().SetWorldPosition({100, 400, 0});
  h.Board().avatar.SetState(StateAvatar::Run);
  mover->MoveAvatar(target, shadowTarget, 2000);
  h.StepSeconds(1.0);
  EXPECT_NEAR(mover->avatarShadowView->Owner()->GetTransform().WorldPosition().y, 200, 4);
  // A skip puts both the avatar and the shadow on their targets at once and sets RunSkip in place
  // of Access.
  mover->MoveSkip();
  EXPECT_FLOAT_EQ(At().x, 300);
  EXPECT_FLOAT_EQ(mover->avatarShadowView->Owner()->GetTransform().WorldPosition().y, 400);
  EXPECT_EQ(Avatar(), StateAvatar::RunSkip);
  // Keeps the clock running to show that the skipped move does not replace RunSkip afterwards.
  h.StepSeconds(0.5);
  EXPECT_EQ(Avatar(), StateAvatar::RunSkip) << "the skipped move reports no access";
  // Hiding the shadow also clears the shadow line on the board, so other code no longer sees a
  // line marked.
  mover->HideShadow();
  EXPECT_FALSE(mover->avatarShadowView->Owner()->ActiveSelf());
  EXPECT_EQ(h.Board().ShadowLineIndex(), BattleFieldModel::kNoLine);
}

// ---- character timelines ----

// A model "Orc" with one timeline object per state name, each a clip of `length` seconds.
CharacterView* MakeModel(engine::GameObject* parent, const std::vector<std::pair<std::string, double>>& timelines) {
  engine::GameObject* model = engine::GameObject::Create("Orc", parent);
  auto* view = model->AddComponent<CharacterView>();
  for (const auto& [state, length] : timelines) {
    // The objects are created in the order of the list, so a test can choose which name a search
    // by "contains" would meet first.
    engine::GameObject* t = engine::GameObject::Create("Orc_" + state, model);
    auto* anim = t->AddComponent<engine::anim::Animation>();
    engine::anim::Clip clip;
    clip.name = "Orc_" + state;
    clip.length = length;
    anim->AddClip(clip);
  }
  return view;
}

TEST_F(BattleViewsTest, TimelineByExactNameBeforeContains) {
  // The longer name comes first, so a "contains" match alone would pick it.
  CharacterView* view = MakeModel(canvas, {{"Act_Idle2", 2.0}, {"Act_Idle", 1.0}, {"Run_Out", 0.5}});
  // The model name is the prefix of each timeline, so asking for "Act_Idle" finds "Orc_Act_Idle"
  // as the exact name.
  view->Init("Orc", nullptr);
  ASSERT_NE(view->GetPlayableDirector("Act_Idle"), nullptr);
  EXPECT_EQ(view->GetPlayableDirector("Act_Idle")->Owner()->Name(), "Orc_Act_Idle");
  EXPECT_EQ(view->GetPlayableDirector("Act_Idle2")->Owner()->Name(), "Orc_Act_Idle2");
  EXPECT_EQ(view->GetPlayableDirector("Run")->Owner()->Name(), "Orc_Run_Out") << "no exact name: contains";
  // An unknown state gives null here, while Play turns the same case into a length of 0 so that
  // callers can wait on it without a check.
  EXPECT_EQ(view->GetPlayableDirector("Grow"), nullptr);
  EXPECT_DOUBLE_EQ(view->Play("Act_Idle"), 1.0);
  EXPECT_DOUBLE_EQ(view->Play("Grow"), 0.0);
}

TEST_F(BattleViewsTest, CreatureFollowUps) {
  engine::GameObject* holder = Child("Creature", canvas);
  engine::GameObject* place = Child("ModelPlace", holder);
  MakeModel(place, {{"Summon", 2.0}, {"NoAct_Idle", 1.0}, {"Act_Idle", 1.0}});
  auto* creature = holder->AddComponent<CreatureCharacterView>();
  // The place must be set before SetModel, which takes the character view from under it and starts
  // the idle timeline.
  creature->ModelPlace = place;
  creature->SetModel();
  ASSERT_NE(creature->characterView, nullptr);
  auto playing = [&] { return creature->characterView->playableDirector->Owner()->Name(); };
  EXPECT_EQ(playing(), "Orc_NoAct_Idle") << "creatures start idling";

  // The result is the length of the timeline in seconds, and the follow-up waits just that long.
  // The checks at 1.9 s and 2.1 s sit on either side of the 2 s.
  EXPECT_FLOAT_EQ(creature->SetAnimation(StateCreature::Summon), 2.0f);
  h.StepSeconds(1.9);
  EXPECT_EQ(playing(), "Orc_Summon");
  h.StepSeconds(0.2);
  EXPECT_EQ(playing(), "Orc_NoAct_Idle");

  // The model has no such timeline, so the length is 0 and the follow-up is due on the next step.
  // It leads to Act_Idle here, where Summon led to NoAct_Idle.
  EXPECT_FLOAT_EQ(creature->SetAnimation(StateCreature::Def_Fail), 0.0f) << "no timeline";
  h.Step();
  EXPECT_EQ(playing(), "Orc_Act_Idle") << "the follow-up comes at once";

  creature->SetAnimation(StateCreature::Summon);
  EXPECT_TRUE(creature->HasPendingDelay());
  // A state without a timeline changes nothing on screen, so dropping the pending follow-up here
  // would leave the creature held on the end of Summon.
  creature->SetAnimation(StateCreature::Grow);  // no timeline: the pending follow-up stays
  EXPECT_TRUE(creature->HasPendingDelay());
  creature->SetAnimation(StateCreature::Act_Idle);  // a timeline: it cancels the follow-up
  EXPECT_FALSE(creature->HasPendingDelay());
}

TEST_F(BattleViewsTest, AvatarStates) {
  engine::GameObject* holder = Child("Avatar", canvas);
  engine::GameObject* place = Child("ModelPlace", holder);
  MakeModel(place, {{"Idle", 1}, {"Run", 1}, {"Bat_Dolpa_Water", 1}, {"Fail_End", 1}});
  auto* view = holder->AddComponent<RunnerAvatarView>();
  view->ModelPlace = place;
  view->SetModel();
  auto* owner = Child("Mover", canvas)->AddComponent<AvatarViewModel>();
  owner->avatarView = view;
  auto playing = [&] { return view->characterView->playableDirector->Owner()->Name(); };
  // The same call is made twice on purpose: the first state a view receives is shown as Idle
  // whatever it is, and the second shows the real timeline.
  owner->SetState(StateAvatar::Run, "");
  EXPECT_EQ(playing(), "Orc_Idle") << "the first state shows Idle";
  owner->SetState(StateAvatar::Run, "");
  EXPECT_EQ(playing(), "Orc_Run");
  // The text picks the variant: "Water" is added to the firewall success name, which selects the
  // matching timeline.
  owner->SetState(StateAvatar::SuccessFirewall, "Water");
  EXPECT_EQ(playing(), "Orc_Bat_Dolpa_Water");
  // Some states map to a timeline with a different name, while others, such as Ready, use their
  // own.
  EXPECT_EQ(AvatarTimelineName(StateAvatar::Trap, ""), "Bomul_Trap");
  EXPECT_EQ(AvatarTimelineName(StateAvatar::Ready, ""), "Ready");
}

// ---- battle dialog ----

struct DialogParts {
  CreatureBattleView* view;
  std::vector<AccessFirewallSubRoutine*> rows;
};

// The rowCount is the size of the row pool and does not depend on how many subroutines the
// creature has. Tests use both a smaller and a larger pool.
DialogParts MakeDialog(engine::GameObject* canvas, int rowCount) {
  engine::GameObject* o = Child("BattleDialog", canvas);
  auto button = [&](const char* name) { return Child(name, o)->AddComponent<engine::widgets::Button>(); };
  auto* action = button("ActionButton");
  auto* cancel = button("CancelButton");
  auto* close = button("CloseButton");
  auto* selectAll = button("SelectAllButton");
  engine::GameObject* runner = Child("RunnerObject", o);
  DialogParts parts{nullptr, {}};
  for (int i = 0; i < rowCount; ++i) {
    engine::GameObject* r = Child("Row" + std::to_string(i), runner);
    auto* row = r->AddComponent<AccessFirewallSubRoutine>();
    // The button sits on the row object itself, while the on and crash marks are children that can
    // be shown separately.
    row->ClickButton = r->AddComponent<engine::widgets::Button>();
    row->ToggleObject = Child("On", r);
    row->CrashObject = Child("Crash", r);
    parts.rows.push_back(row);
  }
  engine::GameObject* s = Child("Slot", o);
  auto* slot = s->AddComponent<AccessFirewallSlot>();
  slot->PushedButton = s->AddComponent<engine::widgets::Button>();
  slot->PushedMark = Child("Pushed", s);
  auto* view = o->AddComponent<CreatureBattleView>();
  view->ActionButton = action;
  view->CancelButton = cancel;
  view->CloseButton = close;
  view->SelectAllButton = selectAll;
  view->RunnerObject = runner;
  // The view and the test share the same row pointers in the same order, so rows[0] is the row of
  // the first subroutine.
  view->SubRoutines = parts.rows;
  view->slotItem = slot;
  view->SelectAllToggle = Child("SelectAllOn", selectAll->Owner());
  view->TotalCreditText = Child("Total", o)->AddComponent<engine::ui::Text>();
  parts.view = view;
  return parts;
}

class BattleDialogTest : public BattleViewsTest {
 protected:
  void SetUp() override {
    BattleViewsTest::SetUp();
    // Both subroutines carry an extra cost, 4 and 6. The second device skill has a credit of 0, so
    // breaking adds nothing to the expected cost, which is then the boost alone.
    constexpr int kMana = static_cast<int>(SkillCreatureStyle::ReverseSpawn_ManaUse);
    skills->byInstance[1] = Skill(5101, SkillType::Creature, kMana, 4);
    skills->byInstance[2] = Skill(5102, SkillType::Creature, kMana, 6);
    h.Env().skills[990001] = Skill(990001, SkillType::Element, 2, 2, 3);
    h.Env().skills[990002] = Skill(990002, SkillType::Element, 3, 1, 0);
  }
  // Creature 7 against device 3 leaves a need of 4, which costs 6 credit. The step after Show lets
  // the dialog run one frame before a test looks at its widgets.
  void Open(DialogParts& d, RacesType races, bool device = true) {
    d.view->Init(&h.Main());
    d.view->Show(true, nullptr, nullptr, nullptr, StateRun::BattleFirewall, races, Creature(7, {1, 2}),
                 device ? Device(3, {990001, 990002}) : nullptr, [this](bool run) { results.push_back(run); }, nullptr);
    h.Step();
  }
  std::vector<bool> results;
};

// A pool of one row still charges for and fires the second subroutine.
TEST_F(BattleDialogTest, SkillsBeyondTheRowPoolStillCount) {
  auto d = MakeDialog(canvas, 1);
  Open(d, RacesType::Runner);
  // This counts the rows on show, not the subroutines. Costs and crash skills come from the
  // controller, so the second subroutine is not lost.
  EXPECT_EQ(d.view->skillCount, 1);
  EXPECT_TRUE(d.rows[0]->Owner()->ActiveSelf());
  EXPECT_EQ(d.view->SelectCrashSkills(), (std::vector<int64_t>{5101, 5102}));
  d.view->SetAllCheck(true);
  // Extra 4 + 6, boost 4 in steps of 2 at 3 = 6, one passive credit per row.
  EXPECT_EQ(d.view->TotalCredit(), 4 + 6 + 6 + 2);
  EXPECT_EQ(d.view->TotalCreditText->GetText(), "18");
  // Turns off the only visible row. The total falls from 18 by its 4 extra and 1 passive credit to
  // 13, and the hidden second subroutine stays paid for.
  d.rows[0]->OnClickButton();
  EXPECT_EQ(d.view->SelectCrashSkills(), (std::vector<int64_t>{5101}));
  EXPECT_EQ(d.view->TotalCredit(), 6 + 6 + 1);
  EXPECT_FALSE(d.view->SelectAllToggle->ActiveSelf());
}

TEST_F(BattleDialogTest, RunnerDecisionLocksBothButtons) {
  auto d = MakeDialog(canvas, 3);
  Open(d, RacesType::Runner);
  EXPECT_FALSE(d.rows[2]->Owner()->ActiveSelf()) << "two subroutines, two rows";
  // More than the total of 18, so the run is accepted and the locking can be seen.
  Runner().credit = 99;
  d.view->SetAllCheck(true);
  EXPECT_TRUE(d.view->ActionButton->Interactable());
  d.view->OnClickAction();
  EXPECT_EQ(results, (std::vector<bool>{true}));
  EXPECT_FALSE(d.view->ActionButton->Interactable());
  EXPECT_FALSE(d.view->CancelButton->Interactable()) << "the give-up button locks after the decision";
  // Calls the handler directly, past the disabled button, to show that the decision itself is
  // guarded and not just the widget.
  d.view->OnClickCancel();
  EXPECT_EQ(results, (std::vector<bool>{true}));
}

TEST_F(BattleDialogTest, CreatureLevelReadsLikeItsCard) {
  auto d = MakeDialog(canvas, 2);
  // MakeDialog leaves this text unset, so it has to be added before Show fills it.
  d.view->txt_CreatureLevel = Child("Level", d.view->Owner())->AddComponent<engine::ui::Text>();
  // The chart's level-0 card is the card before any level-up: its card says Lv.1. A solo
  // match shows every creature at level 1.
  struct Case {
    bool solo;
    int level;
    const char* shown;
  };
  for (Case c : {Case{false, 0, "Lv 1"}, Case{false, 1, "Lv 1"}, Case{false, 4, "Lv 4"}, Case{true, 4, "Lv 1"}}) {
    // Set before Show, because the solo setting overrides the card: level 4 then reads as Lv 1.
    h.Env().solo = c.solo;
    const int level = c.level;
    const char* shown = c.shown;
    auto creature = Creature(7, {1, 2});
    // Only the displayed text is under test. Level 0 is raised to 1, and other levels are shown as
    // they are outside a solo match.
    creature->Card.level = level;
    d.view->Init(&h.Main());
    d.view->Show(true, nullptr, nullptr, nullptr, StateRun::BattleFirewall, RacesType::Runner, creature,
                 Device(3, {990001, 990002}), [](bool) {}, nullptr);
    h.Step();
    EXPECT_EQ(d.view->txt_CreatureLevel->GetText(), shown) << "level " << level;
  }
}

TEST_F(BattleDialogTest, NoDeviceAndDemonViews) {
  auto d = MakeDialog(canvas, 2);
  Open(d, RacesType::Runner, /*device=*/false);
  EXPECT_TRUE(d.view->Owner()->ActiveSelf());
  EXPECT_FALSE(d.view->ActionButton->Interactable()) << "no device: run disabled";
  // Giving up must stay possible without a device, otherwise the runner could not leave the
  // battle.
  EXPECT_TRUE(d.view->CancelButton->Interactable());
  d.view->Close();

  auto demon = MakeDialog(canvas, 2);
  // The Demon only watches, so its dialog offers the close button and hides both buttons that
  // would decide the battle.
  Open(demon, RacesType::Demon);
  EXPECT_TRUE(demon.view->CloseButton->Owner()->ActiveSelf());
  EXPECT_FALSE(demon.view->ActionButton->Owner()->ActiveSelf());
  EXPECT_FALSE(demon.view->CancelButton->Owner()->ActiveSelf());
  demon.rows[0]->OnClickButton();
  EXPECT_FALSE(demon.view->Battle().Rows()[0].On) << "rows are locked for the Demon";
}

TEST_F(BattleDialogTest, HiddenAIAnswer) {
  auto d = MakeDialog(canvas, 2);
  d.view->Init(&h.Main());
  // Show with false prepares the battle but leaves the dialog inactive, so the AI can work with it
  // unseen.
  d.view->Show(false, nullptr, nullptr, nullptr, StateRun::BattleFirewall, RacesType::Runner, Creature(7, {1, 2}),
               Device(3, {990001, 990002}), [this](bool run) { results.push_back(run); }, nullptr);
  EXPECT_FALSE(d.view->IsActive());
  // The need of 4 takes two steps at 3 credit, so 6, and breaking costs 0. The AI can read this
  // value straight after Show.
  EXPECT_EQ(h.Board().Battle.ExpectFullManaCost, 6) << "written at set-up, before any tick";
  // The AI works through this narrower interface, so the calls below use only what it offers.
  AIBattleDialog& ai = *d.view;
  ai.ActivateHidden();
  EXPECT_TRUE(ai.IsActive());
  // Exactly the total of 4 + 6 + 6 + 2. One credit less would turn this run into a give-up.
  Runner().credit = 18;
  ai.SetAllCheck(true);
  ai.OnResult(true);
  EXPECT_EQ(results, (std::vector<bool>{true}));
}

}  // namespace

namespace {

// ---- covers ----

class CoverTest : public BattleViewsTest {};

TEST_F(CoverTest, FirewallCoverFloatsTurnsAndGlows) {
  engine::GameObject* o = Child("Cover", canvas);
  // The object is switched off before the component is added, so the loops must start from Show
  // and not from creation.
  o->SetActive(false);  // placed hidden: waits for Show
  auto* cover = o->AddComponent<Cover2DFirewallView>();
  cover->CoverObject = Child("Body", o);
  cover->Circle1 = Child("Circle1", o)->AddComponent<engine::ui::Image>();
  cover->Circle2 = Child("Circle2", o)->AddComponent<engine::ui::Image>();
  cover->MovingY = 20;
  h.Step();
  cover->Show(true);
  auto y = [&] { return cover->CoverObject->GetTransform().LocalPosition().y; };
  h.StepSeconds(1.0);
  EXPECT_NEAR(y(), 20, 0.5) << "up for 1 s";
  EXPECT_FLOAT_EQ(cover->Circle2->GetColor().a, 0) << "the second ring is dark for the first 1.7 s";
  h.StepSeconds(1.0);
  EXPECT_NEAR(y(), 0, 0.5) << "down for 1 s";
  // At 3.4 s the second ring has had a further 1.7 s to brighten, so its alpha is near its peak.
  h.StepSeconds(1.4);
  EXPECT_GT(cover->Circle2->GetColor().a, 0.6f);
  h.StepSeconds(0.6);  // 4 s
  // 144 degrees in 4 s is 36 degrees a second, or a full turn in 10 s. The two rings turn in
  // opposite directions.
  EXPECT_NEAR(cover->Circle1->Owner()->GetTransform().LocalEuler().z, 144, 1.5);
  EXPECT_NEAR(cover->Circle2->Owner()->GetTransform().LocalEuler().z, -144, 1.5);
  EXPECT_LT(cover->Circle2->GetColor().a, 0.7f) << "falling again";
  cover->Show(false);
  // At 4 s the body is at the bottom and about to rise. An ease left running would lift it clearly
  // within the next half second.
  const float at = y();
  h.StepSeconds(0.5);
  EXPECT_FLOAT_EQ(y(), at) << "hiding stops the running eases at once";
  EXPECT_FALSE(cover->loop);
}

// The board resets an object's look more than once; a cover shown again while it loops keeps
// one set of loops, so its float never climbs past its height.
TEST_F(CoverTest, ShowingALoopingCoverAgainKeepsOneSetOfLoops) {
  engine::GameObject* o = Child("Cover", canvas);
  o->SetActive(false);
  auto* cover = o->AddComponent<Cover2DFirewallView>();
  cover->CoverObject = Child("Body", o);
  cover->MovingY = 20;
  h.Step();
  cover->Show(true);
  h.StepSeconds(0.5);
  // The second Show comes while the first loop is still moving the body. A second set of loops
  // would add its movement to the first and lift the body above 20.
  cover->Show(true);  // half-way up
  float highest = 0;
  // Keeps the highest point over 240 steps, because an overshoot could fall between a few fixed
  // moments. Ending near 20 also shows that the float still reaches its full height.
  for (int i = 0; i < 4 * 60; ++i) {
    h.Step();
    highest = std::max(highest, cover->CoverObject->GetTransform().LocalPosition().y);
  }
  EXPECT_NEAR(highest, 20, 0.5);
}

TEST_F(CoverTest, ServerEyeBlinksBetweenThreeAndSevenSeconds) {
  engine::GameObject* o = Child("Server", canvas);
  o->SetActive(false);
  auto* cover = o->AddComponent<Cover2DServerView>();
  cover->Eye = Child("Eye", o);
  std::vector<std::pair<int, int>> rolls;
  int n = 0;
  // Replaces the random source, which makes the timing exact and records the range of each
  // request. It is set before Show so that the first wait already uses it.
  cover->roll = [&](int lo, int hi) {
    rolls.push_back({lo, hi});
    return ++n % 2 ? hi : 0;  // the longest open wait, then a single blink
  };
  h.Step();
  cover->Show(true);
  // The first roll returns 3999 ms on top of the fixed 3 s, so the eye closes at 6.999 s. The
  // checks at 6.95 s and 7.05 s enclose that moment.
  h.StepSeconds(6.95);
  EXPECT_TRUE(cover->Eye->ActiveSelf()) << "open for 3 + 3.999 s";
  h.StepSeconds(0.1);
  EXPECT_FALSE(cover->Eye->ActiveSelf());
  // Stops here if there were fewer rolls, since the next lines index into the list. The first
  // range sets the open wait and the second decides the kind of blink.
  ASSERT_GE(rolls.size(), 2u);
  EXPECT_EQ(rolls[0], std::make_pair(1, 3999));
  EXPECT_EQ(rolls[1], std::make_pair(0, 99));
}

}  // namespace

namespace {

TEST_F(BattleDialogTest, CloseCallbackThatClosesAgainRunsOnce) {
  auto d = MakeDialog(canvas, 2);
  d.view->Init(&h.Main());
  int closes = 0;
  // There is no result callback here, only a close callback, so the test sees closing without a
  // decision.
  d.view->Show(true, nullptr, nullptr, nullptr, StateRun::BattleFirewall, RacesType::Runner, Creature(7, {1, 2}),
               Device(3, {990001, 990002}), nullptr, [&] {
                 ++closes;
                 // Closing from inside the callback must find the dialog already closing.
                 // Otherwise each call would start another one without end.
                 d.view->Close();
               });
  d.view->Close();
  EXPECT_EQ(closes, 1);
  // The outer Close still finishes its work after the nested call: the dialog is no longer set up
  // and its object is hidden.
  EXPECT_FALSE(d.view->isSetting);
  EXPECT_FALSE(d.view->Owner()->ActiveSelf());
}

}  // namespace
