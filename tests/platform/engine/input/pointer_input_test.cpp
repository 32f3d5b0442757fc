/*
 * Drives the pointer input with presses, moves and releases at known points and compares what the
 * widgets received. Handlers append "object:event" to a log owned by the fixture, so one
 * comparison checks the receiver, the kind and the order together. Most tests dispatch straight
 * through the fixture's helpers; the long-press test emits events and steps an engine that the
 * input is installed on, because it depends on time passing between frames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/ui/canvas.h"
#include "tests/platform/engine/input/ui_fixture.h"

using engine::GameObject;
using engine::Vec2;
using namespace engine::input;

namespace {

// Records every pointer event it receives, by kind, into a shared log.
class Recorder : public engine::Component,
                 public PointerDownHandler,
                 public PointerUpHandler,
                 public PointerClickHandler,
                 public BeginDragHandler,
                 public DragHandler,
                 public EndDragHandler,
                 public LongPressHandler {
 public:
  // The log is borrowed. The fixture's TearDown drops the engine before the log member is
  // destroyed.
  explicit Recorder(std::vector<std::string>* log) : log_(log) {}
  void OnPointerDown(PointerEventData&) override { Add("down"); }
  void OnPointerUp(PointerEventData&) override { Add("up"); }
  void OnPointerClick(PointerEventData&) override { Add("click"); }
  void OnBeginDrag(PointerEventData& e) override {
    first_delta = e.delta;
    Add("begin");
  }
  void OnDrag(PointerEventData&) override { Add("drag"); }
  void OnEndDrag(PointerEventData&) override { Add("end"); }
  void OnLongPress(PointerEventData&) override { Add("long"); }
  // Overwritten by each begin-drag, so it holds the delta of the latest one.
  Vec2 first_delta;

 private:
  void Add(const char* what) { log_->push_back(Owner()->Name() + ":" + what); }
  std::vector<std::string>* log_;
};

// Handles clicks and nothing else, so that a press or release has to look further up for a
// receiver.
class ClickOnly : public engine::Component, public PointerClickHandler {
 public:
  explicit ClickOnly(std::vector<std::string>* log) : log_(log) {}
  void OnPointerClick(PointerEventData&) override { log_->push_back(Owner()->Name() + ":click"); }
  std::vector<std::string>* log_;
};

// Destroys its own object when pressed.
class SelfDestroyer : public engine::Component, public PointerDownHandler, public PointerClickHandler {
 public:
  void OnPointerDown(PointerEventData&) override { GameObject::Destroy(Owner()); }
  void OnPointerClick(PointerEventData&) override { ++clicks; }
  // Static, so it can be read after the component is gone; it also carries over between tests, so
  // the user sets it to zero first.
  static inline int clicks = 0;
};

class PointerInputTest : public uitest::UiFixture {
 protected:
  std::vector<std::string> log;
};

TEST_F(PointerInputTest, TopMostRaycastTargetWinsAndGroupsOrFlagsLetTheRayThrough) {
  // Both boxes cover 400 to 600 on each axis, so only order, flags and groups decide which one is
  // hit.
  GameObject* below = ImageBox("below", {500, 500}, {200, 200});
  GameObject* above = ImageBox("above", {500, 500}, {200, 200});
  below->AddComponent<Recorder>(&log);
  above->AddComponent<Recorder>(&log);
  const Vec2 p{500, 500};

  EXPECT_EQ(PointerInput::Get().Raycast(p), above);  // later sibling draws on top

  above->GetComponent<engine::ui::Image>()->SetRaycastTarget(false);
  EXPECT_EQ(PointerInput::Get().Raycast(p), below);
  above->GetComponent<engine::ui::Image>()->SetRaycastTarget(true);

  auto* group = above->AddComponent<engine::ui::CanvasGroup>();
  group->SetBlocksRaycasts(false);
  EXPECT_EQ(PointerInput::Get().Raycast(p), below);
  group->SetBlocksRaycasts(true);
  group->SetInteractable(false);  // not interactable still blocks the ray
  EXPECT_EQ(PointerInput::Get().Raycast(p), above);

  above->SetActive(false);
  EXPECT_EQ(PointerInput::Get().Raycast(p), below);
  // Outside both boxes, and the canvas carries no image of its own to hit.
  EXPECT_EQ(PointerInput::Get().Raycast({50, 50}), nullptr);

  // A canvas with a higher sort order is on top even though it was created later... or earlier.
  GameObject* popup = GameObject::Create("Popup");
  popup->GetTransform().SetIsRect(true);
  popup->AddComponent<engine::ui::Canvas>()->SetSortOrder(10);
  GameObject* cover = ImageBox("cover", {500, 500}, {100, 100}, popup);
  // Cover lies on another canvas, so sort order decides before sibling order does. Above is still
  // inactive here, which leaves below as the fixture canvas's candidate once the popup drops to
  // -1.
  EXPECT_EQ(PointerInput::Get().Raycast(p), cover);
  popup->GetComponent<engine::ui::Canvas>()->SetSortOrder(-1);
  EXPECT_EQ(PointerInput::Get().Raycast(p), below);
}

TEST_F(PointerInputTest, EventsBubbleToTheNearestAncestorThatHandlesThem) {
  GameObject* panel = Box("panel", {540, 960}, {600, 600});
  panel->AddComponent<Recorder>(&log);
  GameObject* row = Box("row", {300, 300}, {400, 100}, panel);
  row->AddComponent<ClickOnly>(&log);
  // Panel's corner is at (240, 660) and row's at (340, 910), so (200, 50) inside row lands on
  // (540, 960). Only the icon has an image, so the ray hits it although it handles no events.
  GameObject* icon = ImageBox("icon", {200, 50}, {80, 80}, row);  // world (540, 960)

  EXPECT_EQ(PointerInput::Get().Raycast({540, 960}), icon);
  Down({540, 960});
  Up({540, 960});
  // Down and up bubble past the row (click only) to the panel; the click stops at the row.
  EXPECT_EQ(log, (std::vector<std::string>{"panel:down", "panel:up", "row:click"}));
}

TEST_F(PointerInputTest, ClickNeedsLessMovementThanTheDragThreshold) {
  struct Case {
    Vec2 to;
    std::vector<std::string> expect;
  };
  const float t = PointerInput::kDefaultDragThreshold;
  // In the second case the halfway move stays under the threshold and logs nothing, the next one
  // crosses it and gives begin and drag together, and the repeated move at the same point still
  // gives a drag.
  const Case cases[] = {
      {{500 + t - 1, 500}, {"w:down", "w:up", "w:click"}},
      {{500 + t + 5, 500}, {"w:down", "w:begin", "w:drag", "w:drag", "w:up", "w:end"}},
  };
  GameObject* w = ImageBox("w", {500, 500}, {400, 400});
  w->AddComponent<Recorder>(&log);
  for (const auto& c : cases) {
    log.clear();
    Down({500, 500});
    Move(Vec2::Lerp({500, 500}, c.to, 0.5f));
    Move(c.to);
    Move(c.to);
    Up(c.to);
    EXPECT_EQ(log, c.expect) << "to x " << c.to.x;
  }
  // The begin-drag event carries the whole first movement since the press.
  EXPECT_FLOAT_EQ(w->GetComponent<Recorder>()->first_delta.x, t + 5);
}

TEST_F(PointerInputTest, PressCapturesItsTargetsAndAReleaseElsewhereIsNoClick) {
  GameObject* a = ImageBox("a", {200, 200}, {100, 100});
  GameObject* b = ImageBox("b", {800, 800}, {100, 100});
  a->AddComponent<Recorder>(&log);
  b->AddComponent<Recorder>(&log);
  // The press fixes the receiver: b lies under the pointer during the move and the release, yet
  // logs nothing. The release comes before the end of the drag.
  Down({200, 200});
  Move({800, 800});
  Up({800, 800});
  EXPECT_EQ(log, (std::vector<std::string>{"a:down", "a:begin", "a:drag", "a:up", "a:end"}));

  // Back over the widget within the threshold is still a click.
  log.clear();
  Down({200, 200});
  Move({205, 200});
  // The release is at another point than the press but still inside a, whose box covers 150 to
  // 250.
  Up({204, 201});
  EXPECT_EQ(log, (std::vector<std::string>{"a:down", "a:up", "a:click"}));
}

TEST_F(PointerInputTest, AHandlerThatDestroysItsWidgetEndsThatPointersEvents) {
  SelfDestroyer::clicks = 0;
  GameObject* w = ImageBox("w", {300, 300}, {100, 100});
  w->AddComponent<SelfDestroyer>();
  Down({300, 300});
  // No step has run since the press, so the widget is marked as dying but not yet flushed; the
  // click must be withheld already.
  Up({300, 300});
  EXPECT_EQ(SelfDestroyer::clicks, 0);
  // The flush in this step removes the widget, after which the ray finds nothing.
  Step();
  EXPECT_EQ(PointerInput::Get().Raycast({300, 300}), nullptr);
}

TEST_F(PointerInputTest, LongPressFiresOnceAfterOneSecondOfRealTimeEvenWhenPaused) {
  GameObject* w = ImageBox("w", {300, 300}, {100, 100});
  w->AddComponent<Recorder>(&log);
  PointerInput::Get().Install(*engine_);
  // Stops game time while the clock behind Now() goes on, so a hold timed by game time would never
  // end.
  engine::Time::SetTimeScale(0);

  const double pressed_at = Now();
  EmitPointerEvent({PointerEvent::Down, 0, {300, 300}, pressed_at});
  double fired_at = -1;
  // Three seconds in steps of 0.1, far beyond the one second needed, so a second firing would show
  // up in the count. The time is noted at the first sighting only.
  for (int i = 0; i < 30; ++i) {
    Step(1, 0.1);
    if (fired_at < 0 && std::count(log.begin(), log.end(), "w:long")) fired_at = Now();
  }
  EXPECT_EQ(std::count(log.begin(), log.end(), "w:long"), 1);
  // In the first frame whose real time is a second past the press, although no game time passed.
  EXPECT_NEAR(fired_at - pressed_at, 1.0, 1e-9);
  EXPECT_EQ(engine::Time::SinceStart(), 0);

  // A release before the second is up gives no long press.
  EmitPointerEvent({PointerEvent::Up, 0, {300, 300}, Now()});
  // Steps once before clearing, so that anything the release brings is logged by then and does not
  // count towards the next press.
  Step(1, 0.1);
  log.clear();
  EmitPointerEvent({PointerEvent::Down, 0, {300, 300}, Now()});
  // Held for 0.5 s, then released; the ten steps after the release take the time well past one
  // second from the press, which shows that the pending long press was dropped.
  Step(5, 0.1);
  EmitPointerEvent({PointerEvent::Up, 0, {300, 300}, Now()});
  Step(10, 0.1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "w:long"), 0);
  EXPECT_EQ(std::count(log.begin(), log.end(), "w:click"), 1);
}

TEST_F(PointerInputTest, TouchCountFollowsPressedPointers) {
  ImageBox("w", {300, 300}, {400, 400});
  Down({300, 300}, 1);
  // Pointers are told apart by id, so two of them on the same widget count as two.
  Down({310, 300}, 2);
  EXPECT_EQ(PointerInput::Get().TouchCount(), 2);
  Up({300, 300}, 1);
  EXPECT_EQ(PointerInput::Get().TouchCount(), 1);
  Up({310, 300}, 2);
  EXPECT_EQ(PointerInput::Get().TouchCount(), 0);
}

}  // namespace

TEST_F(PointerInputTest, WithMultiTouchOffASecondFingerDoesNothing) {
  GameObject* a = ImageBox("a", {200, 200}, {100, 100});
  GameObject* b = ImageBox("b", {800, 800}, {100, 100});
  a->AddComponent<Recorder>(&log);
  b->AddComponent<Recorder>(&log);
  auto& in = PointerInput::Get();
  for (bool multi : {true, false}) {
    log.clear();
    in.SetMultiTouch(multi);
    in.Dispatch({PointerEvent::Down, 0, {200, 200}, 0});
    in.Dispatch({PointerEvent::Down, 1, {800, 800}, 0});
    EXPECT_EQ(in.TouchCount(), multi ? 2 : 1);
    // The second finger is lifted first. With multi-touch off, this release must neither end the
    // first finger's press nor lower the count for it.
    in.Dispatch({PointerEvent::Up, 1, {800, 800}, 0});
    in.Dispatch({PointerEvent::Up, 0, {200, 200}, 0});
    const std::vector<std::string> both = {"a:down", "b:down", "b:up", "b:click", "a:up", "a:click"};
    const std::vector<std::string> first = {"a:down", "a:up", "a:click"};
    EXPECT_EQ(log, multi ? both : first);
  }
  // Once the first finger is up, the next press is the one pointer again, whichever it is.
  log.clear();
  // Uses id 1, the one just ignored, to show that the single pointer is not tied to an id.
  in.Dispatch({PointerEvent::Down, 1, {800, 800}, 0});
  in.Dispatch({PointerEvent::Up, 1, {800, 800}, 0});
  EXPECT_EQ(log, (std::vector<std::string>{"b:down", "b:up", "b:click"}));
  // The loop's last pass left multi-touch off.
  in.SetMultiTouch(true);
}
