// The slot action menus: where they open, which buttons they offer and lock, and the close
// button's subscription.
#include <gtest/gtest.h>

#include "client/board/slot/slot_select_view.h"
#include "client/rules/board/slot_data.h"
#include "tests/board/board_fixture.h"

namespace {

using namespace board_test;
using engine::widgets::Button;

class SlotSelectTest : public BoardTestBase {
 protected:
  // Builds either kind of menu, as both have the same button fields. The close button hangs on the
  // menu itself and not on the panel, so closing has to hide the two separately. Init comes after
  // the wiring because it already closes the menu.
  template <class View>
  View* Menu() {
    engine::GameObject* o = Rect("Menu", root_, {0, 0}, {1080, 1920});
    auto* v = o->AddComponent<View>();
    engine::GameObject* panel = Rect("SelectView", o, {540, 300}, {400, 120});
    v->SelectView = panel;
    auto button = [&](const char* name, engine::GameObject* parent) {
      engine::GameObject* b = Rect(name, parent);
      b->AddComponent<engine::ui::Image>();
      return b->AddComponent<Button>();
    };
    v->CloseButton = button("Close", o);
    v->DestroyButton = button("Destroy", panel);
    v->InfoButton = button("Info", panel);
    v->ActiveButton = button("Active", panel);
    v->RaiseUpButton = button("RaiseUp", panel);
    v->CompleteButton = button("Complete", panel);
    v->Init();
    h.Step(1);
    return v;
  }
  // Reads the button's own active flag, so a button can count as shown while the panel above it is
  // hidden.
  static bool Shown(const engine::Weak<Button>& b) { return b->Owner()->ActiveSelf(); }
  static std::shared_ptr<CreatureSlotData> Creature(int raise, int raiseMax) {
    CardData card;
    card.num = 31000001;
    auto c = std::make_shared<CreatureSlotData>(card, 0, 1, 7);
    c->RaiseAmount = raise;
    c->RaiseAmountMax = raiseMax;
    return c;
  }
};

TEST_F(SlotSelectTest, OpensAboveItsAnchorUnlockedAndClosesOnItsButton) {
  auto* menu = Menu<DeviceSlotSelectView>();
  EXPECT_FALSE(menu->IsShow());
  EXPECT_FALSE(Shown(menu->CloseButton)) << "Init closes the menu and its close button";
  engine::GameObject* anchor = Rect("Anchor", root_, {300, 400});
  // The lock is set before the menu opens, so the checks after Show prove that opening releases
  // it.
  menu->SetLock(true);
  EXPECT_FALSE(menu->DestroyButton->Interactable());
  EXPECT_TRUE(Shown(menu->DestroyButton)) << "a locked button stays in sight";

  auto device = std::make_shared<DeviceSlotData>(5, nullptr, 0, 3);
  menu->Show(true, anchor, 120, device);
  ASSERT_TRUE(menu->IsShow());
  const engine::Vec3 at = anchor->GetTransform().WorldPosition();
  const engine::Vec3 placed = menu->SelectView->GetTransform().WorldPosition();
  EXPECT_FLOAT_EQ(placed.x, at.x);
  // The third argument of Show lifts the panel above its anchor in world units; x is taken over
  // unchanged.
  EXPECT_FLOAT_EQ(placed.y, at.y + 120);
  EXPECT_TRUE(menu->DestroyButton->Interactable());
  EXPECT_TRUE(menu->RaiseUpButton->Interactable());
  EXPECT_EQ(menu->Get(), device);

  menu->SetActiveObject(false);
  EXPECT_TRUE(Shown(menu->ActiveButton)) << "an inactive slot offers activation";
  menu->SetActiveObject(true);
  EXPECT_FALSE(Shown(menu->ActiveButton));

  // Closing through a real tap covers the subscription as well as the hiding.
  Tap(menu->CloseButton->Owner());
  EXPECT_FALSE(menu->IsShow());
  EXPECT_FALSE(Shown(menu->CloseButton));
}

TEST_F(SlotSelectTest, TerminalOffersRaiseUpUntilFullThenComplete) {
  // Raising is offered while the amount is below the maximum, completing from the maximum on. 0 of
  // 0 would pass as full by that comparison alone, yet it must offer neither. A device has no
  // raise amount and offers neither too.
  struct Case {
    const char* name;
    std::shared_ptr<SlotData> record;
    bool raise, complete;
  } cases[] = {
      {"two of three", Creature(2, 3), true, false},
      {"three of three", Creature(3, 3), false, true},
      {"over full", Creature(4, 3), false, true},
      {"cannot be raised", Creature(0, 0), false, false},
      {"a device", std::make_shared<DeviceSlotData>(5, nullptr, 0, 3), false, false},
  };
  auto* menu = Menu<TerminalSlotSelectView>();
  engine::GameObject* anchor = Rect("Anchor", root_, {300, 400});
  for (const auto& c : cases) {
    // Every button starts in sight, so each hidden one was hidden by the menu.
    for (auto* b : {&menu->ActiveButton, &menu->RaiseUpButton, &menu->CompleteButton, &menu->InfoButton})
      (*b)->Owner()->SetActive(true);
    // The same menu is shown again for each record without being closed, so the buttons must
    // follow the new record and keep nothing from the last row.
    menu->Show(true, anchor, 0, c.record);
    EXPECT_EQ(Shown(menu->RaiseUpButton), c.raise) << c.name;
    EXPECT_EQ(Shown(menu->CompleteButton), c.complete) << c.name;
    EXPECT_FALSE(Shown(menu->ActiveButton)) << c.name;
    EXPECT_FALSE(Shown(menu->InfoButton)) << c.name;
  }
}

TEST_F(SlotSelectTest, SettingNoRecordUnlocksAndKeepsTheCloseSubscription) {
  auto* menu = Menu<TerminalSlotSelectView>();
  engine::GameObject* anchor = Rect("Anchor", root_, {300, 400});
  menu->Show(true, anchor, 0, Creature(1, 3));
  menu->SetLock(true);
  // Clearing the record takes away the lock but leaves the menu open, so its close button must go
  // on working without a record.
  menu->Set(nullptr);
  EXPECT_EQ(menu->Get(), nullptr);
  EXPECT_TRUE(menu->DestroyButton->Interactable());
  EXPECT_TRUE(menu->RaiseUpButton->Interactable());
  EXPECT_TRUE(menu->IsShow());
  Tap(menu->CloseButton->Owner());
  EXPECT_FALSE(menu->IsShow()) << "the close button still closes";
}

}  // namespace
