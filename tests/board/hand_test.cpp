// The hands: touch streams and their timing, the pick rule by field type, the credit exchange
// and its gauge, the Runner's run button and next-card flight, the Demon's bar checks, the
// card scroller's two-touch rule and guide filter, and the card widget's bindings.
#include <gtest/gtest.h>

#include "client/board/hand/enterprise_hand_presenter.h"
#include "client/board/hand/enterprise_sub_hand_view.h"
#include "client/board/hand/object_camera_view.h"
#include "client/board/hand/play_card_view.h"
#include "client/board/hand/press_touch.h"
#include "client/board/hand/runner_hand_presenter.h"
#include "client/framework/UI/reuse_component.h"
#include "client/rules/cooltime_model.h"
#include "client/rules/enterprise_model.h"
#include "client/rules/runner_model.h"
#include "platform/engine/widgets/scroll_rect.h"
#include "tests/board/board_fixture.h"

namespace {

using namespace board_test;

class PressTouchTest : public BoardTestBase {};

// Each row gets its own button, so streams attached for an earlier row cannot write into this
// one's log. The long press counts from 1.0 s inclusive, and once it has been reached the release
// sends the hide action, never the tap, even when neither long action was given.
TEST_F(PressTouchTest, ShortTapLongPressAndItsRelease) {
  // hold is in seconds. The two flags say whether the long action and its release action are
  // passed at all, and expected lists the calls in order: S for the tap, L for the long press, H
  // for the release after it.
  struct Case {
    double hold;
    bool withLong, withLongHide;
    const char* expected;
  } cases[] = {
      {0.5, true, true, "S"},    // released before the long press
      {0.9, true, true, "S"},    // one tick short of it
      {1.0, true, true, "LH"},   // exactly at the long press
      {1.2, true, true, "LH"},
      {1.2, false, true, "H"},   // no long action: the release still is no tap
      {1.2, false, false, ""},
  };
  for (const auto& c : cases) {
    engine::GameObject* button = Rect("B", root_);
    button->AddComponent<engine::ui::Image>();
    std::string log;
    // A lambda and nullptr have no common type, so the lambda is wrapped in PressTouch::Action to
    // let the conditional pass either of them.
    PressTouch::BtnObservable(
        button, [&] { log += "S"; }, c.withLong ? PressTouch::Action([&] { log += "L"; }) : nullptr,
        c.withLongHide ? PressTouch::Action([&] { log += "H"; }) : nullptr, button);
    Press(button, c.hold);
    EXPECT_EQ(log, c.expected) << "hold " << c.hold;
    // The flag is per press: a tap right after a long press is a tap.
    log.clear();
    Tap(button);
    EXPECT_EQ(log, "S");
  }
}

TEST_F(PressTouchTest, TwoStreamsOnOneElementActAsOne) {
  engine::GameObject* button = Rect("B", root_);
  std::string log;
  // The first stream has only a tap and the second only the long pair. A hold of 1.2 s must
  // silence the tap although that stream has no long action of its own, which leaves L at the
  // threshold and H at the release.
  PressTouch::BtnObservable(button, [&] { log += "S"; }, nullptr, nullptr, button);
  PressTouch::BtnObservable(button, nullptr, [&] { log += "L"; }, [&] { log += "H"; }, button);
  Press(button, 1.2);
  EXPECT_EQ(log, "LH") << "the tap stream has its own flag, but both saw the long press";
}

TEST_F(PressTouchTest, ObjectCameraCentresBetweenTheStagesMarks) {
  engine::GameObject* o = Rect("ObjectCamera", root_, {0, 0});
  o->GetTransform().SetLocalPosition({10, 320, 0});
  auto* canvas = o->AddComponent<engine::ui::Canvas>();
  auto* cam = Rect("Camera", o)->AddComponent<engine::render::Camera>();
  cam->GetTransform().SetLocalPosition({7, 8, 9});
  auto* popupCam = Rect("PopupCamera", root_)->AddComponent<engine::render::Camera>();
  auto* view = o->AddComponent<ObjectCameraView>();
  view->ObjectCamera = cam;
  view->Canvas = canvas;
  // Init is what hands the popup camera to the canvas, so both view fields are filled before it.
  view->Init(popupCam);
  EXPECT_EQ(canvas->GetCamera(), popupCam);

  // The marks stand in another lane of the board than the camera's rig: the camera goes to
  // their midpoint on the board, across and up.
  engine::GameObject* laneObject = Rect("Lane", root_);
  // The lane stands at (200, 40) and its marks at (2, 100) and (4, -50). Their midpoint is (3, 25)
  // in the lane, which is (203, 65) in the root. The camera's parent stands at (10, 320), so
  // copying local numbers across would put the camera elsewhere.
  laneObject->GetTransform().SetLocalPosition({200, 40, 0});
  engine::GameObject* creature = Rect("Creature", laneObject);
  creature->GetTransform().SetLocalPosition({2, 100, 0});
  engine::GameObject* avatar = Rect("Avatar", laneObject);
  avatar->GetTransform().SetLocalPosition({4, -50, 0});
  // This call comes before the valid one because the check compares against the camera's starting
  // place. Afterwards the camera would have moved and an ignored lane could not be told from a
  // repeated move.
  view->SetCamera(-1, 2, creature, avatar, 0.5f);
  EXPECT_EQ(cam->GetTransform().LocalPosition(), (engine::Vec3{7, 8, 9})) << "lane -1 leaves the camera";
  view->SetCamera(3, 2, creature, avatar, 0.5f);
  // World positions are compared because the marks and the camera have different parents. Only x
  // and y are averaged; z is the last argument of SetCamera, taken as it is.
  const engine::Vec3 c = creature->GetTransform().WorldPosition(), a = avatar->GetTransform().WorldPosition();
  const engine::Vec3 at = cam->GetTransform().WorldPosition();
  EXPECT_FLOAT_EQ(at.x, (c.x + a.x) / 2);
  EXPECT_FLOAT_EQ(at.y, (c.y + a.y) / 2);
  EXPECT_FLOAT_EQ(at.z, 0.5f);
  EXPECT_NE(at.x, 7) << "moved";
  // Shown and hidden with the battle: the camera and its picture together.
  auto* picture = Rect("Background", o)->AddComponent<engine::ui::RawImage>();
  // The picture is attached only now, after Init, so ShowCamera has to read the field at the time
  // of the call.
  view->Background = picture;
  view->ShowCamera(false);
  EXPECT_FALSE(cam->Owner()->ActiveSelf());
  EXPECT_FALSE(picture->Owner()->ActiveSelf());
  view->ShowCamera(true);
  EXPECT_TRUE(cam->Owner()->ActiveSelf());
  EXPECT_TRUE(picture->Owner()->ActiveSelf());
}

// A base hand with four widgets and the cancel cover.
class PickRuleTest : public BoardTestBase {
 protected:
  // The base set-up goes first because root_ and the links are used below. The view and its cover
  // are wired before Init receives the model, the board and the HUD.
  void SetUp() override {
    BoardTestBase::SetUp();
    engine::GameObject* o = Rect("Hand", root_);
    view = o->AddComponent<HandView>();
    cover = Rect("Cover", o)->AddComponent<engine::ui::Image>();
    view->EventLineRemoveImg = cover;
    hand = o->AddComponent<HandPresenter>();
    hand->Hand = view;
    hand->Init(&h.Main(), boardLink, hudLink);
    for (int i = 0; i < 4; ++i) widgets.push_back(CardWidget(o, "Card" + std::to_string(i)));
  }
  // Card i goes to widget i, so the list may hold at most four cards, and widgets past its end
  // keep what they had. The three frames give art that arrives after SetCard time to land.
  void Bind(const std::vector<std::shared_ptr<const CardData>>& cards) {
    for (size_t i = 0; i < cards.size(); ++i) widgets[i]->SetCard(cards[i], true);
    h.Step(3);
  }
  // Counting over all the widgets shows a mark left behind on an old card, which a look at the
  // newly picked widget alone would miss.
  int MarkCount() const {
    int n = 0;
    for (auto* w : widgets) n += w->IsSelect() ? 1 : 0;
    return n;
  }
  HandView* view = nullptr;
  HandPresenter* hand = nullptr;
  engine::ui::Image* cover = nullptr;
  std::vector<PlayCardView*> widgets;
};

TEST_F(PickRuleTest, SecondTouchActsByFieldType) {
  // The field type alone does not decide: an Event card plays when it is a Spell but waits when it
  // is a Run. guide is the single entry expected in the board double's list, and an empty text
  // means that no guide may be asked for.
  struct Case {
    FieldType field;
    CardCategory category;
    bool plays;
    const char* guide;
  } cases[] = {
      {FieldType::Event, CardCategory::Spell, true, ""},
      {FieldType::Creature, CardCategory::Creature, true, ""},
      {FieldType::Event, CardCategory::Run, false, ""},        // a Run card waits for a lane
      {FieldType::SlotEvent, CardCategory::Tool, false, ""},   // a device card waits for a slot
      {FieldType::LineBuff, CardCategory::Spell, false, "L--"},
      {FieldType::CreatureBuff, CardCategory::ReinForce, false, "-S-"},
      {FieldType::DeActiveCreatureBuff, CardCategory::Spell, false, "-S-"},
      {FieldType::KeepBuff, CardCategory::Fortify, false, "--K"},
  };
  for (const auto& c : cases) {
    // The rows share one hand and one board double, so whatever a row leaves behind is cleared
    // first: recorded uses, recorded guides, the cover and the pick.
    board.uses.clear();
    board.guides.clear();
    view->ShowEventLineRemoveImg(false);
    // The pick survives a second touch, so without this reset the next row's first touch on 102
    // would already count as its second.
    hand->SelectCardId.SetValue(-1);
    // Card 101 is there as a bystander: the touch on 102 has to find the second widget by card
    // number.
    Bind({MakeCard(101, FieldType::Event), MakeCard(102, c.field, c.category)});
    hand->SelectedCard(widgets, 102);
    EXPECT_TRUE(board.uses.empty()) << "a first touch only picks";
    EXPECT_TRUE(widgets[1]->IsSelect());
    hand->SelectedCard(widgets, 102);
    if (c.plays) {
      ASSERT_EQ(board.uses.size(), 1u) << static_cast<int>(c.field);
      EXPECT_EQ(board.uses[0], (BoardDouble::Use{102, -1, -1}));
    } else {
      EXPECT_TRUE(board.uses.empty()) << static_cast<int>(c.field);
    }
    const std::string guide = c.guide;
    // The list was emptied at the start of the row, so comparing it whole also proves that the
    // first touch asked for no guide. Two entries would fail.
    EXPECT_EQ(board.guides, guide.empty() ? std::vector<std::string>{} : std::vector<std::string>{guide});
    // The cover is up exactly when a guide is. The Run and Tool rows neither play nor guide, so
    // they must leave it down.
    EXPECT_EQ(cover->Owner()->ActiveSelf(), !guide.empty());
    EXPECT_EQ(hand->SelectCardId.Value(), 102) << "the pick stays after the second touch";
    EXPECT_EQ(MarkCount(), 1);
  }
}

TEST_F(PickRuleTest, PickingAnotherMovesTheMarkAndTheCoverCancelsTheWait) {
  hand->StartGame();
  Bind({MakeCard(101, FieldType::LineBuff), MakeCard(102, FieldType::Event), MakeCard(103, FieldType::Event)});
  hand->SelectedCard(widgets, 101);
  // The first touch picked the line buff; this second one starts the wait for a target and raises
  // the cover.
  hand->SelectedCard(widgets, 101);
  ASSERT_TRUE(cover->Owner()->ActiveSelf());
  Tap(cover->Owner());
  EXPECT_FALSE(cover->Owner()->ActiveSelf());
  // The list still holds the earlier "L--", so the last entry is the one to look at: a guide with
  // all three letters off.
  EXPECT_EQ(board.guides.back(), "---");
  EXPECT_EQ(hand->SelectCardId.Value(), 101) << "cancelling the target keeps the pick";
  hand->SelectedCard(widgets, 103);
  EXPECT_FALSE(widgets[0]->IsSelect());
  EXPECT_TRUE(widgets[2]->IsSelect());
  EXPECT_EQ(MarkCount(), 1);
  // -1 is the value for no pick, and it matches no card, so the mark is taken from every widget.
  hand->SelectedCard(widgets, -1);
  EXPECT_EQ(MarkCount(), 0);
}

TEST_F(PickRuleTest, GainButtonTradesOneSpForOneCredit) {
  // This is a reference into the live model, so the figures written here are what the next trade
  // sees and the trade's result can be read back from it.
  PlayerData& p = h.Main().GetPlayerData(RacesType::Runner);
  p.actionPoint = 0;
  // The opening credit comes from the harness, so the results are checked relative to it:
  // unchanged after the refused trade, one more after the good one.
  const int credit = p.credit;
  hand->ActionGainCredit();
  EXPECT_EQ(p.actionPoint, 0);
  EXPECT_EQ(p.credit, credit);
  EXPECT_EQ(h.Main().Message().InGameFloatingText, "MSG_ACTION_NOT_ENOUGH_SP");
  p.actionPoint = 3;
  hand->ActionGainCredit();
  EXPECT_EQ(p.actionPoint, 2);
  EXPECT_EQ(p.credit, credit + 1);
  EXPECT_EQ(std::count(h.Env().sounds.begin(), h.Env().sounds.end(), "ingame_change_ap"), 2) << "a failed trade sounds too";
  // Both calls reach the HUD, the refused one included, just as both are heard.
  EXPECT_EQ(hud.manaHooks, 2);
}

TEST_F(PickRuleTest, OverflowGaugeIsFullBelowMaxAndEmptyWithoutAnOverflowMaximum) {
  auto* gauge = Rect("Gauge", root_)->AddComponent<engine::ui::Image>();
  view->Img_ManaGuage = gauge;
  PlayerData& p = h.Main().GetPlayerData(RacesType::Runner);
  h.Main().Stop();  // keep the SP clock from moving the figures under the test
  hand->StartGame();
  // With 2 of 5 SP the gauge is full whatever the overflow figures say. At 5 of 5 it shows
  // overflow over its maximum: a maximum of 0 gives 0, and 3 of 4 gives 0.75. Each change needs
  // one frame because the gauge is refreshed per frame.
  p.actionPointMax = 5;
  p.actionPoint = 2;
  p.overActionPoint = 3;
  p.overActionPointMax = 0;
  h.Step();
  EXPECT_FLOAT_EQ(gauge->FillAmount(), 1.f);
  p.actionPoint = 5;  // at its maximum, with an overflow maximum still 0: empty, not a division by 0
  h.Step();
  EXPECT_FLOAT_EQ(gauge->FillAmount(), 0.f);
  p.overActionPointMax = 4;
  h.Step();
  EXPECT_FLOAT_EQ(gauge->FillAmount(), 0.75f);
}

class RunnerHandTest : public BoardTestBase {
 protected:
  // The view is wired completely, then the presenter gets it, then the SP price is put in the
  // config, and only then do Init and StartGame run. Three frames let the hand fill before a test
  // looks at it.
  void SetUp() override {
    BoardTestBase::SetUp();
    engine::GameObject* o = Rect("RunnerHand", root_);
    view = o->AddComponent<RunnerHandView>();
    // The places stand at x = 150, 370, 590 and 810, and the next card rests beyond them at 1000,
    // so it has a real distance to cover when it flies to a freed place.
    for (int i = 0; i < 4; ++i) view->CardViews.emplace_back(CardWidget(o, "Card" + std::to_string(i), {150.f + 220 * i, 200}));
    view->cardNextView = CardWidget(o, "Next", {1000, 200});
    for (const char* n : {"PlayRun", "WaitRun", "StopRun"}) {
      auto* b = Rect(n, o)->AddComponent<engine::widgets::Button>();
      if (std::string(n) == "PlayRun") view->PlayRun = b;
      if (std::string(n) == "WaitRun") view->WaitRun = b;
      if (std::string(n) == "StopRun") view->StopRun = b;
    }
    view->DisableRun = Rect("DisableRun", o)->AddComponent<engine::ui::Image>();
    view->LockCards = Rect("Lock", o);
    // The bar sits deeper in the template, inactive until the HUD shows it.
    engine::GameObject* barHolder = Rect("Bars", o);
    barHolder->SetActive(false);
    // The bar is not assigned to any view field. The presenter has to find it below its own
    // object, also while the parent is inactive.
    assetBar = Rect("AssetBar", barHolder)->AddComponent<AssetBarDouble>();
    hand = o->AddComponent<RunnerHandPresenter>();
    // One view goes into two fields: Hand is what the base presenter works with, RunnerHand what
    // the Runner's own part uses.
    hand->Hand = view;
    hand->RunnerHand = view;
    // This is the price the button tests turn on: 2 SP is too little and 3 is just enough.
    h.Env().config["RUNNER_NEED_RUN_AP"] = 3;
    // With the model's clock stopped, the SP a test writes stays as written over the frames it
    // steps.
    h.Main().Stop();
    hand->Init(&h.Main(), boardLink, hudLink);
    hand->StartGame();
    h.Step(3);
  }
  PlayerData& Runner() { return h.Main().GetPlayerData(RacesType::Runner); }
  AssetBarDouble* assetBar = nullptr;
  RunnerHandView* view = nullptr;
  RunnerHandPresenter* hand = nullptr;
};

TEST_F(RunnerHandTest, AssetBarFollowsTheRunner) {
  // The whole list is compared, so the bar must be bound exactly once; a second binding to the
  // same side would fail too.
  EXPECT_EQ(assetBar->boundTo, std::vector<RacesType>{RacesType::Runner});
  EXPECT_EQ(assetBar->main, &h.Main());
}

TEST_F(RunnerHandTest, RunButtonFollowsSpAndPresses) {
  Runner().actionPoint = 2;
  h.Step(2);
  EXPECT_EQ(hand->IsReadyPlayRun.Value(), StateRunButton::Wait);
  EXPECT_TRUE(view->WaitRun->Owner()->ActiveSelf());
  Runner().actionPoint = 3;
  h.Step(2);
  EXPECT_EQ(hand->IsReadyPlayRun.Value(), StateRunButton::Ready);
  EXPECT_TRUE(view->PlayRun->Owner()->ActiveSelf());
  // The press is a direct call, so the new state is there at once, before a frame has passed. It
  // also closes the slot detail on the board.
  hand->ActionRunButton();
  EXPECT_EQ(hand->IsReadyPlayRun.Value(), StateRunButton::Pushed);
  EXPECT_EQ(board.slotDetailHides, 1);
  // Falling below the price takes away Ready but not Pushed. Only another press disarms the
  // button.
  Runner().actionPoint = 2;
  h.Step(2);
  EXPECT_EQ(hand->IsReadyPlayRun.Value(), StateRunButton::Pushed) << "an armed button stays armed";
  EXPECT_TRUE(view->StopRun->Owner()->ActiveSelf());
  // No frame follows this press, so Ready is the press's own result. The SP rule has had no chance
  // to act, and at 2 SP it gave Wait above.
  hand->ActionRunButton();
  EXPECT_EQ(hand->IsReadyPlayRun.Value(), StateRunButton::Ready) << "the press is taken back";
}

TEST_F(RunnerHandTest, RunCardPicksArmAndAnOrdinaryPickDisarms) {
  using namespace harness_cards;
  Runner().actionPoint = 3;
  // The pick is written straight into the observed value, without a touch: the button reacts to
  // the value itself, whoever sets it.
  hand->SelectCardId.SetValue(kRunCard);
  h.Step(2);
  EXPECT_EQ(hand->IsReadyPlayRun.Value(), StateRunButton::CardPushed);
  // SP stays at 3 throughout, so when the Run card is no longer picked the button falls back to
  // Ready and not to Wait.
  hand->SelectCardId.SetValue(kFire);
  h.Step(2);
  EXPECT_EQ(hand->IsReadyPlayRun.Value(), StateRunButton::Ready) << "None, then Ready by SP";
  hand->SelectCardId.SetValue(kRunCard);
  h.Step(2);
  hand->ActionRunButton();
  h.Step(2);
  EXPECT_EQ(hand->SelectCardId.Value(), -1) << "pressing the button drops the Run card";
  EXPECT_EQ(hand->IsReadyPlayRun.Value(), StateRunButton::Ready);
}

TEST_F(RunnerHandTest, DuringARunTheCardsShowDisabledAndOnlyTheirTooltipWorks) {
  for (PlayCardView* v : view->Cards()) EXPECT_TRUE(v->IsPlayable());
  // The state change can be refused, and the checks below mean nothing unless the run has really
  // begun.
  ASSERT_TRUE(h.Main().SetStateRun(StateRun::SelectLine));
  h.Step(2);
  for (PlayCardView* v : view->Cards()) EXPECT_FALSE(v->IsPlayable());
  engine::GameObject* card = view->CardViews[0]->TouchObject();
  Tap(card);
  EXPECT_EQ(hand->SelectCardId.Value(), -1) << "a tap during a run picks nothing";
  // 1.2 s is past the 1.0 s threshold, so this press goes to the long action, which stays alive
  // while taps are shut off.
  Press(card, 1.2);
  EXPECT_EQ(hud.helps.size(), 1u) << "the long press still shows the card's help";
  ASSERT_TRUE(h.Main().SetStateRun(StateRun::End));
  h.Step(2);
  for (PlayCardView* v : view->Cards()) EXPECT_TRUE(v->IsPlayable());
}

TEST_F(RunnerHandTest, LockTimerLocksTheHand) {
  // One timer has to reach two separate objects: the cover over the cards and the run button.
  h.Main().Runner().AddLockTimer(3000);
  h.Step(2);
  EXPECT_TRUE(view->LockCards->ActiveSelf());
  EXPECT_FALSE(view->PlayRun->Interactable());
}

// The exchange has two steps that must stay apart: UseCardAnimation empties the place at once, and
// UpdateCard later starts the flight. The test then counts frames until the card sound.
TEST_F(RunnerHandTest, NextCardFliesIntoTheFreedPlace) {
  PlayCardView* place2 = view->CardViews[2].Get();
  const int64_t used = place2->CardId();
  ASSERT_GT(used, 0);
  // Both ends of the flight are read before anything moves. The resting position is needed to know
  // the direction.
  const engine::Vec3 target = place2->GetTransform().WorldPosition();
  const engine::Vec3 rest = view->prevNextCardPosition;
  hand->UseCardAnimation(used);
  EXPECT_FALSE(place2->Owner()->ActiveSelf()) << "hidden on receipt";
  // The model rotates its hand when the play applies; the flight follows.
  h.Env().sounds.clear();
  hand->UpdateCard(used);
  PlayCardView* next = view->cardNextView.Get();
  EXPECT_TRUE(next->Owner()->ActiveSelf());
  bool passed = false;
  float maxX = -1e9f;
  int frames = 0;
  // For a leftward flight x is negated, so that going further always gives a larger number. With
  // the target at 590, an overshoot to 585 becomes -585, which is above -590 + 1.
  const bool rightward = target.x > rest.x;
  // The limit of 60 frames ends the loop if the sound never comes; the count is then 60 and the
  // last check fails.
  while (frames < 60 && std::find(h.Env().sounds.begin(), h.Env().sounds.end(), "ingame_card_get") == h.Env().sounds.end()) {
    h.Step();
    ++frames;
    const float x = next->GetTransform().WorldPosition().x;
    maxX = std::max(maxX, rightward ? x : -x);
    // 0.62 s is 37.2 frames, so at frame 37 the card is all but there and must be within one unit
    // of the place.
    if (frames == 37) {  // 0.02 s wait + 0.6 s flight, at 60 frames a second
      EXPECT_NEAR(next->GetTransform().WorldPosition().x, target.x, 1.f);
      passed = true;
    }
  }
  // Without this flag, a sound that came before frame 37 would skip the position check unnoticed.
  EXPECT_TRUE(passed);
  EXPECT_GT(maxX, (rightward ? target.x : -target.x) + 1.f) << "the back ease overshoots";
  // 0.72 s is 43.2 frames, so frame 44 is the first one at or past it.
  EXPECT_EQ(frames, 44) << "the card sound comes 0.72 s after the flight starts";
}

class DemonHandTest : public BoardTestBase {
 protected:
  void SetUp() override {
    // The local side is set before the base set-up, so that whatever is built there already sees
    // the Demon.
    h.Env().localRaces = RacesType::Demon;
    BoardTestBase::SetUp();
    engine::GameObject* o = Rect("DemonHand", root_);
    view = o->AddComponent<EnterpriseHandView>();
    view->EventLineRemoveImg = Rect("Cover", o)->AddComponent<engine::ui::Image>();
    engine::GameObject* barObj = Rect("Bar", o, {540, 300}, {1000, 300});
    engine::GameObject* viewport = Rect("Viewport", barObj, {500, 150}, {1000, 300});
    engine::GameObject* content = Rect("Content", viewport, {500, 150}, {1000, 300});
    auto* scroll = barObj->AddComponent<engine::widgets::ScrollRect>();
    scroll->SetContent(content);
    scroll->SetViewport(viewport);
    scroll->SetHorizontal(true);
    scroll->SetVertical(false);
    reuse = barObj->AddComponent<ReuseComponent>();
    // The list works with five ready-made items and moves them between cards. No item belongs to a
    // fixed card, which is why the tests go through ViewOf.
    for (int i = 0; i < 5; ++i) reuse->_preloadComponent.emplace_back(CardWidget(content, "Item")->Owner());
    bar = barObj->AddComponent<EnterpriseSubHandView>();
    bar->reuseScoll = reuse;
    view->SubHandView = bar;
    helper = Rect("Helper", o);
    helper->SetActive(false);
    assetBar = Rect("AssetBar", o)->AddComponent<AssetBarDouble>();
    hand = o->AddComponent<EnterpriseHandPresenter>();
    hand->Hand = view;
    hand->enterpriseHand = view;
    hand->HelperView = helper;
    h.Main().Stop();
    hand->Init(&h.Main(), boardLink, hudLink);
    hand->StartGame();
    h.Step(4);
  }
  // Finds the view by card id. It gives null when no view holds the card, so check the result
  // before using it where that can happen.
  PlayCardView* ViewOf(int64_t id) { return bar->GetCardView(id); }
  AssetBarDouble* assetBar = nullptr;
  EnterpriseHandView* view = nullptr;
  EnterpriseHandPresenter* hand = nullptr;
  EnterpriseSubHandView* bar = nullptr;
  ReuseComponent* reuse = nullptr;
  engine::GameObject* helper = nullptr;
};

TEST_F(DemonHandTest, BarOpensAtStartAndTakesTurnsWithTheHint) {
  EXPECT_EQ(assetBar->boundTo, std::vector<RacesType>{RacesType::Demon}) << "the asset bar follows the Demon";
  EXPECT_TRUE(bar->IsShow());
  EXPECT_FALSE(helper->ActiveSelf());
  // The same button closes and opens the bar, and the hint takes its place while it is away.
  hand->OnClickEventButton();
  EXPECT_FALSE(bar->IsShow());
  EXPECT_TRUE(helper->ActiveSelf());
  hand->OnClickEventButton();
  // The bar is refilled when it reopens, so the views are looked up only after a few frames.
  h.Step(3);
  EXPECT_TRUE(bar->IsShow());
  EXPECT_FALSE(helper->ActiveSelf());
  EXPECT_NE(ViewOf(harness_cards::kEvent), nullptr) << "reopened with its cards";
}

TEST_F(DemonHandTest, UseChecksCooldownThenListedCreditThenFieldType) {
  using namespace harness_cards;
  PlayerData& demon = h.Main().GetPlayerData(RacesType::Demon);
  // The lambda returns a copy of the card, so what is passed to the hand does not change with the
  // model.
  auto card = [&](int64_t id) { return *h.Main().Demon().Data().GetBattleCard(id); };
  // Not the picked card: ignored.
  hand->OnUseCard(card(kEvent));
  EXPECT_TRUE(board.uses.empty());
  hand->OnSelectCard(card(kEvent));
  // Picking a card already tells the board about its sub windows, before any use.
  EXPECT_EQ(board.subWindows.back(), (std::pair<bool, bool>{true, false}));
  // Cooldown first, even without the credit.
  demon.credit = 0;
  h.Main().Demon().Cooltimer().ActiveEventCardCooltime(kEvent);
  // Starting the timer does not have to leave the card cooling, so the message is checked only
  // when it does.
  const bool cooling = !h.Main().Demon().Cooltimer().IsFinishEventCardCooltime(kEvent);
  hand->OnUseCard(card(kEvent));
  if (cooling) {
    EXPECT_EQ(h.Main().Message().InGameFloatingText, "MSG_USECARD_COOLTIME");
  }
  // Every timer is finished here, so that the next refusal can come only from the credit.
  for (auto& r : h.Main().Demon().Cooltimer().EventCardCooltimers()) r->FinishCooltime();
  // Then the listed credit (3), with a reduction that would make it cheaper.
  demon.credit = 2;
  // The reduction of 2 would bring the cost from 3 down to 1, which 2 credits could pay. The use
  // is refused all the same because this check compares with the listed 3.
  demon.AddReduce(CardCategory::Spell, 2);
  hand->OnUseCard(card(kEvent));
  EXPECT_EQ(h.Main().Message().InGameFloatingText, "MSG_ACTION_NOT_ENOUGH_MP");
  EXPECT_TRUE(board.uses.empty());
  demon.credit = 3;
  hand->OnUseCard(card(kEvent));
  ASSERT_EQ(board.uses.size(), 1u);
  EXPECT_EQ(board.uses[0], (BoardDouble::Use{kEvent, -1, -1}));
  // A keep buff waits for its target behind the cancel cover.
  hand->OnSelectCard(card(kKeepBuff));
  // The card had to be picked first, as the hand ignores the use of a card that is not the picked
  // one. The credit of 3 is left over from above.
  hand->OnUseCard(card(kKeepBuff));
  EXPECT_EQ(board.guides.back(), "--K");
  EXPECT_TRUE(view->EventLineRemoveImg->Owner()->ActiveSelf());
}

TEST_F(DemonHandTest, ScrollerTwoTouchRule) {
  using namespace harness_cards;
  std::vector<std::string> log;
  // Both callbacks are replaced, so the presenter is out of the path and the log shows the
  // scroller's own rule: a, b, b gives pick, pick, use.
  bar->actionSelectCard = [&](const CardData& c) { log.push_back("pick " + std::to_string(c.num)); };
  bar->actionUseCard = [&](const CardData& c) { log.push_back("use " + std::to_string(c.num)); };
  PlayCardView* a = ViewOf(kEvent);
  PlayCardView* b = ViewOf(kKeepBuff);
  ASSERT_TRUE(a && b);
  Tap(a->Owner());
  Tap(b->Owner());
  Tap(b->Owner());
  EXPECT_EQ(log, (std::vector<std::string>{"pick " + std::to_string(kEvent), "pick " + std::to_string(kKeepBuff),
                                           "use " + std::to_string(kKeepBuff)}));
  EXPECT_FALSE(a->IsSelect());
  EXPECT_TRUE(b->IsSelect());
  // Without a select callback (the lane picker) the first touch only marks.
  log.clear();
  bar->actionSelectCard = nullptr;
  bar->UnSelectCard();
  Tap(a->Owner());
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(a->IsSelect());
  Tap(a->Owner());
  EXPECT_EQ(log, (std::vector<std::string>{"use " + std::to_string(kEvent)}));
}

TEST_F(DemonHandTest, CooldownShowsOnTheViewHoldingTheCard) {
  using namespace harness_cards;
  auto& records = h.Main().Demon().Cooltimer().EventCardCooltimers();
  ASSERT_FALSE(records.empty());
  // Give the last record's card a ratio; its view is wherever the list put that card.
  CardCooltimeData& record = *records.back();
  record.Ratio = 0.25f;
  h.Step(2);
  PlayCardView* holder = ViewOf(record.cardID);
  ASSERT_NE(holder, nullptr);
  EXPECT_FLOAT_EQ(holder->cooltimeSlider->FillAmount(), 0.25f);
  // Empty entries and inactive items are left out, since an item without a card in sight proves
  // nothing.
  for (PlayCardView* v : bar->GetAllPlayCardView())
    if (v && v != holder && v->Owner()->ActiveSelf()) {
      EXPECT_NE(v->cooltimeSlider->FillAmount(), 0.25f) << v->CardId();
    }
}

TEST_F(DemonHandTest, GuideFilterByCategoryAndStyle) {
  auto treasure = [](int64_t num, std::string style) {
    auto c = std::make_shared<CardData>();
    c->num = num;
    c->cardCategory = CardCategory::Treasure;
    c->cardStyle = std::move(style);
    return c;
  };
  auto core = MakeCard(9003, FieldType::Core, CardCategory::Core);
  // The filter wants Treasure cards whose style list lacks MANA. 9001 has MANA among its two
  // styles and gets no arrow, 9002 has only GOLD and gets one, and 9003 also lacks MANA but is no
  // Treasure.
  bar->SetGuide({CardCategory::Treasure}, {""}, "MANA");
  bar->Show({treasure(9001, "MANA,GOLD"), treasure(9002, "GOLD"), core}, {}, nullptr, nullptr, nullptr, nullptr,
            nullptr, nullptr);
  h.Step(3);
  auto arrow = [&](int64_t id) { return ViewOf(id)->guideArrow->ActiveSelf(); };
  EXPECT_FALSE(arrow(9001));
  EXPECT_TRUE(arrow(9002));
  EXPECT_FALSE(arrow(9003));
  bar->ClearGuide();
  // The first clear has emptied the filter, so the second has nothing to clear and must not touch
  // the text written in between.
  bar->guideNoStyle = "KEEP";
  bar->ClearGuide();
  EXPECT_EQ(bar->guideNoStyle, "KEEP") << "clearing an empty filter leaves the no-style text";
}

TEST_F(PickRuleTest, WidgetEndsWithItsLatestBinding) {
  auto a = MakeCard(501, FieldType::Creature, CardCategory::Creature);
  auto b = MakeCard(502, FieldType::Core, CardCategory::Core);
  // Card a gets values that differ from b's, so anything of a that is left on the widget shows as
  // "A" or "7".
  std::const_pointer_cast<CardData>(a)->firewallType = ElementType::Water;
  std::const_pointer_cast<CardData>(a)->power = 7;
  std::const_pointer_cast<CardData>(a)->name = "A";
  std::const_pointer_cast<CardData>(b)->power = 2;
  std::const_pointer_cast<CardData>(b)->name = "B";
  PlayCardView* w = widgets[0];
  auto* name = Rect("Name", w->Owner())->AddComponent<engine::ui::Text>();
  auto* power = Rect("Power", w->Owner())->AddComponent<engine::ui::Text>();
  w->TestDesc = name;
  w->PowerText = power;
  w->SetCard(a, true);
  // No frame runs between the two bindings, so a's loading is still under way when b takes the
  // widget. What arrives late for a must be dropped.
  w->SetCard(b, true);  // before a's art arrived
  h.Step(4);
  EXPECT_EQ(name->GetText(), "B");
  EXPECT_EQ(power->GetText(), "2");
  // The cost follows the live total mana within a frame.
  std::const_pointer_cast<CardData>(b)->SetTotalMana(-1);
  h.Step();
  EXPECT_EQ(w->Cost->GetText(), "0");
}

}  // namespace
