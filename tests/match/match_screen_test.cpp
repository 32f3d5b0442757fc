// The battle dialog, the access camera window, the in-match messages and the result screen
// (victory and defeat), drawn offscreen from their templates in Korean and English; the frames
// are kept under $SKYLATCH_BUILD_DIR/screenshots/.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <utility>
#include <SDL.h>
#include <nlohmann/json.hpp>

#include "client/data/card_meta_data.h"
#include "client/data/data_hooks.h"
#include "client/data/str_meta.h"
#include "client/framework/UI/framework_components.h"
#include "client/framework/assets/g_resource_manager.h"
#include "client/framework/assets/object_pool.h"
#include "client/framework/facade_manager.h"
#include "client/match/battle/access_cam_view.h"
#include "client/match/battle/avatar_view_model.h"
#include "client/match/battle/character_in_game_view.h"
#include "client/match/battle/character_view.h"
#include "client/match/battle/creature_battle_view.h"
#include "client/match/hud/in_game_slider_views.h"
#include "client/match/hud/match_view_components.h"
#include "client/match/hud/match_view_links.h"
#include "client/match/message/in_game_dialogue_message_view.h"
#include "client/match/message/in_game_msg_presenter.h"
#include "client/match/message/in_game_system_msg_view.h"
#include "client/match/message/ingame_result_view.h"
#include "client/rules/const_match.h"
#include "client/rules/skills/skill_styles.h"
#include "platform/assets/catalogue.h"
#include "platform/engine/render/texture.h"
#include "platform/engine/templates/resources.h"
#include "tests/match/match_views_fixture.h"
#include "tests/support/content_charts.h"
#include "tests/platform/engine/render/screen_util.h"

namespace {

using match_test::Skill;
using testutil::Rgba;

// Loads the match's real templates from the content directory, runs them on the match harness and
// checks both the components' state and pixels of the rendered frame. The fixture sets up content,
// strings and assets for one language, then a test loads a template, feeds it match data, steps
// until it has settled, renders and saves a picture. ResultScreenTest adds a finished match on top
// of that. The parameterised tests run once in Korean and once in English, while the last test
// needs no match and compares the card pictures directly.
constexpr int kKorean = 23, kEnglish = 10;

// SKYLATCH_CONTENT_DIR wins when it is set; without it the path is "content", relative to the
// directory the test is run from.
std::filesystem::path ContentDir() {
  const char* c = std::getenv("SKYLATCH_CONTENT_DIR");
  return c ? std::filesystem::path(c) : std::filesystem::path("content");
}

class MatchScreenTest : public match_test::MatchViewsTest, public ::testing::WithParamInterface<int> {
 protected:
  // The order matters: the content root comes before the strings and the resource manager, and the
  // component types are registered before any template that uses them is instantiated. The base
  // SetUp comes late, so the match starts with all of this in place.
  void SetUp() override {
    engine::Resources::SetContentRoot(ContentDir());
    RegisterFrameworkComponents();
    RegisterMatchViewComponents();
    StrMeta::Init();
    StrMeta::SetLang(GetParam());
    GResourceManager::Instance().Init();
    // Lets the data layer ask whether an asset exists through the resource manager, which has been
    // initialised just above.
    DataHooks::assetExists = [](std::string_view key) { return GResourceManager::AssetExists(key); };
    engine::GameObject::Create("ObjectPool")->AddComponent<ObjectPool>();
    MatchViewsTest::SetUp();
    h.Main().Stop();  // the picture holds still
    h.Step(2);
  }
  bool Korean() const { return GetParam() == kKorean; }
  // Goes into the screenshot names, so the Korean and English runs don't overwrite each other's
  // pictures.
  std::string Lang() const { return Korean() ? "kor" : "eng"; }
  // The template arrives through a callback, so frames are stepped until it has come, ten at most.
  // The result is null if it has not come by then, which is why the callers assert on it before
  // using it.
  engine::GameObject* Load(const std::string& key, engine::GameObject* parent) {
    engine::GameObject* out = nullptr;
    assets::Catalogue::Get().InstantiateAsync(key, parent, [&](engine::GameObject* o) { out = o; });
    for (int i = 0; i < 10 && !out; ++i) h.Step();
    return out;
  }
  // Pixels near white inside a reference rect: drawn text.
  int LightPixels(float x0, float y0, float x1, float y1) const {
    int n = 0;
    // Samples every second unit both ways, so the count is about a quarter of the area. The dialog
    // title's rect of 680 by 90 gives 340 x 45 = 15300 samples, of which the test wants more than
    // 30 light ones.
    for (float y = y0; y < y1; y += 2)
      for (float x = x0; x < x1; x += 2) {
        const Rgba p = screen_.At(x, y);
        n += p.r > 200 && p.g > 200 && p.b > 200;
      }
    return n;
  }
  testutil::Screen screen_;
};

TEST_P(MatchScreenTest, BattleDialog) {
  constexpr int kMana = static_cast<int>(SkillCreatureStyle::ReverseSpawn_ManaUse);
  // The creature's skills are looked up by instance, the keys 1 to 3 given to Creature below; the
  // device's skills are looked up in the environment by the ids given to Device.
  skills->byInstance[1] = Skill(5101, SkillType::Creature, kMana, 2);
  skills->byInstance[2] = Skill(5102, SkillType::Creature, 1);
  skills->byInstance[3] = Skill(5103, SkillType::Creature, 2);
  skills->byInstance[1].desc = StrMeta::Get("MSG_SKILL_MANA_FLAG");
  skills->byInstance[2].desc = StrMeta::Get("MSG_SKILL_DEFENCE_SUCCESS");
  skills->byInstance[3].desc = StrMeta::Get("MSG_ACTIVE_TRAP");
  h.Env().skills[990001] = Skill(990001, SkillType::Element, 2, 2, 3);
  h.Env().skills[990002] = Skill(990002, SkillType::Element, 3, 2, 2);
  engine::GameObject* o = Load("InGame/HUD/CreatureBattleView.prefab", canvas);
  ASSERT_NE(o, nullptr);
  auto* dialog = o->GetComponent<CreatureBattleView>();
  ASSERT_NE(dialog, nullptr);
  // The template brings four rows for a device's subroutines and skills 990001 and 990002 do not
  // fill them, so the last row has to be hidden further down.
  ASSERT_EQ(dialog->SubRoutines.size(), 4u);
  ASSERT_NE(dialog->slotItem, nullptr);
  auto creature = Creature(7, {1, 2, 3});
  creature->Card.name = StrMeta::Get("VICTORY");
  creature->PowerType = "fire";
  auto device = Device(3, {990001, 990002});
  device->PowerType = "fire";
  Runner().credit = 15;
  Runner().actionPoint = 6;
  Runner().actionPointMax = 10;
  dialog->Init(&h.Main());
  dialog->Show(true, nullptr, nullptr, nullptr, StateRun::BattleFirewall, RacesType::Runner, creature, device,
               [](bool) {}, nullptr);
  dialog->SetAllCheck(true);
  // The click comes after SetAllCheck(true) and so takes row 0 out of the selection again; before
  // it, the click would be overwritten.
  dialog->SubRoutines[0]->OnClickButton();  // one subroutine left standing
  // 5101 is the id of the creature's first skill, not its instance number.
  dialog->CrashSubroutine(5101);
  h.Step(6);
  screen_.Render();
  screen_.Save("match_battle_dialog_" + Lang());
  EXPECT_EQ(dialog->skillCount, 3);
  // Compares the label with the dialog's own sum, so the test does not depend on what a boost
  // costs.
  EXPECT_EQ(dialog->TotalCreditText->GetText(), std::to_string(dialog->TotalCredit()));
  EXPECT_FALSE(dialog->SubRoutines[3]->Owner()->ActiveSelf());
  EXPECT_GT(LightPixels(200, 1610, 880, 1700), 30) << "the title";
  EXPECT_GT(LightPixels(600, 250, 980, 370), 30) << "the run button's label";
  // One pixel at the centre of the 1080 by 1920 reference screen: dark in red and with more blue
  // than red.
  const Rgba panel = screen_.At(540, 960);
  EXPECT_LT(panel.r, 90) << "the navy panel";
  EXPECT_GT(panel.b, panel.r);
}

// The dialog's bars follow the Runner's SP and credit while the battle is open: the SP bar with
// a dot per point held and per point of the maximum, the regeneration inside it, the credit as
// "15c" and the ring of the credit needed filled by the share the Runner holds.
TEST_P(MatchScreenTest, BattleDialogBarsFollowTheRunnersSpAndCredit) {
  h.Env().skills[990001] = Skill(990001, SkillType::Element, 2, 2, 3);
  engine::GameObject* o = Load("InGame/HUD/CreatureBattleView.prefab", canvas);
  ASSERT_NE(o, nullptr);
  auto* dialog = o->GetComponent<CreatureBattleView>();
  ASSERT_NE(dialog, nullptr);
  // The dialog holds its bars by a more general type; the cast gives null if the template carries
  // another kind of bar, and the asserts below stop the test there.
  auto* sp = dynamic_cast<APSliderView*>(dialog->RunnerStaminaBar);
  auto* credit = dynamic_cast<CreditSliderView*>(dialog->RunnerCreditBar);
  CreditScaleSliderView* ring = dialog->TotalCreditScale;
  ASSERT_NE(sp, nullptr) << "the template's SP bar is an SP slider view";
  ASSERT_NE(credit, nullptr);
  ASSERT_NE(ring, nullptr);
  ASSERT_NE(sp->PointSlider, nullptr);
  ASSERT_NE(sp->OverSlider, nullptr);
  ASSERT_NE(ring->image, nullptr);
  ASSERT_EQ(sp->ObjectSplit.size(), 10u);
  ASSERT_EQ(sp->ObjectSplitMax.size(), 10u);
  auto creature = Creature(7, {});
  creature->PowerType = "fire";
  auto device = Device(3, {990001});
  device->PowerType = "fire";
  dialog->Init(&h.Main());
  dialog->Show(true, nullptr, nullptr, nullptr, StateRun::BattleFirewall, RacesType::Runner, creature, device,
               [](bool) {}, nullptr);
  dialog->SetAllCheck(true);
  h.Step(2);
  // The credit needed is read from the dialog and the cases are built around it. It has to be
  // above 1, so that need - 1 is a real part of the ring and not zero credit.
  const int need = dialog->TotalCredit();
  ASSERT_GT(need, 1) << "the boost costs credit";
  auto shown = [](const std::vector<engine::GameObject*>& marks) {
    int n = 0;
    for (auto* m : marks) n += m->ActiveSelf();
    return n;
  };
  // Per case: the player's values first, then the dots lit, the dots present, the regeneration
  // shown, the credit text and the ring's fill. An empty text means the expected one is made by
  // the rules' own formatter.
  const struct {
    int32_t sp, spMax;
    int64_t regen;
    int32_t credit;
    int lit, dots;
    float over;
    const char* creditText;
    float fill;
  } cases[] = {
      {0, 10, 0, 0, 0, 10, 0, "0c", 0},
      {3, 10, 500, need - 1, 3, 10, 500, "", static_cast<float>(need - 1) / static_cast<float>(need)},
      {9, 10, 999, need, 9, 10, 999, "", 1},          // the last dot but one; exactly the credit needed
      {10, 10, 700, need + 1, 10, 10, 0, "", 1},      // at the maximum the regeneration stands empty
      {12, 10, 0, 120, 10, 10, 0, "99c", 1},          // above the maximum: every dot lit; "99c" at most
      {5, 8, 250, 4, 5, 8, 250, "4c", 4.f / static_cast<float>(need)},  // a smaller maximum hides its dots
  };
  // Traced for 12 of 10 points: the slider stands at min(12, 10) = 10 and ten dots are lit, while
  // the number beside the bar still reads 12. For 5 of 8 the slider's maximum is 8, five dots are
  // lit and two of the ten are hidden.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "SP " << c.sp << "/" << c.spMax << ", credit " << c.credit);
    Runner().actionPoint = c.sp;
    Runner().actionPointMax = c.spMax;
    Runner().overActionPoint = c.regen;
    // With a maximum of 1000 the slider is expected to carry the raw amount: 500 gives 500, not
    // 0.5.
    Runner().overActionPointMax = 1000;
    Runner().credit = c.credit;
    h.Step(2);
    EXPECT_FLOAT_EQ(sp->PointSlider->MaxValue(), static_cast<float>(c.spMax));
    EXPECT_FLOAT_EQ(sp->PointSlider->Value(), static_cast<float>(std::min(c.sp, c.spMax)));
    EXPECT_EQ(shown(sp->ObjectSplit), c.lit);
    EXPECT_EQ(shown(sp->ObjectSplitMax), c.dots);
    EXPECT_FLOAT_EQ(sp->OverSlider->Value(), c.over);
    EXPECT_EQ(dialog->TxT_RunnerStamina->GetText(), Const::STR_DIGIT_00(c.sp));
    EXPECT_EQ(dialog->TxT_RunnerMana->GetText(), *c.creditText ? std::string(c.creditText) : Const::STR_CREDIT_00(c.credit));
    // The case's share is capped at 1 before comparing, since 4 / need passes 1 when less than 4
    // credit is needed. The tolerance covers rounding in the division.
    EXPECT_NEAR(ring->image->FillAmount(), std::min(c.fill, 1.f), 1e-5);
  }
  // A state for the picture with every bar partly filled: 4 of 10 points, 600 of 1000 regeneration
  // and a ring one credit short.
  Runner().actionPoint = 4;
  Runner().actionPointMax = 10;
  Runner().overActionPoint = 600;
  Runner().credit = need - 1;
  h.Step(2);
  screen_.Render();
  screen_.Save("match_battle_dialog_bars_" + Lang());
  // Unchecking everything brings the credit needed to 0, the divisor of the ring's share.
  dialog->SetAllCheck(false);
  h.Step(2);
  EXPECT_EQ(dialog->TotalCredit(), 0);
  EXPECT_FLOAT_EQ(ring->image->FillAmount(), 0) << "nothing needed: an empty ring, not a division by zero";
}

TEST_P(MatchScreenTest, AccessCamera) {
  // With 10000 here and 3.2 s stepped after Show the timer reads 6: 10 - 3.2 = 6.8 s left, shown
  // in whole seconds rounded down.
  h.Env().config["WAIT_BATTLE_TIME"] = 10000;
  engine::GameObject* lane = engine::GameObject::Create("Lane", canvas);
  lane->GetTransform().SetIsRect(true);
  // The stage is nested in the lane without an offset of its own, so the camera has to follow the
  // parents' position. The pixel check below covers 120 units left and right and 100 units up and
  // down around that point.
  lane->GetTransform().SetAnchoredPosition({-200, 300});
  engine::GameObject* ui = engine::GameObject::Create("UI", lane);
  ui->GetTransform().SetIsRect(true);
  engine::GameObject* stage = engine::GameObject::Create("Stage", ui);
  stage->GetTransform().SetIsRect(true);
  engine::GameObject* o = Load("InGame/HUD/AccessCamView.prefab", canvas);
  ASSERT_NE(o, nullptr);
  auto* cam = o->GetComponent<AccessCamView>();
  ASSERT_NE(cam, nullptr);
  cam->Init(&h.Main());
  h.Step();
  cam->Show(true, stage, nullptr);
  h.StepSeconds(3.2);
  screen_.Render();
  screen_.Save("match_access_camera_" + Lang());
  EXPECT_EQ(cam->TxT_Timer->GetText(), "6");
  EXPECT_TRUE(cam->TimerSlider->Owner()->ActiveSelf());
  // The window at the stage: 540 - 200, 960 + 300 on the reference.
  EXPECT_GT(screen_.CountNot(screen_.At(1000, 100), 220, 1160, 460, 1360), 400);
}

// A touch near the right edge of the screen: the notice is kept inside it.
struct TouchLink : MatchViewLink {
  void CheckEnd() override {}
  engine::Vec2 LastTouchPos() const override { return {1000, 640}; }
  FieldPresenter* BoardPresenter() const override { return nullptr; }
};

TEST_P(MatchScreenTest, InMatchMessages) {
  // Declared first, because the presenter is given its address and uses it while the messages are
  // shown.
  TouchLink touch;
  engine::GameObject* o = Load("InGame/HUD/InGameUIMsgView.prefab", canvas);
  ASSERT_NE(o, nullptr);
  auto* presenter = o->GetComponent<InGameMsgPresenter>();
  ASSERT_NE(presenter, nullptr);
  ASSERT_NE(presenter->MessageView, nullptr);
  presenter->Init(&h.Main(), &touch);
  h.Step();
  InGameMsgModel& model = h.Main().Message();
  // Three kinds of message are raised together, so one frame shows the system text, the run
  // message and the floating text side by side.
  model.AddSystemMsg(StrMeta::Get("MSG_GAME_START"));
  model.ShowRunMsg(StrMeta::Get("MSG_TREASURE_GET"), StrMeta::Get("MSG_TREASURE_ROB"), RacesType::Runner);
  model.ShowFloatingText(StrMeta::Get("MSG_ACTION_CHOICE_ELEMENT"));
  h.StepSeconds(0.7);
  screen_.Render();
  screen_.Save("match_messages_" + Lang());
  EXPECT_TRUE(presenter->MessageView->inGameSystemMsg->ShowMsgBox->ActiveSelf());
  EXPECT_GT(LightPixels(140, 1120, 940, 1280), 100) << "the system text";

  // A character line over the lane (the harness's chart gives no text: the line's own).
  model.AddDialogue(DialogueType::Summon, 0);
  // The line has to be opened by this step first. Text set earlier could be replaced when the
  // presenter fills the window.
  h.Step();
  presenter->MessageView->inGameDialougeMsg->txt_DialogueLeft->SetText(StrMeta::Get("MSG_BATTLEGOD"));
  h.StepSeconds(0.8);
  screen_.Render();
  screen_.Save("match_dialogue_" + Lang());
  EXPECT_TRUE(presenter->MessageView->inGameDialougeMsg->go_Window->ActiveSelf());
}

// A line of either side over the first, middle and last lane (the training bot speaks for either
// side): the portrait and the bubble come to rest inside the screen, and over the middle lane
// the window stays on its lane.
TEST_P(MatchScreenTest, DialogueStaysOnScreenOverEveryLane) {
  // The harness's own chart gives no dialogue, so the real charts are put behind the global
  // pointer for this test. They are a local object, and the last line puts the former pointer back
  // before they go.
  ContentCharts charts;
  MetaDataManager* const before = FacadeManager::Meta;
  FacadeManager::Meta = &charts.meta;
  engine::GameObject* o = Load("InGame/HUD/InGameUIMsgView.prefab", canvas);
  ASSERT_NE(o, nullptr);
  auto* presenter = o->GetComponent<InGameMsgPresenter>();
  ASSERT_NE(presenter, nullptr);
  // The presenter is not initialised here: the test drives the view directly, so no other message
  // can get in the way.
  InGameDialogueMessageView* view = presenter->MessageView->inGameDialougeMsg;
  ASSERT_NE(view, nullptr);
  h.Step();
  // Gives a part's left and right edge on the screen from its centre and scaled width. The scale
  // is taken without its sign, since a mirrored part has a negative one: 200 wide at x 900 with
  // scale -1 gives 800 to 1000, not the edges swapped.
  auto span = [](engine::GameObject* g) {
    const engine::Transform& t = g->GetTransform();
    const float half = t.Size().x * std::abs(t.LossyScale().x) / 2;
    return std::pair<float, float>{t.WorldPosition().x - half, t.WorldPosition().x + half};
  };
  for (RacesType side : {RacesType::Demon, RacesType::Runner})
    for (float laneX : {-432.f, 0.f, 432.f}) {
      const std::string where = std::string(side == RacesType::Runner ? "Runner" : "Demon") + " over lane " +
                                std::to_string(static_cast<int>(laneX));
      // Lanes are 216 wide and the screen's centre is at 540. The first lane is thus centred on
      // 108 and spans 0 to 216, the last is centred on 972 and spans 864 to 1080, so both touch
      // the edge that the bubble must not cross.
      engine::GameObject* place = engine::GameObject::Create("Lane", canvas);
      place->GetTransform().SetIsRect(true);
      place->GetTransform().SetAnchoredPosition({laneX, -300});
      place->GetTransform().SetSizeDelta({216, 1400});
      IngameDialogueData line;
      line.CharacterID = charts.PlayableCharacters(side).at(0);
      bool done = false;
      // The coroutine takes everything as parameters and captures nothing. The lambda object is a
      // temporary that is gone after this statement, so captures would dangle once the task is
      // resumed, while parameters live in the coroutine's frame.
      [](InGameDialogueMessageView* v, IngameDialogueData l, engine::GameObject* at, bool* d) -> task::Task<> {
        co_await v->ShowDialogue(l, at);
        *d = true;
      }(view, line, place, &done).Forget();
      h.StepSeconds(0.8);  // both have come to rest
      ASSERT_TRUE(view->go_Window->ActiveSelf()) << where;
      // The right-hand text belongs to the Runner's lines; for the Demon it has to be hidden.
      EXPECT_EQ(view->txt_DialogueRight->Owner()->ActiveSelf(), side == RacesType::Runner) << where;
      for (engine::GameObject* part : {view->tf_DialogueHolder, view->tf_CharacterBack}) {
        const std::pair<float, float> extent = span(part);
        EXPECT_GE(extent.first, 0) << part->Name() << ", " << where;
        EXPECT_LE(extent.second, 1080) << part->Name() << ", " << where;
      }
      // The middle lane leaves room on both sides, so no shift is needed and the window must stand
      // exactly on 540.
      if (laneX == 0) {
        EXPECT_FLOAT_EQ(view->go_Window->GetTransform().WorldPosition().x, 540) << where;
      }
      if (laneX == 432) {
        screen_.Render();
        screen_.Save(std::string("match_dialogue_last_lane_") + (side == RacesType::Runner ? "runner_" : "demon_") + Lang());
      }
      // Waits for the line to end, at most 600 frames. The next round uses the same view, and the
      // task writes to this round's done flag, so it must be finished before the flag goes out of
      // scope.
      for (int i = 0; i < 600 && !done; ++i) h.Step();
      ASSERT_TRUE(done) << where;
    }
  FacadeManager::Meta = before;
}

// The Runner's avatar from its view template and the character's model, walking a lane.
TEST_P(MatchScreenTest, AvatarFigure) {
  engine::GameObject* place = engine::GameObject::Create("RunnerPlace", canvas);
  place->GetTransform().SetIsRect(true);
  place->GetTransform().SetSizeDelta({120, 120});
  place->GetTransform().SetAnchoredPosition({0, -300});
  engine::GameObject* target = engine::GameObject::Create("Target", canvas);
  target->GetTransform().SetIsRect(true);
  target->GetTransform().SetAnchoredPosition({0, 300});
  auto* mover = engine::GameObject::Create("Board", canvas)->AddComponent<AvatarViewModel>();
  mover->Init(&h.Main());
  mover->LoadAvatar(RacesType::Runner, "Modeling/Character/Char_Ellie/Char_Ellie.prefab", place, nullptr);
  // The view template and the character's model arrive separately, so the loop waits for both, 20
  // frames at most; the order of the two tests keeps a null view from being read.
  for (int i = 0; i < 20 && !(mover->avatarView && mover->avatarView->characterView); ++i) h.Step();
  ASSERT_NE(mover->avatarView, nullptr);
  ASSERT_NE(mover->avatarView->characterView, nullptr);
  EXPECT_EQ(mover->avatarView->ModelName, "Char_Ellie");
  mover->SetState(StateAvatar::Set, "");
  // Running swaps in the model's run figure, which is recognised by its object name: the model's
  // name followed by "_Run".
  mover->SetState(StateAvatar::Run, "");
  EXPECT_EQ(mover->avatarView->characterView->playableDirector->Owner()->Name(), "Char_Ellie_Run");
  // 2000 is the duration in milliseconds. The way goes from -300 to 300, so after 1 s the figure
  // is at 0, the screen's centre at 540, 960, and the pixel box below is laid around that point.
  mover->MoveAvatar(target, nullptr, 2000);
  h.StepSeconds(1.0);
  screen_.Render();
  screen_.Save("match_avatar_" + Lang());
  // Halfway up the lane, the figure stands at the centre of the screen.
  EXPECT_GT(screen_.CountNot(screen_.At(1000, 100), 480, 880, 600, 1060), 200);
}

class ResultScreenTest : public MatchScreenTest {
 protected:
  // Ends a match with the given winner at 5 win points to 2 and starts the result screen without
  // waiting for it. It returns void because gtest's ASSERT macros can only be used in such
  // functions; the loaded screen is left in view.
  void Play(RacesType winner) {
    h.Env().matching = true;
    h.Env().account.victoryRewardId = 4001;
    h.Env().account.accountLevel = 15;
    // Five win points for the winner match the five rubies the tests look for, in the player's
    // part after a victory and in the opponent's after a defeat.
    Runner().winPoint = winner == RacesType::Runner ? 5 : 2;
    h.Main().GetPlayerData(RacesType::Demon).winPoint = winner == RacesType::Demon ? 5 : 2;
    h.Main().GameOver(winner);
    h.StepSeconds(1.3);
    engine::GameObject* o = Load("InGame/HUD/IngameResultView.prefab", canvas);
    ASSERT_NE(o, nullptr);
    view = o->GetComponent<IngameResultView>();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->rewardSlots.size(), 3u);
    // The names differ by language, so the pictures also show whether the font draws Hangul.
    view->homeName = Korean() ? "밤하늘러너" : "NightRunner";
    view->awayName = Korean() ? "붉은데몬" : "RedDemon";
    view->Init(&h.Main());
    SkylatchMain& m = h.Main();
    view->ShowResult(m.WinnerType(), m.GetPlayerData(m.GetHomeInfluence()), m.GetPlayerData(m.GetAwayInfluence()),
                     m.GetMyGetRankScore(), true)
        .Forget();
  }
  // Null until Play has loaded the screen, so a test has to call Play before reading it.
  IngameResultView* view = nullptr;
};

TEST_P(ResultScreenTest, Victory) {
  Play(RacesType::Runner);
  // Early enough to catch the banner. With the 5 s that follow, the second picture is taken 6.2 s
  // after the start, when the OK button and the rewards are up.
  h.StepSeconds(1.2);
  screen_.Render();
  screen_.Save("match_result_banner_win_" + Lang());
  h.StepSeconds(5.0);
  screen_.Render();
  screen_.Save("match_result_win_" + Lang());
  EXPECT_TRUE(view->btnOK->Owner()->ActiveSelf());
  EXPECT_EQ(view->myPartResult->RubiesShown(), 5);
  EXPECT_TRUE(view->rewardSlots[0]->Owner()->ActiveSelf());
  // The text is compared with the coins the match itself recorded, so the test holds whatever
  // amount the rules give.
  EXPECT_EQ(view->rewardSlots[0]->TxT_Desc->GetText(), "x " + std::to_string(h.Main().RewardCoin));
  // The check for an empty list comes first; without effects in the template the loop below would
  // pass without testing anything.
  ASSERT_FALSE(view->go_effects.empty());
  for (const auto& effect : view->go_effects) EXPECT_TRUE(effect->ActiveInHierarchy()) << "the victory's glow";
  EXPECT_GT(LightPixels(340, 80, 740, 230), 40) << "the OK button's label";
}

TEST_P(ResultScreenTest, Defeat) {
  Play(RacesType::Demon);
  h.StepSeconds(1.4);
  screen_.Render();
  screen_.Save("match_result_banner_lose_" + Lang());
  // 6.4 s in total, because a defeat brings the OK button later than a victory does.
  h.StepSeconds(5.0);
  screen_.Render();
  screen_.Save("match_result_lose_" + Lang());
  EXPECT_TRUE(view->btnOK->Owner()->ActiveSelf());
  for (auto* slot : view->rewardSlots) EXPECT_FALSE(slot->Owner()->ActiveSelf());
  EXPECT_EQ(view->counterPartResult->RubiesShown(), 5);
  ASSERT_FALSE(view->go_effects.empty());
  // Looks at the whole chain of parents, so it does not matter whether the effect itself or an
  // object above it is switched off.
  for (const auto& effect : view->go_effects) EXPECT_FALSE(effect->ActiveInHierarchy()) << "a defeat shows no effects";
}

// Every element's device shows its own glyph on its card and in its slot, so the battle's slot
// tells a fire device from a water one by shape and not only by tint.
TEST(ElementArt, EachElementsDeviceShowsItsOwnGlyph) {
  // Reads the chart as plain JSON, without the game's data layer, so this test needs no fixture
  // and runs once, not per language.
  std::ifstream in(ContentDir() / "charts" / "CardMetaEng.json");
  ASSERT_TRUE(in) << "the card chart";
  const nlohmann::json chart = nlohmann::json::parse(in);
  std::vector<std::pair<std::string, std::string>> devices;  // (element, default card id), the tutorial's too
  std::set<std::string> elements;
  // The chart keeps its values as strings, so the level is compared with "0" and not with a
  // number. Upgraded levels are left out, which leaves one row for each default card.
  for (const auto& row : chart["rows"])
    if (row["cardCategory"] == "Element" && row["level"] == "0") {
      devices.emplace_back(row["firewallType"], row["num"]);
      elements.insert(devices.back().first);
    }
  ASSERT_GE(elements.size(), 4u) << "fire, water, earth and light devices";
  // The glyph: the picture's near-white pixels.
  auto glyph = [](const std::filesystem::path& file) {
    // Holds one flag per pixel, row by row. The mask stays empty when the picture can't be loaded,
    // and the caller asserts on that, so a missing file is reported by its name.
    std::vector<bool> mask;
    auto texture = engine::render::Texture::Load(file.string());
    SDL_Surface* s = texture ? texture->Surface() : nullptr;
    if (!s) return mask;
    for (int y = 0; y < s->h; ++y)
      for (int x = 0; x < s->w; ++x) {
        Uint8 r, g, b, a;
        // A surface's pitch is in bytes and can be larger than width times 4, so the row offset
        // comes from the pitch, divided by 4 for pixels of 32 bits.
        SDL_GetRGBA(static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x], s->format, &r, &g, &b, &a);
        // Alpha is checked as well, since a transparent pixel can carry white colour values
        // without being seen.
        mask.push_back(r > 225 && g > 225 && b > 225 && a > 200);
      }
    return mask;
  };
  // Runs the whole comparison twice, once for the slot pictures and once for the card pictures, so
  // a glyph lost in just one of the two is still noticed.
  for (const std::string prefix : {"slot_", ""}) {
    std::vector<std::pair<std::string, std::vector<bool>>> masks;
    for (const auto& [element, num] : devices) {
      masks.emplace_back(element, glyph(ContentDir() / "assets" / "Cards" / (prefix + num + ".svg")));
      ASSERT_FALSE(masks.back().second.empty()) << prefix << num;
    }
    // Takes each pair once by starting j behind i. The masks are filled in the order of devices,
    // so the same index gives the card's id for the message.
    for (size_t i = 0; i < masks.size(); ++i)
      for (size_t j = i + 1; j < masks.size(); ++j) {
        // Devices of the same element may share a glyph; only different elements have to differ.
        if (masks[i].first == masks[j].first) continue;
        const auto& a = masks[i].second;
        const auto& b = masks[j].second;
        // The masks are compared flag by flag at the same index, which makes sense only for
        // pictures of the same size.
        ASSERT_EQ(a.size(), b.size());
        int differ = 0, either = 0;
        for (size_t k = 0; k < a.size(); ++k) {
          // differ counts pixels that are light in just one picture, either those light in at
          // least one of them.
          differ += a[k] != b[k];
          either += a[k] || b[k];
        }
        // More than a quarter of the combined shape must differ. Two glyphs of 100 pixels sharing
        // 80 give differ 40 and either 120, and 160 > 120 passes; sharing 90 gives 20 and 110, and
        // 80 fails. Two pictures without light pixels fail too, as 0 is not above 0.
        EXPECT_GT(differ * 4, either) << prefix << devices[i].second << " (" << masks[i].first << ") and "
                                      << devices[j].second << " (" << masks[j].first << ") share a glyph";
      }
  }
}

// Turns the language id into the test's name suffix, so a failing run names its language and not a
// bare index.
auto LangName = [](const ::testing::TestParamInfo<int>& param) { return param.param == kKorean ? "Korean" : "English"; };
INSTANTIATE_TEST_SUITE_P(Languages, MatchScreenTest, ::testing::Values(kKorean, kEnglish), LangName);
// The derived fixture is a suite of its own for gtest and needs its own instantiation; without
// this line the result screen's tests would not run in either language.
INSTANTIATE_TEST_SUITE_P(Languages, ResultScreenTest, ::testing::Values(kKorean, kEnglish), LangName);

}  // namespace
