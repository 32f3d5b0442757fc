// The tutorial's focus over a lane with a speaker's line, the narrator's box and the element
// table, drawn offscreen over a real board at 540 x 960; the frames are kept under
// $SKYLATCH_BUILD_DIR/screenshots/.
#include <gtest/gtest.h>

#include "client/board/lane/field_line_ui_view.h"
#include "tests/platform/engine/render/screen_util.h"
#include "tests/tutorial/tutorial_view_fixture.h"

namespace tutorial_test {
namespace {

using testutil::Rgba;

int Brightness(Rgba p) { return p.r + p.g + p.b; }

class TutorialScreenTest : public TutorialViewTest {
 protected:
  testutil::Screen screen;
};

TEST_F(TutorialScreenTest, FocusOnALaneWithTheRunnersLine) {
  TutorialData step = Step(TutorialType::FocusServer, TutorialActionType::ActorRunner, "Ellie",
                           "This is the core lane.\\nTap it to look closer.");
  engine::GameObject* target = scene.view->UILine(2)->TouchServer->Owner();
  view->FocusViewShow(target, step, [] {}, true);
  scene.h.Step(60);
  screen.Render();
  screen.Save("tutorial_focus_lane");
  const engine::Vec2 c = Centre(target);
  // Outside the focus the board is darkened; inside it stays as bright as the board is.
  EXPECT_LT(Brightness(screen.At(c.x - 330, c.y)), 90) << "the lane two to the left lies in the shade";
  EXPECT_GT(Brightness(screen.At(c.x, c.y)), Brightness(screen.At(c.x - 330, c.y)) + 40);
  // The Runner's box at the bottom carries a blue band and its portrait.
  const Rgba band = screen.At(540, 659);
  EXPECT_GT(band.b, band.r + 60) << band.r << "," << band.g << "," << band.b;
  EXPECT_GT(screen.CountNot(screen.At(900, 440), 330, 480, 1000, 560, 4), 150) << "the line of text";
}

TEST_F(TutorialScreenTest, NarratorBoxAndDemonSpeaker) {
  TutorialData say = Step(TutorialType::SayActor, TutorialActionType::ActorSystem, "Guide",
                          "Both players act at any time.\\nThere are no turns.");
  view->ShowScenario(say, [] {});
  scene.h.Step(4);
  screen.Render();
  screen.Save("tutorial_narrator");
  const Rgba band = screen.At(540, 599);
  EXPECT_GT(band.r, 180) << "the narrator's gold band";
  EXPECT_GT(band.g, 150);

  view->Hide();
  TutorialData demon = Step(TutorialType::SayActor, TutorialActionType::ActorEnterprise, "Rian",
                            "My servers guard every lane.");
  demon.actionCode = 2002;
  view->ShowScenario(demon, [] {});
  scene.h.Step(4);
  screen.Render();
  screen.Save("tutorial_demon_speaker");
  // The Demon's red band along the top of its box, which sits low over the hand.
  const Rgba red = screen.At(540, 659);
  EXPECT_GT(red.r, red.b + 60) << red.r << "," << red.g << "," << red.b;
}

TEST_F(TutorialScreenTest, ElementTable) {
  TutorialData step = Step(TutorialType::ShowElemental, TutorialActionType::None, "Elements",
                           "A device breaks the firewall of its own element.\\nMatch the colours.");
  view->ShowElemental(step, [] {});
  scene.h.Step(6);
  screen.Render();
  screen.Save("tutorial_element_table");
  // The fire row of the table.
  const Rgba fire = screen.At(172, 1390);
  EXPECT_GT(fire.r, fire.b + 80) << fire.r << "," << fire.g << "," << fire.b;
}

}  // namespace
}  // namespace tutorial_test

#include <algorithm>

#include "client/data/str_meta.h"
#include "client/tutorial/guide/guide_view.h"

namespace tutorial_test {
namespace {

// A guide page of the paged guide from its template, pointing at a lane's touch box with its
// text beside it.
TEST_F(TutorialScreenTest, GuidePage) {
  view->Owner()->SetActive(false);
  StrMeta::SetLang(10);
  StrMeta::Init();
  engine::GameObject* o = scene.Load("Tutorial/GuideView", nullptr);
  ASSERT_NE(o, nullptr);
  GuideView* guide = o->GetComponent<GuideView>();
  ASSERT_TRUE(guide && guide->FocusView && guide->dialogView);
  for (int lane : {1, 3}) {
    auto* page = engine::GameObject::Create("Page", o)->AddComponent<GuideListView>();
    page->Box = scene.view->UILine(lane)->TouchServer->Owner();
    auto* place = engine::GameObject::Create("TextPlace", o);
    place->GetTransform().SetAnchoredPosition({0, -120});
    place->GetTransform().SetSizeDelta({10, 10});
    page->Text = place;
    guide->guideLists.push_back(page);
  }
  guide->guideLists[1]->useTouch = true;
  guide->SetGuide(false, [](int) {});
  scene.h.Step(40);
  screen.Render();
  screen.Save("tutorial_guide_page");
  const engine::Vec2 c = Centre(scene.view->UILine(1)->TouchServer->Owner());
  EXPECT_GT(Brightness(screen.At(c.x, c.y)), Brightness(screen.At(c.x + 430, c.y)) + 30) << "the page's control is lit";
  int gold = 0;  // the text box's gold band along its top edge
  for (float y = 930; y < 960; y += 2) gold = std::max(gold, screen.At(540, y).r);
  EXPECT_GT(gold, 180);
  EXPECT_EQ(guide->dialogView->dialogText->GetText(), GuideView::PageText(0));
}

}  // namespace
}  // namespace tutorial_test

#include "client/tutorial/guide/lobby_guide_popups.h"
#include "platform/engine/templates/resources.h"

namespace tutorial_test {
namespace {

TEST_F(TutorialScreenTest, LobbyPictureTutorialFirstPage) {
  view->Owner()->SetActive(false);
  StrMeta::SetLang(10);
  StrMeta::Init();
  engine::GameObject* o = engine::Resources::Instantiate("UI/Popup/PopupSubLobbyTutorial");
  ASSERT_NE(o, nullptr);
  auto* popup = o->GetComponent<PopupSubLobbyTutorial>();
  ASSERT_TRUE(popup && popup->Tutorial && popup->Tutorial->TutorialView);
  popup->Show({});
  scene.h.Step(6);
  screen.Render();
  screen.Save("tutorial_lobby_pictures");
  LobbyTutorialView& pages = *popup->Tutorial->TutorialView.Get();
  EXPECT_EQ(pages.ShownKey(), "Cards/total_guide_eng_01.png");
  EXPECT_FALSE(pages.Btn_Prior->Owner()->ActiveSelf());
  EXPECT_TRUE(pages.Btn_Next->Owner()->ActiveSelf());
  EXPECT_EQ(pages.Txt_Title->GetText(), "Build your deck");
  EXPECT_GT(screen.CountNot(screen.At(150, 1500), 300, 1460, 780, 1540), 100) << "the title drawn over the picture";
  // The first picture's fire-red card.
  const Rgba card = screen.At(220, 1220);
  EXPECT_GT(card.r, card.b + 60) << card.r << "," << card.g << "," << card.b;
}

}  // namespace
}  // namespace tutorial_test
