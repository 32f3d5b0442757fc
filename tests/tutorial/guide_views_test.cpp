// The guidance views: the tooltip's close-button shift, the firewall dialog's guide pages
// (taps, passed-over controls, the once mode, the end action) and the lobby picture tutorial.
#include <gtest/gtest.h>

#include "client/data/str_meta.h"
#include "client/tutorial/guide/guide_view.h"
#include "client/tutorial/guide/help_text_view.h"
#include "client/tutorial/guide/lobby_guide_popups.h"
#include "platform/engine/ui/canvas.h"
#include "tests/tutorial/tutorial_view_fixture.h"

namespace tutorial_test {
namespace {

TEST(HelpTextViewShift, CloseButtonStaysInsideTheScreen) {
  constexpr float w = 40, width = 1080;
  struct Case {
    float sx, shift;
  };
  const Case cases[] = {
      {0, 40},            // at the left edge: right by w
      {10, 30},           {40, 0},  // exactly w in: no shift
      {41, 0},            // past w: the shift would be negative
      {540, 0},           // half the screen still counts as the left side
      {541, 0},           // just right of the middle: the box fits, it stays over its card
      {1040, 0},          // exactly w from the right edge
      {1041, -1},         // one past: left by what would stand out
      {1079, -39},
      {1080, -40},        // at the right edge: left by w
      {1100, -40},        // past the edge: never more than w
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(HelpTextView::CloseShift(c.sx, w, width), c.shift) << c.sx;
}

// A battle-dialog stand-in with three controls and a guide of three pages over them, using the
// tutorial view's focus and narrator box.
class GuidePagesTest : public TutorialViewTest {
 protected:
  void SetUp() override {
    TutorialViewTest::SetUp();
    engine::GameObject* dialog = engine::GameObject::Create("Dialog");
    dialog->GetTransform().SetIsRect(true);
    dialog->AddComponent<engine::ui::Canvas>()->SetSortOrder(150);
    guide = dialog->AddComponent<GuideView>();
    guide->FocusView = view->FocusView.Get();
    guide->dialogView = view->SystemDialogView.Get();
    for (int i = 0; i < 3; ++i) {
      engine::GameObject* control = engine::GameObject::Create("Control" + std::to_string(i), dialog);
      control->GetTransform().SetAnchoredPosition({-300.f + 300.f * static_cast<float>(i), -200});
      control->GetTransform().SetSizeDelta({200, 120});
      control->AddComponent<engine::ui::Image>()->SetRaycastTarget(true);
      control->AddComponent<engine::widgets::Button>()->OnClick().Connect([this, i] { pressed.push_back(i); });
      auto* page = engine::GameObject::Create("Page" + std::to_string(i), dialog)->AddComponent<GuideListView>();
      page->Box = control;
      page->Text = engine::GameObject::Create("TextPlace", control);
      controls.push_back(control);
      pages.push_back(page);
      guide->guideLists.push_back(page);
    }
    pages[1]->useTouch = true;  // the middle page waits for a tap on its control
  }
  void CloseText() { view->SystemDialogView->Hide(); }

  GuideView* guide = nullptr;
  std::vector<engine::GameObject*> controls;
  std::vector<GuideListView*> pages;
  std::vector<int> pressed;
  std::vector<int> ends;
};

TEST_F(GuidePagesTest, PagesFollowTextAndTapAndTheEndGetsTheLastIndex) {
  guide->SetGuide(false, [this](int last) { ends.push_back(last); });
  EXPECT_EQ(guide->index, 0);
  EXPECT_TRUE(view->SystemDialogView->IsShown());
  EXPECT_EQ(view->SystemDialogView->dialogText->GetText(), GuideView::PageText(0));
  CloseText();
  EXPECT_EQ(guide->index, 1) << "a text page moves on when its box closes";
  scene.h.Step(2);
  EXPECT_EQ(TapAt(controls[1]), view->FocusView->CloseImage->Owner());
  EXPECT_EQ(pressed, std::vector<int>{1}) << "the tap page presses its control";
  EXPECT_EQ(guide->index, 2);
  CloseText();
  EXPECT_EQ(ends, std::vector<int>{2});
  EXPECT_FALSE(guide->isGuide);
}

TEST_F(GuidePagesTest, AnInactiveControlIsPassedOverUnpressed) {
  controls[1]->SetActive(false);
  guide->SetGuide(false, [this](int last) { ends.push_back(last); });
  CloseText();
  EXPECT_EQ(guide->index, 2);
  EXPECT_TRUE(pressed.empty());
  CloseText();
  EXPECT_EQ(ends, std::vector<int>{2});
}

TEST_F(GuidePagesTest, OnceModeShowsOnlyTheTapPages) {
  guide->SetGuide(true, [this](int last) { ends.push_back(last); });
  EXPECT_EQ(guide->index, 1) << "the first text page is passed over";
  scene.h.Step(2);
  TapAt(controls[1]);
  EXPECT_EQ(ends, std::vector<int>{2}) << "the last text page is passed over too";
  // The guide button replays the pages once nothing shows.
  guide->OnClickGuideButton();
  EXPECT_TRUE(guide->isGuide);
  EXPECT_EQ(guide->index, 1);
}

TEST_F(TutorialViewTest, LobbyPictureTutorialPagesAndButtons) {
  engine::GameObject* root = engine::GameObject::Create("LobbyTutorial");
  auto* tutorialView = root->AddComponent<LobbyTutorialView>();
  auto makeButton = [root](const char* name) {
    return engine::GameObject::Create(name, root)->AddComponent<engine::widgets::Button>();
  };
  tutorialView->Btn_Prior = makeButton("Prior");
  tutorialView->Btn_Next = makeButton("Next");
  tutorialView->Btn_Skip = makeButton("Skip");
  tutorialView->Btn_Close = makeButton("Close");
  auto* presenter = root->AddComponent<LobbyTutorialPresenter>();
  presenter->TutorialView = tutorialView;
  presenter->maxHomeTutoPage = 2;
  presenter->Init();
  StrMeta::SetLang(10);
  presenter->Show();
  auto shown = [](engine::widgets::Button* b) { return b->Owner()->ActiveSelf(); };
  std::vector<std::string> keys;
  for (int page = 0; page < 3; ++page) {
    SCOPED_TRACE(page);
    keys.push_back(tutorialView->ShownKey());
    EXPECT_EQ(shown(tutorialView->Btn_Prior.Get()), page != 0);
    EXPECT_EQ(shown(tutorialView->Btn_Next.Get()), page != 2);
    EXPECT_EQ(shown(tutorialView->Btn_Close.Get()), page == 2);
    tutorialView->Btn_Next->OnClick().Emit();
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"Cards/total_guide_eng_01.png", "Cards/total_guide_eng_02.png",
                                            "Cards/total_guide_eng_03.png"}));
}

}  // namespace
}  // namespace tutorial_test
