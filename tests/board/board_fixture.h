/*
 * Gives hand and strip tests a started match, a canvas to build on and a pointer they can steer.
 * SetUp installs a raycaster that answers with hit_ whatever the position, so Press chooses its
 * target simply by setting hit_ before it sends the events. Widgets are put together in code and
 * wired by hand, and the doubles keep what the widgets ask of the board and the HUD. Time for the
 * pointer is kept in now_, which moves on with each press.
 */
#pragma once
// A headless match with the hand's and the strip's neighbours as recording doubles, and
// builders of the widgets the templates would carry.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/board/hand/hand_asset_bar.h"
#include "client/board/hand/hand_links.h"
#include "client/board/hand/play_card_view.h"
#include "client/board/slot/slot_links.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input/pointer_input.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/widgets/button.h"
#include "tests/support/match_harness.h"
#include "tests/support/process_state.h"

namespace board_test {

// One object serves both the hand's and the strip's link, so calls from either side end up in the
// same lists.
struct BoardDouble : HandBoardLink, SlotBoardLink {
  struct Use {
    int64_t id;
    int line, slot;
    bool operator==(const Use&) const = default;
  };
  bool ActionUseCard(int64_t cardId, int lineIndex, int lineSlotIndex) override {
    uses.push_back({cardId, lineIndex, lineSlotIndex});
    // The use is recorded first, so a refused play shows up in uses too. Without a play callback
    // each use is accepted; a test sets one to refuse cards or to act on them.
    return play ? play(cardId, lineIndex, lineSlotIndex) : true;
  }
  void ActionHideSelectCardInfo() override { ++infoHides; }
  void ShowEventCardTouchGuide(bool onLine, bool onSlot, bool onKeep) override {
    // One letter per place in a fixed order, a dash where the guide is off: line and keep without
    // slot give "L-K".
    guides.push_back(std::string(onLine ? "L" : "-") + (onSlot ? "S" : "-") + (onKeep ? "K" : "-"));
  }
  void HideSubWindow(bool fieldCard, bool handCard) override { subWindows.push_back({fieldCard, handCard}); }
  void HideSlotDetail() override { ++slotDetailHides; }
  void SetSelectDeviceInstantId(int64_t id) override { selectedDevice = id; }
  int64_t SelectTerminalInstantId() const override { return selectedTerminal; }
  void ActionSelectCardShow(const CardData& card, int anchor, bool) override { infoShown.push_back({card.num, anchor}); }
  bool IsProductBar(int64_t) const override { return false; }
  engine::widgets::ToggleGroup* SelectSlotGroup() override { return nullptr; }

  std::function<bool(int64_t, int, int)> play;
  std::vector<Use> uses;
  std::vector<std::string> guides;
  std::vector<std::pair<bool, bool>> subWindows;
  std::vector<std::pair<int64_t, int>> infoShown;
  int infoHides = 0, slotDetailHides = 0;
  // -1 means nothing selected. The code under test writes selectedDevice; selectedTerminal goes
  // the other way, set by a test and read through the link.
  int64_t selectedDevice = -1, selectedTerminal = -1;
};

struct HudDouble : HandHudLink {
  void ShowHandCardHelp(const std::string& title, const std::string&, engine::GameObject* target) override {
    helps.push_back(title);
    // Holds the target of the latest help and is not cleared on closing, so check closes to learn
    // whether the help is still open.
    helpTarget = target;
  }
  void CloseHandCardHelp() override { ++closes; }
  void GuideActionMana() override { ++manaHooks; }
  std::vector<std::string> helps;
  engine::GameObject* helpTarget = nullptr;
  int closes = 0, manaHooks = 0;
};

// The HUD's SP and credit bar as the hand sees it: records the side it was bound to.
struct AssetBarDouble : engine::Component, HandAssetBarLink {
  const char* TypeName() const override { return "AssetBarDouble"; }
  void Init(RacesType type, SkylatchMain* mainGame) override {
    // Appended rather than overwritten, so a second binding shows as a second entry.
    boundTo.push_back(type);
    main = mainGame;
  }
  std::vector<RacesType> boundTo;
  SkylatchMain* main = nullptr;
};

// Both anchors sit on one point of the parent and the pivot is the centre, so size is the real
// size and pos the centre measured from that point. The default 200 x 280 at {100, 140} covers
// 0..200 by 0..280.
inline engine::GameObject* Rect(const std::string& name, engine::GameObject* parent, engine::Vec2 pos = {},
                                engine::Vec2 size = {200, 280}) {
  engine::GameObject* o = engine::GameObject::Create(name, parent);
  engine::Transform& t = o->GetTransform();
  t.SetIsRect(true);
  t.SetAnchors({0, 0}, {0, 0});
  t.SetPivot({0.5f, 0.5f});
  t.SetSizeDelta(size);
  t.SetAnchoredPosition(pos);
  return o;
}

// A card widget with its pick mark, cost text and touch button on its own object.
inline PlayCardView* CardWidget(engine::GameObject* parent, const std::string& name, engine::Vec2 pos = {}) {
  engine::GameObject* o = Rect(name, parent, pos);
  o->AddComponent<engine::ui::Image>();
  auto* button = o->AddComponent<engine::widgets::Button>();
  engine::GameObject* mark = Rect("Selected", o);
  auto* markImg = mark->AddComponent<engine::ui::Image>();
  // Starts hidden, as the card is not picked yet.
  mark->SetActive(false);
  engine::GameObject* cost = Rect("Cost", o);
  auto* costText = cost->AddComponent<engine::ui::Text>();
  engine::GameObject* cool = Rect("Cool", o);
  auto* coolImg = cool->AddComponent<engine::ui::Image>();
  engine::GameObject* arrow = Rect("Arrow", o);
  arrow->SetActive(false);
  auto* v = o->AddComponent<PlayCardView>();
  // No template fills these fields here, so each one is set by hand.
  v->Selected = button;
  v->SelectedImage = markImg;
  v->Cost = costText;
  v->cooltimeSlider = coolImg;
  v->guideArrow = arrow;
  return v;
}

inline std::shared_ptr<const CardData> MakeCard(int64_t num, FieldType field, CardCategory category = CardCategory::Spell,
                                                int credit = 1) {
  auto c = std::make_shared<CardData>();
  c->num = num;
  c->fieldType = field;
  c->cardCategory = category;
  c->credit = credit;
  // The total is set to the same figure as credit, so both readings of the cost agree.
  c->SetTotalMana(credit);
  return c;
}

class BoardTestBase : public ::testing::Test {
 protected:
  void SetUp() override {
    // The position is ignored: the events in Press use {10, 10} wherever the target stands.
    engine::input::PointerInput::Get().SetRaycaster([this](engine::Vec2) { return hit_.Get(); });
    h.Start();
    root_ = engine::GameObject::Create("Canvas");
    root_->GetTransform().SetIsRect(true);
    root_->AddComponent<engine::ui::Canvas>();
  }
  // A press on `target` at real time `t`, released at `t + hold` (long presses fire in between).
  void Press(engine::GameObject* target, double hold) {
    using engine::input::PointerEvent;
    // Set before the first event, because the raycaster reads it when it is asked.
    hit_ = target;
    auto& in = engine::input::PointerInput::Get();
    in.Dispatch({PointerEvent::Down, 0, {10, 10}, now_});
    // The small margin keeps the last tick when adding 0.1 repeatedly overshoots: for a hold of
    // 0.3 the third value is 0.30000000000000004, which a plain comparison with 0.3 would drop.
    for (double t = 0.1; t <= hold + 1e-9; t += 0.1) in.Tick(now_ + t);
    in.Dispatch({PointerEvent::Up, 0, {10, 10}, now_ + hold});
    // Leaves a second between presses and keeps time running forward: a tap at 100 ends at 100.1
    // and the next one starts at 101.1.
    now_ += hold + 1;
  }
  // Held for a single tick.
  void Tap(engine::GameObject* target) { Press(target, 0.1); }

  test_support::ProcessStateScope fresh_;  // before the harness: made first, gone last
  MatchHarness h;
  // Shared, as the board presenter shares its links: the hand holds them weakly.
  std::shared_ptr<BoardDouble> boardLink = std::make_shared<BoardDouble>();
  std::shared_ptr<HudDouble> hudLink = std::make_shared<HudDouble>();
  // Bound to the objects made just above; members are initialised in order of declaration, so
  // these two must stay below the pointers.
  BoardDouble& board = *boardLink;
  HudDouble& hud = *hudLink;
  engine::GameObject* root_ = nullptr;
  // Weak, so the fixture does not keep hold of a widget that is destroyed after a press.
  engine::Weak<engine::GameObject> hit_;
  double now_ = 100;
};

}  // namespace board_test
