// The page flow and the popup manager, over small screens that record what they are told.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <type_traits>

#include "client/framework/UI/flow_manager.h"
#include "client/framework/UI/popup_base.h"
#include "client/framework/UI/pointer_trigger.h"
#include "client/framework/UI/popup_manager.h"
#include "platform/engine/game_object.h"
#include "platform/log/log.h"
#include "platform/engine/templates/component_registry.h"
#include "tests/framework/framework_fixture.h"

namespace {

// Argument records of the recording screens.
struct OptionArgs {
  // Ties the record type to one screen. A typed call such as Change(ExitArgs{}) takes the style
  // from here, so the caller passes no style that could disagree with the record.
  static constexpr PopupStyle kStyle = PopupStyle::SubLobbyOption;
  std::string text;
};
struct LobbyArgs {
  static constexpr PopupStyle kStyle = PopupStyle::Lobby;
  std::string text;
};
struct ExitArgs {
  static constexpr PopupStyle kStyle = PopupStyle::Exit;
};

// Only a screen's record opens it: a bare value, or a record given for another screen through
// a typed call, does not compile.
static_assert(!std::is_constructible_v<PopupData, std::string>);
// If a record converted silently, the two-argument AddSubPopup(style, data) would accept one
// screen's record under another screen's style. The conversion has to be spelled out, as in
// PopupData(OptionArgs{...}).
static_assert(!std::is_convertible_v<OptionArgs, PopupData>);
template <class T>
concept OpensBare = requires(FlowManager& f, T t) { f.AddSubPopup(t); };
template <class T>
concept OpensWithStyle = requires(FlowManager& f, T t) { f.AddSubPopup(PopupStyle::SubLobbyOption, t); };
static_assert(OpensBare<OptionArgs> && !OpensBare<std::string>);
static_assert(!OpensWithStyle<OptionArgs> && !OpensWithStyle<std::string>);

// A screen that counts its shows and keeps the last data.
class RecordingPopup : public PopupSub {
 public:
  const char* TypeName() const override { return "RecordingPopup"; }
  void Show(const PopupData& data) override {
    // The base class runs first, so the counter and the kept data describe a call that the real
    // screen code has already handled.
    PopupSub::Show(data);
    ++shows;
    last = data;
  }
  int shows = 0;
  PopupData last;
};

class FlowTest : public fw_test::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    // The static lasts as long as the test binary, while SetUp runs for each test. The type is
    // therefore registered by the first test, and the later ones rely on that registration still
    // being there.
    static bool registered = false;
    if (!registered) {
      engine::ComponentRegistry::Get().Register<RecordingPopup>("RecordingPopup");
      registered = true;
    }
    root_ = data_ / "content";
    std::filesystem::create_directories(root_ / "resources/UI/Popup");
    // A style finds its template by name: Intro is read from resources/UI/Popup/PopupIntro.json.
    // Styles left out of this list, such as SubLobbyCardInfo, stand for screens whose template
    // does not exist.
    for (const char* style : {"Intro", "Lobby", "SubLobbyOption", "SubLobbyRanking", "SubLobbyProfile"}) {
      std::ofstream(root_ / "resources/UI/Popup" / (std::string("Popup") + style + ".json"))
          << R"({"name":"Popup)" << style << R"(","rect":{},"components":[{"type":"RecordingPopup"}]})";
    }
    // A template without a screen component.
    std::ofstream(root_ / "resources/UI/Popup/PopupSubLobbyNotice.json") << R"({"name":"PopupSubLobbyNotice"})";
    // Replaces the repository content folder that the base SetUp has just chosen. The cache is
    // cleared with it, so that a template loaded earlier under the same path is not served in
    // place of these files.
    engine::Resources::SetContentRoot(root_);
    engine::Resources::ClearCache();
    scene_ = engine::GameObject::Create("Scene");
    FacadeManager::isActiveGlobal = true;  // the scene managers only
    FacadeManager::ActiveObjects(scene_);
  }
  void TearDown() override {
    // The templates came from this test's temporary folder, which the base TearDown deletes, so
    // none of them may stay cached for the next test.
    engine::Resources::ClearCache();
    FrameworkTest::TearDown();
  }
  FlowManager& Flow() { return *FacadeManager::Flow.Get(); }
  // Null has two meanings here: the manager holds no instance for the style, or the instance it
  // holds is not a RecordingPopup. Hidden instances are returned as well.
  RecordingPopup* Screen(PopupStyle s) { return dynamic_cast<RecordingPopup*>(FacadeManager::Popup->GetPopup(s)); }
  // A missing screen and a hidden one both give false. A test that must tell them apart has to
  // check Screen() for null first.
  bool Shown(PopupStyle s) {
    auto* p = Screen(s);
    return p && p->Owner()->ActiveSelf();
  }

  std::filesystem::path root_;
  engine::GameObject* scene_ = nullptr;
};

using S = PopupStyle;

TEST_F(FlowTest, PageListSequences) {
  struct Case {
    const char* name;
    std::function<void(FlowManager&)> run;
    // Expected pages, oldest first. The current style is listed separately because the two can
    // disagree: Push(nullptr) empties the page list while CurStyle() stays at Intro.
    std::vector<S> pages;
    S current;
  };
  // Change looks for the style among the open pages before appending. With Intro, Lobby open, a
  // change to Intro drops Lobby and leaves one Intro node instead of adding a third entry.
  // AddBackFlow works at the other end: Lobby goes beneath Intro and the current page does not
  // change.
  const std::vector<Case> cases = {
      {"change appends", [](FlowManager& f) { f.Change(S::Intro, {}); f.Change(S::Lobby, {}); }, {S::Intro, S::Lobby}, S::Lobby},
      {"reopening cuts back", [](FlowManager& f) { f.Change(S::Intro, {}); f.Change(S::Lobby, {}); f.Change(S::Intro, {}); }, {S::Intro}, S::Intro},
      {"back shows the page before", [](FlowManager& f) { f.Change(S::Intro, {}); f.Change(S::Lobby, {}); f.Back(); }, {S::Intro}, S::Intro},
      {"back with one page does nothing", [](FlowManager& f) { f.Change(S::Intro, {}); f.Back(); }, {S::Intro}, S::Intro},
      {"exit changes nothing", [](FlowManager& f) { f.Change(S::Intro, {}); f.Change(S::Exit, {}); }, {S::Intro}, S::Intro},
      {"add back flow slides under", [](FlowManager& f) { f.Change(S::Intro, {}); f.AddBackFlow(S::Lobby, {}); }, {S::Lobby, S::Intro}, S::Intro},
      {"push null empties", [](FlowManager& f) { f.Change(S::Intro, {}); f.Push(nullptr); }, {}, S::Intro},
  };
  for (const auto& c : cases) {
    // All cases share one FlowManager, so the pages of the case before must be dropped first.
    // Otherwise the expected lists would begin with leftovers.
    Flow().Destroy();
    c.run(Flow());
    std::vector<S> pages;
    for (const auto& n : Flow().Nodes()) pages.push_back(n.Style);
    EXPECT_EQ(pages, c.pages) << c.name;
    EXPECT_EQ(Flow().CurStyle(), c.current) << c.name;
  }
  Flow().Destroy();
  Flow().Change(S::Intro, {});
  Flow().Change(S::Lobby, {});
  // The separator follows each page, the last one included, hence the trailing slash and space.
  EXPECT_EQ(Flow().ToString(), "Intro / Lobby / ");
  EXPECT_FALSE(Shown(S::Intro));
  EXPECT_TRUE(Shown(S::Lobby));
}

TEST_F(FlowTest, ExitLeavesPageAndSubPopupsUntouched) {
  Flow().Change(S::Intro, {});
  Flow().AddSubPopup(S::SubLobbyOption, {});
  // Exit goes through Change like a page but is not added to the list. An ordinary page change
  // would hide the open sub-popup, as SubPopupListing shows; this one must leave both the page and
  // the sub-popup on screen.
  Flow().Change(ExitArgs{});
  EXPECT_TRUE(Shown(S::Intro));
  EXPECT_TRUE(Shown(S::SubLobbyOption));
  EXPECT_EQ(Flow().SubPopups(), std::vector<S>{S::SubLobbyOption});
}

TEST_F(FlowTest, NodeDataIsKeptOnlyWithARecord) {
  // An empty PopupData is stored as no value at all, so a reader of Nodes() can tell a page opened
  // without arguments from one opened with a record.
  EXPECT_FALSE(FlowManager::FlowNode(S::Lobby, PopupData{}).Data.has_value());
  EXPECT_TRUE(FlowManager::FlowNode(S::Lobby, PopupData(LobbyArgs{"x"})).Data.has_value());
  Flow().Change(S::Intro, {});
  Flow().Change(LobbyArgs{"lobby"});
  Flow().Back();
  EXPECT_TRUE(Screen(S::Intro)->last.empty()) << "back passes nothing";
  // One show comes from the opening Change and the second from Back, which shows the uncovered
  // page again instead of merely activating it.
  EXPECT_EQ(Screen(S::Intro)->shows, 2);
  // Back to a page that was opened with a record: the record comes back with it.
  Flow().Change(LobbyArgs{"home"});
  Flow().Change(S::Intro, {});
  Flow().Back();
  ASSERT_NE(Screen(S::Lobby)->last.Get<LobbyArgs>(), nullptr);
  EXPECT_EQ(Screen(S::Lobby)->last.Get<LobbyArgs>()->text, "home");
}

// The untyped call with another screen's record: the screen opens without it.
TEST_F(FlowTest, AnotherScreensRecordIsNotShown) {
  Flow().Change(S::Intro, {});
  // The capture has to exist before the call, since the message is written while the popup opens.
  slog::Capture log;
  // Wrapping the record by hand gets past the compile-time checks, so the mismatch is found at run
  // time by comparing the record's style with the requested one. The popup still opens, with empty
  // data, and the log names the opened style first and the record's style second.
  Flow().AddSubPopup(S::SubLobbyRanking, PopupData(OptionArgs{"not yours"}));
  ASSERT_TRUE(Shown(S::SubLobbyRanking));
  EXPECT_TRUE(Screen(S::SubLobbyRanking)->last.empty());
  EXPECT_TRUE(log.Contains("SubLobbyRanking opened with the arguments of SubLobbyOption"));
}

TEST_F(FlowTest, SubPopupListing) {
  Flow().Change(S::Intro, {});
  Flow().AddSubPopup(OptionArgs{"a"});
  // Opening a listed style again adds no entry and creates no object, but it does call Show with
  // the new record. That gives two shows, with "b" as the last data.
  Flow().AddSubPopup(OptionArgs{"b"});
  EXPECT_EQ(Flow().SubPopups(), std::vector<S>{S::SubLobbyOption}) << "listed once";
  EXPECT_EQ(Screen(S::SubLobbyOption)->shows, 2);
  ASSERT_NE(Screen(S::SubLobbyOption)->last.Get<OptionArgs>(), nullptr);
  EXPECT_EQ(Screen(S::SubLobbyOption)->last.Get<OptionArgs>()->text, "b");
  // The two instances are the Intro page and the option popup.
  EXPECT_EQ(FacadeManager::Popup->InstanceCount(), 2u) << "the same instance is reused";

  Flow().AddSubPopup(S::SubLobbyProfile, {});
  // Unlike AddSubPopup, this closes whatever is listed before opening the new one, so both Option
  // and Profile go and Ranking is left alone in the list.
  Flow().ChangeSubPopup(S::SubLobbyRanking, {});
  EXPECT_FALSE(Shown(S::SubLobbyOption));
  EXPECT_FALSE(Shown(S::SubLobbyProfile));
  EXPECT_EQ(Flow().SubPopups(), std::vector<S>{S::SubLobbyRanking});

  Flow().BackSubPopup();
  EXPECT_TRUE(Flow().SubPopups().empty());
  EXPECT_FALSE(Shown(S::SubLobbyRanking));
  Flow().BackSubPopup();  // nothing left: only logs
  Flow().CloseSubPopup(S::SubLobbyOption);  // not listed: only logs
  EXPECT_TRUE(Shown(S::Intro));

  Flow().AddSubPopup(S::SubLobbyOption, {});
  Flow().Change(S::Lobby, {});
  EXPECT_TRUE(Flow().SubPopups().empty()) << "a page change hides every sub-popup";
  EXPECT_FALSE(Shown(S::SubLobbyOption));
}

TEST_F(FlowTest, MissingTemplatesLogAndReturnNull) {
  // No template file exists for this style. The entry is listed even though no screen comes back,
  // so a caller that gets null still has to close the style to clear it from the list.
  EXPECT_EQ(Flow().AddSubPopup(S::SubLobbyCardInfo, {}), nullptr);
  EXPECT_EQ(Flow().SubPopups(), std::vector<S>{S::SubLobbyCardInfo}) << "the style stays listed";
  Flow().CloseSubPopup(S::SubLobbyCardInfo);
  EXPECT_TRUE(Flow().SubPopups().empty());
  // Here the file exists but holds no popup component. The failed object is not counted as an
  // instance, so a broken template leaves nothing behind in the manager.
  EXPECT_EQ(FacadeManager::Popup->Show(S::SubLobbyNotice, {}), nullptr) << "template without a screen component";
  EXPECT_EQ(FacadeManager::Popup->InstanceCount(), 0u);
}

TEST_F(FlowTest, HideFindsOnlyActiveGetPopupFindsHidden) {
  Flow().AddSubPopup(S::SubLobbyOption, {});
  // Closing deactivates the object and keeps it for reuse, which is why GetPopup still finds it
  // afterwards.
  Flow().CloseSubPopup(S::SubLobbyOption);
  auto* screen = Screen(S::SubLobbyOption);
  ASSERT_NE(screen, nullptr) << "GetPopup finds a hidden instance";
  EXPECT_FALSE(screen->Owner()->ActiveSelf());
  FacadeManager::Popup->Hide(S::SubLobbyOption);  // nothing active: no effect
  // The instance bears the plain template name and sits directly under the manager's own object.
  EXPECT_EQ(screen->Owner()->Name(), "PopupSubLobbyOption");
  EXPECT_EQ(screen->Owner()->Parent(), FacadeManager::Popup->Owner());
  EXPECT_EQ(FacadeManager::Popup->Owner()->Name(), "PopupManager");
}

TEST_F(FlowTest, DeActivateDropsListsAndAllowsTheNextScene) {
  Flow().Change(S::Intro, {});
  Flow().AddSubPopup(S::SubLobbyOption, {});
  // The raw pointer is taken first because DeActiveObjects empties the Flow holder. The cleared
  // page list can then still be read through it.
  FlowManager* flow = FacadeManager::Flow.Get();
  FacadeManager::DeActiveObjects();
  EXPECT_FALSE(FacadeManager::Flow);
  EXPECT_FALSE(FacadeManager::_isLoadOnce);
  EXPECT_EQ(flow->CurStyle(), S::None);
  EXPECT_TRUE(flow->Nodes().empty());
  // With _isLoadOnce back to false, activation runs again. No parent is given, so a root named
  // "ActiveObjects" is made to hold the managers.
  FacadeManager::ActiveObjects(nullptr);
  EXPECT_NE(engine::GameObject::FindInWorld("ActiveObjects"), nullptr);
}

TEST_F(FlowTest, CloseButtonsCloseTheNewestSubPopup) {
  Flow().AddSubPopup(S::SubLobbyOption, {});
  Flow().AddSubPopup(S::SubLobbyProfile, {});
  // The button hangs under Profile, the popup opened last, and the click must remove that entry
  // and leave Option listed.
  engine::GameObject* button = engine::GameObject::Create("Close", Screen(S::SubLobbyProfile)->Owner());
  button->AddComponent<engine::ui::Image>();
  button->AddComponent<SubPopupClose>();
  // A frame has to run before the click so that the newly added components have started and are
  // listening.
  Step();
  PointerTrigger::On(button)->Click().Emit();
  EXPECT_EQ(Flow().SubPopups(), std::vector<S>{S::SubLobbyOption});
}

}  // namespace
