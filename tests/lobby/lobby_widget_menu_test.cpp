// The widget wheel's edit menu on the real lobby, driven by pointer events: what it lists,
// a row dragged to the bottom and the wheel's new order after closing, a widget chosen from
// the menu, and a close that finds a widget missing from the list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/lobby/lobby_menu_presenter.h"
#include "client/lobby/lobby_widget_menu_element.h"
#include "client/lobby/lobby_widget_menu_view.h"
#include "client/lobby/lobby_widget_track_presenter.h"
#include "client/lobby/lobby_widget_wheel_view.h"
#include "client/framework/UI/pointer_trigger.h"
#include "platform/engine/input/pointer_input.h"
#include "tests/lobby/lobby_screen_fixture.h"

namespace lobby_test {
namespace {

using engine::input::PointerEvent;
constexpr int64_t Notice = 90000001, Ranking = 90000002, Cafe = 90000006, OpenChat = 90000007, Event = 90000009;

class LobbyWidgetMenuTest : public LobbyScreenTest {
 protected:
  void SetUp() override {
    LobbyScreenTest::SetUp();
    auto& in = engine::input::PointerInput::Get();
    in.Reset();
    in.SetRaycaster(nullptr);
  }
  LobbyWidgetTrackPresenter* Track() const { return Lobby()->WidgetTrack.Get(); }
  LobbyWidgetMenuView* Menu() const { return Track()->MenuView.Get(); }
  LobbyWidgetWheelView* Wheel() const { return Lobby()->Wheel.Get(); }
  static engine::Vec2 At(engine::GameObject* o) {
    const engine::Vec3 p = o->GetTransform().WorldPosition();
    return {p.x, p.y};
  }
  void Send(PointerEvent::Kind kind, engine::Vec2 p) { engine::input::PointerInput::Get().Dispatch({kind, 0, p, t_}); }
  void Tap(engine::Vec2 p) {
    Send(PointerEvent::Down, p);
    t_ += 0.05;
    Send(PointerEvent::Up, p);
    Step(2);
  }
  // The wheel opened from the menu bar, then the edit menu from the wheel's edit button.
  void OpenEditMenu() {
    PointerTrigger::On(Lobby()->Menu->btn_Widget.Get())->Click().Emit();
    Step(20);
    ASSERT_TRUE(Wheel()->IsShown());
    ASSERT_NE(Wheel()->EditButton.Get(), nullptr);
    Tap(At(Wheel()->EditButton.Get()));
    ASSERT_TRUE(Menu()->IsShown());
    Step(2);
  }
  std::vector<int64_t> ListIds() const {
    std::vector<int64_t> ids;
    for (const LobbyWidgetData& w : *Track()->GetWidgetDataList()) ids.push_back(w.Id);
    return ids;
  }
  std::vector<int64_t> MenuIds() const {
    std::vector<int64_t> ids;
    for (LobbyWidgetMenuElement* e : Menu()->ShownElements()) ids.push_back(e->Widget().Id);
    return ids;
  }
  // Holds the row of `id` by its handle and drags it to just above the list's bottom edge,
  // staying there while the list scrolls, then lets go.
  void DragToBottom(int64_t id) {
    engine::GameObject* row = nullptr;
    for (LobbyWidgetMenuElement* e : Menu()->ShownElements())
      if (e->Widget().Id == id) row = e->Owner();
    ASSERT_NE(row, nullptr);
    const engine::Vec2 from = At(row->Find("Handle"));
    engine::Vec3 corners[4];
    Menu()->reorderbleList->Owner()->Parent()->GetTransform().WorldCorners(corners);
    const engine::Vec2 to{from.x, corners[0].y + 30};
    Send(PointerEvent::Down, from);
    Step(1);
    for (int i = 1; i <= 12; ++i) {
      t_ += 1.0 / 60;
      Send(PointerEvent::Move, engine::Vec2::Lerp(from, to, static_cast<float>(i) / 12.f));
      Step(1);
    }
    Step(90);
    Send(PointerEvent::Up, to);
    Step(20);
  }
  double t_ = 10;
};

TEST_P(LobbyWidgetMenuTest, ListsEveryWidgetButTheFirstAndItsNewOrderIsTheWheels) {
  const std::vector<int64_t> before = ListIds();
  ASSERT_EQ(before.size(), 11u);
  ASSERT_EQ(before.front(), Notice);
  OpenEditMenu();
  // Element i shows list[i + 1]: the notice widget is never offered.
  EXPECT_EQ(MenuIds(), std::vector<int64_t>(before.begin() + 1, before.end()));
  const LobbyWidgetMenuElement* first = Menu()->ShownElements().front();
  EXPECT_EQ(first->NameText->GetText(), StrMeta::Get("WIDGET_RANKING"));
  EXPECT_EQ(first->DescText->GetText(), "랭킹 바로 가기") << "the description as it stands, in either language";
  EXPECT_FALSE(first->ToggleObject->ActiveSelf());
  screen_.Render();
  screen_.Save("lobby_widget_edit_" + Lang());

  // Held and moved a little, the row is lifted over the others; put back, nothing changed.
  engine::GameObject* daily = Menu()->ShownElements()[1]->Owner();
  const engine::Vec2 handle = At(daily->Find("Handle"));
  Send(PointerEvent::Down, handle);
  for (float dy : {-20.f, -50.f, -90.f}) {
    Send(PointerEvent::Move, {handle.x, handle.y + dy});
    Step(1);
  }
  Step(12);
  EXPECT_EQ(Menu()->reorderbleList->Held(), daily);
  EXPECT_TRUE(daily->Find("Glow")->ActiveSelf()) << "the held row is lit";
  screen_.Render();
  screen_.Save("lobby_widget_edit_drag_" + Lang());
  Send(PointerEvent::Move, handle);
  Send(PointerEvent::Up, handle);
  Step(20);
  EXPECT_EQ(MenuIds(), std::vector<int64_t>(before.begin() + 1, before.end()));
  EXPECT_FALSE(daily->Find("Glow")->ActiveSelf());

  // Ranking dragged to the bottom (the list scrolls under the finger), then Confirm.
  DragToBottom(Ranking);
  EXPECT_EQ(MenuIds().back(), Ranking);
  EXPECT_EQ(ListIds(), before) << "nothing changes before the menu closes";
  screen_.Render();
  screen_.Save("lobby_widget_edit_moved_" + Lang());
  Tap(At(Menu()->btn_Close.Get()));
  EXPECT_FALSE(Menu()->IsShown());
  EXPECT_TRUE(Wheel()->IsShown()) << "a close without a choice leaves the wheel open";

  std::vector<int64_t> want = {Notice};
  want.insert(want.end(), before.begin() + 2, before.end());
  want.push_back(Ranking);
  EXPECT_EQ(ListIds(), want);
  for (size_t i = 0; i < Track()->GetWidgetDataList()->size(); ++i) EXPECT_EQ((*Track()->GetWidgetDataList())[i].OrderIndex, static_cast<int32_t>(i));
  ASSERT_EQ(Wheel()->Widgets().size(), 11u);
  EXPECT_EQ(Wheel()->Widgets().back().Id, Ranking) << "ranking is last on the wheel";
  // The wheel's views were bound again: the second place now shows the daily check.
  for (size_t v = 0; v < Wheel()->views.size(); ++v) {
    if (Wheel()->Model().WidgetOfView(static_cast<int>(v)) != 1) continue;
    EXPECT_EQ(Wheel()->views[v]->Find("txt")->GetComponent<engine::ui::Text>()->GetText(), StrMeta::Get("WIDGET_DAILY_CHECK"));
  }

  // Opened again, the menu shows the order it was left in.
  Tap(At(Wheel()->EditButton.Get()));
  ASSERT_TRUE(Menu()->IsShown());
  EXPECT_EQ(MenuIds(), std::vector<int64_t>(want.begin() + 1, want.end()));
}

TEST_P(LobbyWidgetMenuTest, AnIconTapClosesTheMenuAndRunsThatWidget) {
  OpenEditMenu();
  engine::GameObject* icon = nullptr;
  for (LobbyWidgetMenuElement* e : Menu()->ShownElements())
    if (e->Widget().Id == Event) icon = e->WidgetIcon->Owner();
  ASSERT_NE(icon, nullptr);
  // The event row sits below the view at first: scroll it into sight with a drag on a row.
  engine::GameObject* scroll = Menu()->reorderbleList->Owner()->Parent();
  const engine::Vec2 mid = At(scroll);
  Send(PointerEvent::Down, mid);
  for (int i = 1; i <= 10; ++i) {
    t_ += 1.0 / 60;
    Send(PointerEvent::Move, {mid.x, mid.y + 60.f * static_cast<float>(i)});
    Step(1);
  }
  Send(PointerEvent::Up, {mid.x, mid.y + 600});
  Step(60);
  EXPECT_EQ(MenuIds().front(), Ranking) << "a drag off the handles scrolls, it moves no row";
  Tap(At(icon));
  EXPECT_FALSE(Menu()->IsShown());
  EXPECT_FALSE(Wheel()->IsShown()) << "a chosen widget closes the wheel";
  EXPECT_NE(Sub<PopupBase>(PopupStyle::SubLobbyMessage), nullptr) << "the event widget answers not yet";
}

// The shipped configuration names no community or open-chat page: those widgets say so.
TEST_P(LobbyWidgetMenuTest, AWebLinkWidgetWithoutALinkSaysSo) {
  ASSERT_FALSE(FacadeManager::Meta->Config->Get("WIDGET_CAFE_LINK").has_value());
  for (int64_t id : {Cafe, OpenChat}) {
    OpenEditMenu();
    engine::GameObject* icon = nullptr;
    for (LobbyWidgetMenuElement* e : Menu()->ShownElements())
      if (e->Widget().Id == id) icon = e->WidgetIcon->Owner();
    ASSERT_NE(icon, nullptr) << id;
    engine::Vec3 view[4];
    Menu()->reorderbleList->Owner()->Parent()->GetTransform().WorldCorners(view);
    ASSERT_GT(At(icon).y, view[0].y) << "the row is in sight";
    Tap(At(icon));
    EXPECT_FALSE(Menu()->IsShown());
    auto* message = Sub<PopupBase>(PopupStyle::SubLobbyMessage);
    ASSERT_NE(message, nullptr) << id;
    bool said = false;
    for (auto* t : message->Owner()->GetComponentsInChildren<engine::ui::Text>()) said |= t->GetText() == StrMeta::Get("WIDGET_LINK_NONE");
    EXPECT_TRUE(said) << id;
    FacadeManager::Flow->CloseSubPopup(PopupStyle::SubLobbyMessage);
    Step(5);
  }
}

TEST_P(LobbyWidgetMenuTest, AWidgetMissingFromTheListLeavesTheListAsItWas) {
  OpenEditMenu();
  DragToBottom(Ranking);
  std::vector<LobbyWidgetData>& list = *Track()->GetWidgetDataList();
  // The mail widget leaves the list while the menu still shows it.
  std::erase_if(list, [](const LobbyWidgetData& w) { return w.Id == 90000010; });
  const std::vector<int64_t> ids = ListIds();
  std::vector<int32_t> orders;
  for (const LobbyWidgetData& w : list) orders.push_back(w.OrderIndex);
  EXPECT_FALSE(Menu()->Close());
  EXPECT_EQ(ListIds(), ids) << "nothing sorted";
  for (size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i].OrderIndex, orders[i]) << "and no order written";
  // Closing still closes, and the wheel shows the list it has.
  Tap(At(Menu()->btn_Close.Get()));
  EXPECT_FALSE(Menu()->IsShown());
  EXPECT_EQ(Wheel()->Widgets().size(), 10u);
  EXPECT_EQ(Wheel()->Widgets()[1].Id, Ranking);
}

TEST_P(LobbyWidgetMenuTest, BackKeyClosesTheMenuFirst) {
  OpenEditMenu();
  Lobby()->OnBackKey();
  Step(2);
  EXPECT_FALSE(Menu()->IsShown());
  EXPECT_EQ(Sub<PopupBase>(PopupStyle::SubLobbyMessage), nullptr) << "no quit question yet";
}

INSTANTIATE_TEST_SUITE_P(Languages, LobbyWidgetMenuTest, ::testing::Values(23, 10), LanguageName);

}  // namespace
}  // namespace lobby_test
