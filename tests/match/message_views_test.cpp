// In-match messages: display times, the one-box-per-text rule with a timer per box, the
// dialogue queue, banners held behind it, and the floating notice kept on screen.
#include <gtest/gtest.h>

#include "client/match/hud/match_view_links.h"
#include "client/match/message/in_game_dialogue_message_view.h"
#include "client/match/message/in_game_msg_presenter.h"
#include "client/match/message/in_game_run_msg_view.h"
#include "client/match/message/in_game_system_msg_view.h"
#include "client/match/message/ingame_floating_msg_view.h"
#include "tests/match/match_views_fixture.h"

namespace {

// Builds a rect object of 600 by 120 under the given parent. That size is just a default: callers
// that need another set it afterwards, as the message root does with 1080 by 1920 and the emoticon
// buttons with 100 by 100.
engine::GameObject* Child(const std::string& name, engine::GameObject* parent) {
  engine::GameObject* o = engine::GameObject::Create(name, parent);
  o->GetTransform().SetIsRect(true);
  o->GetTransform().SetSizeDelta({600, 120});
  return o;
}

// The time is one second for each 8 UTF-16 units, rounded up, so 16 letters give 2 s and 17 give 3
// s, while an empty text gives 0. Units are counted, not bytes: a Hangul syllable takes three
// bytes in UTF-8 but one unit, and an emoji takes two units, so five emoji make 10 units and 2 s.
TEST(SystemMessage, DisplaySeconds) {
  struct Case {
    std::string text;
    int seconds;
  } cases[] = {{"", 0},
               {"12345678", 1},
               {"123456789", 2},
               {std::string(16, 'a'), 2},
               {std::string(17, 'a'), 3},
               {"가나다라마바사아", 1},   // 8 Hangul syllables, one unit each
               {"가나다라마바사아자", 2},
               {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80", 1},  // 4 emoji, 8 units
               {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80", 2}};
  for (const auto& c : cases) EXPECT_EQ(InGameSystemMsgView::DisplaySeconds(c.text), c.seconds) << c.text;
}

// The shift is what must be added to both edges to bring the bubble inside a screen 1080 wide. A
// left edge at -400 gives 400, and a right edge at 1472 gives 1080 - 1472 = -392. A bubble wider
// than the screen is centred instead: -100..1100 has its middle at 500, so it moves by 40 to 540
// and sticks out 60 on both sides.
TEST(DialogueLayout, ScreenShift) {
  struct Case {
    float left, right, shift;
  } cases[] = {{30, 1040, 0},      {0, 640, 0},   {-1, 639, 1},       {-400, 240, 400},
               {440, 1080, 0},     {441, 1081, -1}, {462, 1472, -392}, {-10, 1070, 10},
               {-100, 1100, 40}, {0, 1080, 0}};
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(InGameDialogueMessageView::ScreenShift(c.left, c.right, 1080), c.shift) << c.left << ".." << c.right;
}

class MessageTest : public match_test::MatchViewsTest {
 protected:
  // Builds the widget tree by hand. The base set-up must run first, since it makes the canvas the
  // tree hangs on and starts the match whose model the presenter is given.
  void SetUp() override {
    MatchViewsTest::SetUp();
    engine::GameObject* root = Child("Messages", canvas);
    root->GetTransform().SetSizeDelta({1080, 1920});
    auto* ui = root->AddComponent<InGameUIMsgView>();
    auto* system = Child("System", root)->AddComponent<InGameSystemMsgView>();
    system->ShowMsgBox = Child("Box", system->Owner());
    system->MsgText = system->ShowMsgBox->AddComponent<engine::ui::Text>();
    system->ShowMsgBoxCritical = Child("Critical", system->Owner());
    system->MsgTextCritical = system->ShowMsgBoxCritical->AddComponent<engine::ui::Text>();
    ui->inGameSystemMsg = system;
    auto* run = Child("Run", root)->AddComponent<InGameRunMsgView>();
    run->go_Window = Child("Window", run->Owner());
    run->tf_MsgHolder = Child("Msg", run->go_Window);
    run->txt_Msg = run->tf_MsgHolder->AddComponent<engine::ui::Text>();
    ui->inGameRunMsg = run;
    auto* dialogue = Child("Dialogue", root)->AddComponent<InGameDialogueMessageView>();
    dialogue->go_Window = Child("Window", dialogue->Owner());
    dialogue->tf_CharacterHolder = Child("Portrait", dialogue->go_Window);
    dialogue->tf_DialogueHolder = Child("Bubble", dialogue->go_Window);
    dialogue->txt_DialogueLeft = Child("Left", dialogue->tf_DialogueHolder)->AddComponent<engine::ui::Text>();
    dialogue->txt_DialogueRight = Child("Right", dialogue->tf_DialogueHolder)->AddComponent<engine::ui::Text>();
    ui->inGameDialougeMsg = dialogue;
    presenter = root->AddComponent<InGameMsgPresenter>();
    // The views are linked before Init runs, and one frame passes before a test posts its first
    // message.
    presenter->MessageView = ui;
    presenter->Init(&h.Main(), nullptr);
    h.Step();
  }
  // Tests post messages here and read the same channels back, so an empty text or queue shows that
  // the presenter has finished with a message.
  InGameMsgModel& Model() { return h.Main().Message(); }
  InGameSystemMsgView* System() { return presenter->MessageView->inGameSystemMsg; }
  bool BoxUp() { return System()->ShowMsgBox->ActiveSelf(); }
  bool CriticalUp() { return System()->ShowMsgBoxCritical->ActiveSelf(); }
  InGameMsgPresenter* presenter = nullptr;
};

// Eight letters show for 1 s. The repeat comes at about 0.5 s and the check at about 1.05 s, so a
// repeat that restarted the timer would keep the box up until about 1.5 s and fail the test.
TEST_F(MessageTest, SystemTextStaysItsTimeAndRepeatsOnlyOnceCleared) {
  Model().AddSystemMsg("12345678");
  h.Step();
  EXPECT_TRUE(BoxUp());
  h.StepSeconds(0.5);
  Model().AddSystemMsg("12345678");  // the same text while shown: not extended
  h.StepSeconds(0.55);
  EXPECT_FALSE(BoxUp());
  EXPECT_EQ(Model().InGameSystemMsg, "") << "the channel is cleared with the box";
  Model().AddSystemMsg("12345678");
  h.Step();
  EXPECT_TRUE(BoxUp()) << "once cleared, the same text shows again";
}

// Both texts arrive before the presenter gets a frame, and the channel holds a single text, not a
// queue, so the first one is replaced without being shown.
TEST_F(MessageTest, TwoTextsInOneFrameShowTheLater) {
  Model().AddSystemMsg("first");
  Model().AddSystemMsg("second");
  h.Step();
  EXPECT_EQ(System()->MsgText->GetText(), "second");
}

// Each box has its own timer: a normal text no longer keeps the critical box up for good,
// and a critical text no longer leaves the normal channel uncleared.
TEST_F(MessageTest, EachBoxHidesOnItsOwnTimer) {
  Model().AddCriticalMsg(std::string(16, 'C'));  // 2 s
  h.Step();
  EXPECT_TRUE(CriticalUp());
  Model().AddSystemMsg("N");  // 1 s
  h.Step();
  EXPECT_TRUE(CriticalUp()) << "a normal text leaves the critical box up";
  h.StepSeconds(2.1);
  EXPECT_FALSE(CriticalUp()) << "and it still comes down on its own time";
  EXPECT_EQ(Model().InGameCriticalMsg, "");

  // The first half has run long enough for both channels to be clear, so this text starts afresh.
  // Its 3 s outlast the 1 s of the critical text that cuts it off.
  Model().AddSystemMsg(std::string(24, 'A'));  // 3 s
  h.Step();
  Model().AddCriticalMsg("C");
  h.Step();
  EXPECT_FALSE(BoxUp()) << "the critical text hides the normal box";
  h.StepSeconds(3.1);
  EXPECT_EQ(Model().InGameSystemMsg, "") << "the cut text's channel is cleared on its time";
  // The same text is used on purpose: it could not show again if the channel still held it, so the
  // box coming up proves the clearing.
  Model().AddSystemMsg(std::string(24, 'A'));
  h.Step();
  EXPECT_TRUE(BoxUp());
}

// A line stays at the front of the queue while it shows and is removed when its time ends, between
// about 3.2 s and 3.3 s after it appears. That is why the size is still 2 during the first line,
// and why isDialogueShow stays true from one line to the next.
TEST_F(MessageTest, DialogueLinesShowOneAfterAnother) {
  Model().AddDialogue(DialogueType::Summon, 0);
  Model().AddDialogue(DialogueType::Trap, 0);
  engine::GameObject* window = presenter->MessageView->inGameDialougeMsg->go_Window;
  h.Step();
  EXPECT_TRUE(window->ActiveSelf());
  EXPECT_EQ(Model().InGameDialogueMsg.size(), 2u);
  h.StepSeconds(3.2);
  EXPECT_EQ(Model().InGameDialogueMsg.size(), 2u) << "the first line still shows";
  h.StepSeconds(0.1);
  EXPECT_EQ(Model().InGameDialogueMsg.size(), 1u);
  EXPECT_TRUE(presenter->isDialogueShow);
  h.StepSeconds(3.3);
  EXPECT_TRUE(Model().InGameDialogueMsg.empty());
  EXPECT_FALSE(presenter->isDialogueShow);
  EXPECT_FALSE(window->ActiveSelf());
}

TEST_F(MessageTest, ALineThatFailsStillLeavesTheQueue) {
  Model().AddDialogue(DialogueType::Summon, 0);
  Model().AddDialogue(DialogueType::Trap, 0);
  h.Step();
  // The line's view goes away mid-line: its wait fails, yet the queue goes on.
  engine::GameObject::Destroy(presenter->MessageView->inGameDialougeMsg->Owner());
  // With the pointer null, the line still waiting in the queue has no view either. Both must be
  // gone within 0.2 s, far less than the time one shown line takes.
  presenter->MessageView->inGameDialougeMsg = nullptr;
  h.StepSeconds(0.2);
  EXPECT_TRUE(Model().InGameDialogueMsg.empty());
  EXPECT_FALSE(presenter->isDialogueShow);
  Model().AddDialogue(DialogueType::Treasure, 0);
  h.Step();
  EXPECT_TRUE(Model().InGameDialogueMsg.empty()) << "later lines are not stuck behind it";
}

// The banner is asked for while a line of about 3.3 s is queued, so it is still hidden at 3.0 s
// and up by 3.4 s. It then comes down by itself within 2 s and its text is cleared from the model.
TEST_F(MessageTest, RunBannerWaitsForTheDialogueQueue) {
  Model().AddDialogue(DialogueType::Summon, 0);
  Model().ShowRunMsg("mine", "theirs", RacesType::Runner);
  engine::GameObject* banner = presenter->MessageView->inGameRunMsg->go_Window;
  h.StepSeconds(3.0);
  EXPECT_FALSE(banner->ActiveSelf());
  h.StepSeconds(0.4);
  EXPECT_TRUE(banner->ActiveSelf());
  EXPECT_EQ(presenter->MessageView->inGameRunMsg->txt_Msg->GetText(), "mine") << "the local side caused it";
  h.StepSeconds(2.0);
  EXPECT_FALSE(banner->ActiveSelf());
  EXPECT_TRUE(Model().InGameRunMsg.throwMsg.empty());

  // The side that caused the message is still the Runner, but the local player is now the Demon,
  // so the second text is chosen. No dialogue is queued, so 0.2 s is enough for it to show.
  h.Env().localRaces = RacesType::Demon;
  Model().ShowRunMsg("mine", "theirs", RacesType::Runner);
  h.StepSeconds(0.2);
  EXPECT_EQ(presenter->MessageView->inGameRunMsg->txt_Msg->GetText(), "theirs");
}

// Here x is the notice's own position, sx its centre on the screen and half its half width. The
// overshoot is taken off x: at sx 1040 the right edge is 1140, 60 too far, so 500 becomes 440. At
// sx 10 the left edge is -90, so -530 becomes -440.
TEST(FloatingNotice, KeptOnScreen) {
  struct Case {
    float x, sx, half, expect;
  } cases[] = {
      {0, 540, 100, 0},         // centred: unchanged
      {440, 980, 100, 440},     // ends exactly at the right edge
      {441, 981, 100, 440},     // one past: shifted back to the edge
      {500, 1040, 100, 440},
      {-440, 100, 100, -440},   // starts exactly at the left edge
      {-441, 99, 100, -440},    // one past on the left
      {-530, 10, 100, -440},
  };
  for (const auto& c : cases) EXPECT_FLOAT_EQ(IngameFloatingMsgView::KeepOnScreen(c.x, c.sx, c.half, 1080), c.expect) << c.x;
}

}  // namespace

#include "client/match/message/emoticon_hand_view.h"

namespace {

class EmoticonTest : public match_test::MatchViewsTest {
 protected:
  void SetUp() override {
    MatchViewsTest::SetUp();
    engine::GameObject* o = Child("Emoticons", canvas);
    for (int i = 0; i < 4; ++i) {
      engine::GameObject* b = Child("Emoticon" + std::to_string(i), o);
      b->GetTransform().SetSizeDelta({100, 100});
      Child("Face", b)->AddComponent<engine::ui::Image>();
      buttons.push_back(b->AddComponent<engine::widgets::Button>());
    }
    engine::GameObject* balloon = Child("Balloon", o);
    // Components are made before their fields are set in a template; here the fields come first.
    view = o->AddComponent<EmoticonHandView>();
    // These fields are filled in before Init is called and before any frame runs.
    view->Emoticons = buttons;
    view->EmoticonBalloon = balloon->AddComponent<engine::ui::Image>();
    view->EmojiIcon = Child("EmojiIcon", o);
    view->FaceICon = Child("FaceICon", o);
    view->img_FaceIcon = view->FaceICon->AddComponent<engine::ui::Image>();
    // The relay's send only records here: the own copy's show is the receiver's, tested in a
    // training match.
    view->Init("nosuchsprite", RacesType::Runner, [this](const EmoticonPacket& p) { sent.push_back(p); }).Forget();
    // Init is started without being waited for, so some frames must pass before a test uses the
    // view.
    h.StepSeconds(0.2);
  }
  std::vector<engine::widgets::Button*> buttons;
  EmoticonHandView* view = nullptr;
  // Packets the view asked to send, in order. Nothing hands them back to the view, so a test that
  // wants the own copy to arrive has to call NetShowEmoticon itself.
  std::vector<EmoticonPacket> sent;
};

// Choosing sets isShowEmoticon, and that flag blocks the picker until the own copy has been shown.
// The wait of 3.5 s is longer than a whole show, so it proves that time alone does not lift the
// block.
TEST_F(EmoticonTest, ChoosingSendsOnceAndStaysClosedUntilItsOwnCopyShows) {
  view->OnClickEmoticonOpen();
  view->OnClickEmoticonOpen();  // during the 0.2 s opening: ignored
  h.StepSeconds(0.25);
  ASSERT_TRUE(view->isSlideOnState);
  view->OnClickEmoticon(1);
  view->OnClickEmoticon(2);  // the picker is closing: ignored
  h.StepSeconds(0.15);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].emoticonPath.value_or(""), "nosuchsprite_joy_1");
  EXPECT_EQ(sent[0].choiceIndex, 1);
  EXPECT_EQ(sent[0].racesType, RacesType::Runner);
  EXPECT_FALSE(view->isSlideOnState);
  // Until the own copy comes back the picker does not open again.
  h.StepSeconds(3.5);
  view->OnClickEmoticonOpen();
  h.StepSeconds(0.25);
  EXPECT_FALSE(view->isSlideOnState);
  EXPECT_TRUE(view->isShowEmoticon);
}

// No sprite exists under the name given to Init, so the show runs its 3 s without a single frame.
// It must still end and release the picker.
TEST_F(EmoticonTest, AnOwnEmoticonWithoutFramesAsksAgainOnlyAtFrameRate) {
  view->OnClickEmoticonOpen();
  h.StepSeconds(0.25);
  view->OnClickEmoticon(0);
  h.StepSeconds(0.15);
  // The count is taken after choosing, so requests made earlier do not enter the limits below.
  const int before = view->FrameRequests();
  static_cast<EmoticonLink*>(view)->NetShowEmoticon();  // as the receiver does with the own copy
  h.StepSeconds(3.05);
  EXPECT_FALSE(view->isShowEmoticon);
  EXPECT_EQ(view->FramesShown(), 0);
  // With no frame to show the loop asks again only once per frame time, never every frame.
  EXPECT_LE(view->FrameRequests() - before, static_cast<int>(3.0 / EmoticonHandView::kFrameSeconds) + 2);
  // The lower limit makes sure the loop really kept asking; without it, a show that gave up after
  // the first miss would pass the upper limit too.
  EXPECT_GE(view->FrameRequests() - before, 10);
  view->OnClickEmoticonOpen();
  h.StepSeconds(0.25);
  EXPECT_TRUE(view->isSlideOnState) << "the picker opens again once the show has ended";
}

}  // namespace
