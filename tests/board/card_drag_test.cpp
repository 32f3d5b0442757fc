// A hand card dragged onto a lane of the real board through the engine's pointer events:
// press, move past the drag threshold, release. Over a lane it plays through the rules model;
// anywhere else it goes back to its place, and the release is never taken for a tap.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "client/board/hand/card_drag.h"
#include "client/board/hand/enterprise_hand_presenter.h"
#include "client/board/hand/enterprise_sub_hand_view.h"
#include "client/board/hand/runner_hand_presenter.h"
#include "client/board/hand/runner_hand_view.h"
#include "client/board/hand/hand_components.h"
#include "client/board/hand/play_card_view.h"
#include "client/board/lane/field_line_ui_view.h"
#include "client/board/presenter/board_components.h"
#include "client/board/presenter/board_glue.h"
#include "client/board/presenter/runner_field_presenter.h"
#include "client/board/presenter/field_view.h"
#include "client/board/slot/slot_components.h"
#include "client/framework/UI/framework_components.h"
#include "client/framework/assets/g_resource_manager.h"
#include "client/framework/assets/object_pool.h"
#include "client/rules/packets/relay_packets.h"
#include "platform/assets/catalogue.h"
#include "platform/engine/input/pointer_input.h"
#include "platform/engine/templates/resources.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/widgets/scroll_rect.h"
#include "tests/board/board_doubles.h"
#include "tests/board/board_fixture.h"

namespace {

using namespace harness_cards;
using engine::input::PointerEvent;

// SKYLATCH_CONTENT_DIR wins when it is set. Otherwise the path is relative, so the tests must then
// run from a directory that holds `content`.
std::filesystem::path ContentDir() {
  const char* c = std::getenv("SKYLATCH_CONTENT_DIR");
  return c ? std::filesystem::path(c) : std::filesystem::path("content");
}

// The real board and hand presenters run over the match harness here, and just the HUD is a
// double. Pointer events go straight into PointerInput, and what the rules model sends comes back
// through `plays_`. A case therefore covers the whole way from a press to a play, with no view
// called directly to start it.
class CardDragTest : public ::testing::Test {
 protected:
  // The order matters: the content root and the component registrations come before any prefab is
  // loaded, and the resource manager and pool stand before the first view. A failed ASSERT leaves
  // SetUp at once, and gtest then skips the case's body, so the cases can use `view_` and `hand_`
  // without checking them again.
  void SetUp() override {
    engine::Resources::SetContentRoot(ContentDir());
    RegisterFrameworkComponents();
    RegisterBoardComponents();
    RegisterHandComponents();
    RegisterSlotComponents();
    GResourceManager::Instance().Init();
    engine::GameObject::Create("ObjectPool")->AddComponent<ObjectPool>();
    h_.Env().localRaces = RacesType::Runner;
    // A million seconds is far longer than any case here steps through, so a wait of this length
    // does not run out during a drag.
    h_.script.battleThinkSeconds = 1e6;

    auto* boardRoot = boardRoot_ = engine::GameObject::Create("BattleGround");
    boardRoot->AddComponent<engine::ui::Canvas>();
    engine::GameObject* viewObject = Load("InGame/RunnerTowerFieldView.prefab", boardRoot);
    ASSERT_NE(viewObject, nullptr);
    view_ = viewObject->GetComponent<TowerFieldView>();
    ASSERT_NE(view_, nullptr);
    auto* handRoot = engine::GameObject::Create("HandCanvas");
    // The hand has a canvas of its own, with an explicit sort order, because it overlaps the
    // board's canvas in the same pointer space. The first case checks by raycast that the card,
    // and not something of the board, takes the press.
    handRoot->AddComponent<engine::ui::Canvas>()->SetSortOrder(20);
    engine::GameObject* handObject = Load("InGame/RunnerHandView.prefab", handRoot);
    ASSERT_NE(handObject, nullptr);
    hand_ = handObject->GetComponent<RunnerHandPresenter>();
    ASSERT_NE(hand_, nullptr);
    presenter_ = boardRoot->AddComponent<RunnerFieldPresenter>();
    // Set before Start so that the presenters are bound when the match reports that it has
    // started. The board is initialised first because the hand is given its SlotLinks. The
    // qualified call names FieldPresenter's own InitHandPresenter instead of whatever
    // RunnerFieldPresenter may declare under that name.
    h_.onStarted = [this] {
      presenter_->Init(view_, &manager_, &h_.Main());
      hand_->Init(&h_.Main(), presenter_->SlotLinks(), hud_);
      presenter_->FieldPresenter::InitHandPresenter(static_cast<HandPresenter*>(hand_));
      hand_->StartGame();
    };
    // Each card play that reaches this receiver is kept whole, so an empty `plays_` means that the
    // model let nothing through.
    h_.Env().receivers.useCard = [this](const UseCardPacket& packet) { plays_.push_back(packet); };
    h_.Start();
    h_.Step(6);
  }
  // Instantiation is asynchronous, so the harness is stepped until the callback has delivered the
  // object, for ten steps at most. A prefab that does not arrive in that time gives null, which
  // SetUp asserts on.
  engine::GameObject* Load(const std::string& key, engine::GameObject* parent) {
    engine::GameObject* out = nullptr;
    assets::Catalogue::Get().InstantiateAsync(key, parent, [&](engine::GameObject* o) { out = o; });
    for (int i = 0; i < 10 && !out; ++i) h_.Step();
    return out;
  }
  // World x and y serve as pointer coordinates as they are; the depth is dropped.
  static engine::Vec2 Centre(const engine::GameObject* o) {
    const engine::Vec3 p = o->GetTransform().WorldPosition();
    return {p.x, p.y};
  }
  // Empty places in the row are skipped. The result is null once the card has left the hand, so a
  // pointer fetched before a drag should not be assumed to be found again after it.
  PlayCardView* Card(int64_t id) {
    for (PlayCardView* v : hand_->RunnerHand->Cards())
      if (v && v->CardId() == id) return v;
    return nullptr;
  }
  PlayerData& Runner() { return h_.Main().GetPlayerData(RacesType::Runner); }
  // Press on `from`, move 30 units up (past the 10-unit threshold), then to `to`, release there.
  void Drag(engine::Vec2 from, engine::Vec2 to) {
    // Callers set `dragged_` first, since the midway position is read from the card with that id.
    // They also step the harness afterwards: the last move and the release are dispatched back to
    // back with no step between them.
    auto& in = engine::input::PointerInput::Get();
    in.Dispatch({PointerEvent::Down, 0, from, now_});
    in.Dispatch({PointerEvent::Move, 0, {from.x, from.y + 30}, now_ + 0.05});
    h_.Step();
    // Read while the pointer is still down, after one step for the card to follow. With no such
    // card in the hand it falls back to zero instead of failing here.
    midway_ = Card(dragged_) ? Centre(Card(dragged_)->Owner()) : engine::Vec2{};
    in.Dispatch({PointerEvent::Move, 0, to, now_ + 0.1});
    in.Dispatch({PointerEvent::Up, 0, to, now_ + 0.15});
    // The gesture takes 0.15 seconds, so a following one would start 0.85 seconds after the
    // release and timestamps never run backwards.
    now_ += 1;
  }

  test_support::ProcessStateScope fresh_;  // before the harness: made first, gone last
  MatchHarness h_;
  // Built from `h_`, so it has to stay declared below it.
  FakeManager manager_{h_};
  std::shared_ptr<board_test::HudDouble> hud_ = std::make_shared<board_test::HudDouble>();
  engine::GameObject* boardRoot_ = nullptr;
  TowerFieldView* view_ = nullptr;
  RunnerHandPresenter* hand_ = nullptr;
  RunnerFieldPresenter* presenter_ = nullptr;
  std::vector<UseCardPacket> plays_;
  // The card that Drag looks up for `midway_`; it does not choose what is pressed, which depends
  // on the `from` point alone.
  int64_t dragged_ = -1;
  engine::Vec2 midway_;
  // The pointer events' own clock in seconds. It is advanced by hand and is separate from the
  // harness's steps.
  double now_ = 100;
};

TEST_F(CardDragTest, DropOnALanePlaysTheCardThroughTheRules) {
  PlayCardView* card = Card(kFire);
  ASSERT_NE(card, nullptr) << "the fire element is in the hand";
  dragged_ = kFire;
  const engine::Vec2 home = Centre(card->Owner());
  // Checked before the drag, because a press landing on another object would make the later
  // expectations fail for an unrelated reason.
  ASSERT_EQ(engine::input::PointerInput::Get().Raycast(home), card->TouchObject()) << "the card takes the press";
  FieldLineUIView* lane = view_->UILine(1);
  ASSERT_NE(lane, nullptr);
  // The lane's firewall touch area is the drop target, so the index expected in the packet is the
  // one passed to UILine.
  const engine::Vec2 drop = Centre(lane->TouchFirewall->Owner());
  Drag(home, drop);
  // The first move went 30 units up from the press point, so a card at y 200 would be expected at
  // 230, within one unit.
  EXPECT_NEAR(midway_.y, home.y + 30, 1.f) << "the card follows the pointer";
  h_.Step(4);
  ASSERT_EQ(plays_.size(), 1u) << "the rules model sent one play, after its own checks";
  EXPECT_EQ(plays_[0].cardId, kFire);
  EXPECT_EQ(plays_[0].lineIndex, 1);
}

TEST_F(CardDragTest, DropOutsideAnyLaneReturnsTheCardAndIsNoTap) {
  PlayCardView* card = Card(kFire);
  ASSERT_NE(card, nullptr);
  dragged_ = kFire;
  const engine::Vec2 home = Centre(card->Owner());
  // The anchored position is compared, as it is the card's place relative to its parent in the
  // row. Equality is exact: the card must be back fully, not still on its way, after the four
  // steps.
  const engine::Vec2 anchored = card->GetTransform().AnchoredPosition();
  // Taken before the drag to show that an aborted one costs nothing.
  const int sp = Runner().actionPoint;
  Drag(home, {540, 1900});  // above the lanes, over nothing
  h_.Step(4);
  EXPECT_EQ(card->GetTransform().AnchoredPosition(), anchored) << "back in its place";
  EXPECT_EQ(hand_->SelectCardId.Value(), -1) << "a drag's release picks nothing";
  EXPECT_TRUE(plays_.empty());
  EXPECT_EQ(Runner().actionPoint, sp);
  // The card still takes presses afterwards: its raycasts came back with it.
  EXPECT_EQ(engine::input::PointerInput::Get().Raycast(home), card->TouchObject());
}

TEST_F(CardDragTest, RefusedPlayReturnsTheCard) {
  PlayCardView* card = Card(kFire);
  ASSERT_NE(card, nullptr);
  dragged_ = kFire;
  // Emptied after the hand has been set up, so the card can still be picked up and the refusal
  // comes at the drop. The drop point is a real lane, which sets this case apart from a drop over
  // nothing.
  Runner().actionPoint = 0;  // cannot be paid
  const engine::Vec2 anchored = card->GetTransform().AnchoredPosition();
  Drag(Centre(card->Owner()), Centre(view_->UILine(3)->TouchFirewall->Owner()));
  h_.Step(4);
  EXPECT_TRUE(plays_.empty());
  EXPECT_EQ(card->GetTransform().AnchoredPosition(), anchored);
}

// A match scene torn down with the board first: the hand outlives it (for the rest of the
// frame, or for good when only the board is unloaded) and still takes touches. Its calls to
// the gone board do nothing, the HUD it still has goes on working, and once the HUD goes too
// the hand calls neither.
TEST_F(CardDragTest, TheBoardDestroyedBeforeTheHandLeavesTheHandWorkingWithoutIt) {
  PlayCardView* card = Card(kFire);
  ASSERT_NE(card, nullptr);
  const engine::Vec2 home = Centre(card->Owner());
  // Destroying an object does not free it on the spot. The weak handle tells when the presenter is
  // really gone, and the loop gives that up to 600 steps.
  engine::Weak<RunnerFieldPresenter> board(presenter_);
  engine::GameObject::Destroy(boardRoot_);
  // Both pointed into the destroyed tree, so they are cleared and nothing later in the case can
  // reach through them.
  presenter_ = nullptr;
  view_ = nullptr;
  for (int i = 0; i < 600 && board.Get(); ++i) h_.Step();
  ASSERT_EQ(board.Get(), nullptr) << "the board and its links are freed";

  auto& in = engine::input::PointerInput::Get();
  // A press without movement, ticked every 0.1 seconds so that holding is noticed while the
  // pointer is down. The small margin keeps the last tick despite rounding in the repeated sum: a
  // hold of 1.5 gives 15 ticks, a hold of 0.1 gives one.
  auto tap = [&](engine::Vec2 at, double hold) {
    in.Dispatch({PointerEvent::Down, 0, at, now_});
    for (double t = 0.1; t <= hold + 1e-9; t += 0.1) in.Tick(now_ + t);
    in.Dispatch({PointerEvent::Up, 0, at, now_ + hold});
    now_ += hold + 1;
    h_.Step();
  };
  tap(home, 0.1);
  tap(home, 0.1);  // a second touch on the picked card would play it on the board
  EXPECT_EQ(hand_->SelectCardId.Value(), kFire) << "the hand still picks";
  // Called directly as well, since the taps above show only that the selection survived and not
  // what a drop answers.
  EXPECT_FALSE(hand_->DropCard(kFire, 1)) << "no board takes a dropped card";

  ASSERT_TRUE(hand_->Hand && hand_->Hand->Btn_Mana);
  const int credit = Runner().credit;
  // SP is set by hand before each exchange, so the button has something to convert whatever the
  // earlier steps left.
  Runner().actionPoint = 3;
  tap(Centre(hand_->Hand->Btn_Mana->Owner()), 0.1);
  EXPECT_EQ(Runner().credit, credit + 1) << "SP still turns into credit";
  EXPECT_EQ(hud_->manaHooks, 1) << "the HUD, still there, hears of it";

  // The fixture gives up its own reference, and the remaining touches run with neither the board
  // nor the HUD.
  hud_.reset();
  tap(home, 1.5);  // a long press would open the HUD's card tooltip
  Runner().actionPoint = 3;
  tap(Centre(hand_->Hand->Btn_Mana->Owner()), 0.1);
  // The second exchange adds one more to the credit read at the start, so the model's side works
  // without a HUD to tell.
  EXPECT_EQ(Runner().credit, credit + 2);

  // The hand is destroyed inside the case and stepped twice, so that its teardown without a board
  // or HUD is exercised too before the final check.
  engine::GameObject::Destroy(hand_->Owner());
  hand_ = nullptr;
  h_.Step(2);
  EXPECT_TRUE(plays_.empty()) << "nothing was played without a board";
}

// On the Demon's bar a mostly sideways drag is the bar's scroll, not a card's flight.
TEST(DemonBarDrag, SidewaysDragScrollsTheBarAndPlaysNothing) {
  test_support::ProcessStateScope fresh;  // also when an assertion ends the case early
  MatchHarness h;
  engine::Resources::SetContentRoot(ContentDir());
  RegisterFrameworkComponents();
  RegisterHandComponents();
  GResourceManager::Instance().Init();
  engine::GameObject::Create("ObjectPool")->AddComponent<ObjectPool>();
  auto& in = engine::input::PointerInput::Get();
  // A board double is enough here: it records what the hand asks to use, so `uses` staying empty
  // shows that the hand did not even try to play.
  auto board = std::make_shared<board_test::BoardDouble>();
  auto hud = std::make_shared<board_test::HudDouble>();
  h.Env().localRaces = RacesType::Demon;
  h.Start();
  // The match is stopped once the hand has been dealt, so nothing but the pointer should move the
  // cards while positions are compared.
  h.Main().Stop();
  auto* canvas = engine::GameObject::Create("HandCanvas");
  canvas->AddComponent<engine::ui::Canvas>();
  engine::GameObject* o = nullptr;
  assets::Catalogue::Get().InstantiateAsync("InGame/EnterpriseHandView.prefab", canvas,
                                            [&](engine::GameObject* g) { o = g; });
  for (int i = 0; i < 10 && !o; ++i) h.Step();
  ASSERT_NE(o, nullptr);
  auto* hand = o->GetComponent<EnterpriseHandPresenter>();
  ASSERT_NE(hand, nullptr);
  hand->Init(&h.Main(), board, hud);
  hand->StartGame();
  h.Step(6);
  EnterpriseSubHandView* bar = hand->enterpriseHand->SubHandView.Get();
  ASSERT_NE(bar, nullptr);
  PlayCardView* card = bar->GetCardView(kEvent);
  ASSERT_NE(card, nullptr);
  // The card's press is shared with a scroll area above it in the hierarchy, and the direction of
  // the first real movement decides which of them gets the drag.
  auto* scroll = card->Owner()->GetComponentInParent<engine::widgets::ScrollRect>();
  ASSERT_TRUE(scroll && scroll->Content());
  const engine::Vec3 p = card->GetTransform().WorldPosition();
  const engine::Vec2 from{p.x, p.y};
  const engine::Vec2 contentStart = scroll->Content()->GetTransform().AnchoredPosition();
  const engine::Vec2 cardStart = card->GetTransform().AnchoredPosition();
  in.Dispatch({PointerEvent::Down, 0, from, 100});
  // 30 units sideways against 4 upwards: the movement is past the 10-unit drag threshold and
  // clearly horizontal, so it goes to the scroll.
  in.Dispatch({PointerEvent::Move, 0, {from.x - 30, from.y + 4}, 100.05});
  h.Step();
  // A second, longer move shows that the scroll keeps the gesture. The content is expected further
  // left than at the start, while the card's place inside the content is unchanged.
  in.Dispatch({PointerEvent::Move, 0, {from.x - 120, from.y + 6}, 100.1});
  h.Step();
  EXPECT_LT(scroll->Content()->GetTransform().AnchoredPosition().x, contentStart.x) << "the bar follows the pointer";
  EXPECT_EQ(card->GetTransform().AnchoredPosition(), cardStart) << "the card stays in its row";
  // Released at the last position, so the release itself adds no movement.
  in.Dispatch({PointerEvent::Up, 0, {from.x - 120, from.y + 6}, 100.15});
  h.Step(4);
  EXPECT_TRUE(board->uses.empty()) << "a scroll plays nothing";
  EXPECT_EQ(hand->SelectCardId.Value(), -1) << "and picks nothing";
}

}  // namespace
