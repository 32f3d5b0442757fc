// The common dialogs over their real screen templates: queueing, same-text collapse, button
// actions, toast timing to the frame, and the scene-dependent styles.
#include <gtest/gtest.h>

#include "client/data/debugb.h"

#include "client/framework/UI/alarm_popup.h"
#include "client/framework/UI/flow_manager.h"
#include "client/framework/UI/message_manager.h"
#include "client/framework/UI/message_popup.h"
#include "client/framework/UI/pointer_trigger.h"
#include "client/framework/UI/popup_manager.h"
#include "platform/engine/time.h"
#include "platform/log/log.h"
#include "tests/framework/framework_fixture.h"

namespace {

// Drives message dialogs and toasts through the same static calls the client uses, then reads the
// text and visibility of the screens that result. A call picks a screen style by scene and adds to
// that screen's list; a button press, a touch or, for toasts, elapsed time moves the list on and
// hides the screen once it is empty. The fixture starts in the intro scene, so its helpers default
// to the intro styles.
class DialogTest : public fw_test::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    StartAt("SceneIntro");
  }
  // A screen that does not exist and one of another type both give null here, so a test can assert
  // on the result before it uses View(), which dereferences it unchecked.
  MessagePresenter* Presenter(PopupStyle s = PopupStyle::SubIntroMessage) {
    auto* screen = dynamic_cast<PopupSubMessage*>(FacadeManager::Popup->GetPopup(s));
    return screen ? screen->Message.Get() : nullptr;
  }
  MessageView& View() { return *Presenter()->MessageView.Get(); }
  std::string BoardText() { return View().txt_Msg->GetText(); }
  bool ScreenShown(PopupStyle s) {
    auto* p = FacadeManager::Popup->GetPopup(s);
    return p && p->Owner()->ActiveSelf();
  }
  // The right button is OKBtn and the left one CancelBtn, which is also the one that a
  // single-button message shows. The click is emitted on the trigger itself, with no pointer
  // position involved.
  void Press(bool right) {
    auto* img = right ? View().OKBtn.Get() : View().CancelBtn.Get();
    PointerTrigger::On(img->Owner())->Click().Emit();
  }
  AlarmPresenter* Toast(PopupStyle s = PopupStyle::SubIntroAlarm) {
    auto* screen = dynamic_cast<PopupSubAlarm*>(FacadeManager::Popup->GetPopup(s));
    return screen ? screen->Alarm.Get() : nullptr;
  }
  void TouchToast() {
    PointerTrigger::On(Toast()->NoticeView->Img_NoticeBackground->Owner())->Click().Emit();
  }
};

TEST_F(DialogTest, ConfirmLabelIsLocalisedAndOnlyTheLeftButtonShows) {
  int left = 0, right = 0;
  MessageManager::ShowMsg("Server is closed", "CONFIRM", "", [&] { ++left; }, [&] { ++right; });
  ASSERT_NE(Presenter(), nullptr);
  EXPECT_EQ(BoardText(), "Server is closed");
  EXPECT_EQ(View().txt_CancelBtn->GetText(), StrMeta::Get("CONFIRM"));
  EXPECT_NE(StrMeta::Get("CONFIRM"), "CONFIRM") << "the string table is loaded by the intro page";
  EXPECT_TRUE(View().CancelBtn->Owner()->ActiveSelf());
  EXPECT_FALSE(View().OKBtn->Owner()->ActiveSelf());
  Press(false);
  EXPECT_EQ(left, 1);
  EXPECT_EQ(right, 0);
  EXPECT_FALSE(ScreenShown(PopupStyle::SubIntroMessage));
  EXPECT_TRUE(FacadeManager::Flow->SubPopups().empty());
}

TEST_F(DialogTest, QueuedMessagesShowInTurnAfterTheirPredecessorsAction) {
  std::vector<std::string> log;
  // The action reads the board while it runs, so the log proves the order: it still sees first,
  // and the board changes to second only afterwards.
  MessageManager::ShowMsg("first", "A", "B", nullptr, [&] { log.push_back("first action, board " + BoardText()); });
  MessageManager::ShowMsg("second", "A", "B", nullptr, [&] { log.push_back("second action"); });
  EXPECT_EQ(BoardText(), "first");
  Press(true);
  EXPECT_EQ(BoardText(), "second");
  Press(true);
  EXPECT_EQ(log, (std::vector<std::string>{"first action, board first", "second action"}));
  EXPECT_FALSE(ScreenShown(PopupStyle::SubIntroMessage));
}

TEST_F(DialogTest, SameTextCollapsesAndOnlyTheFirstActionRuns) {
  int runs = 0;
  for (int i = 0; i < 3; ++i) MessageManager::ShowMsg("dup", "OK", "", [&] { ++runs; });
  MessageManager::ShowMsg("other", "OK", "");
  // Runs one action but removes three of the four entries. The one left, other, has no action, so
  // runs is still 1 after the second press.
  Press(false);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(BoardText(), "other") << "the two copies behind the shown one went with it";
  Press(false);
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(Presenter()->messageList.empty());
}

TEST_F(DialogTest, AnActionThatQueuesAMessage) {
  MessageManager::ShowMsg("ask", "OK", "", [] { MessageManager::ShowMsg("answer", "OK", ""); });
  Press(false);
  EXPECT_EQ(BoardText(), "answer");
  EXPECT_TRUE(ScreenShown(PopupStyle::SubIntroMessage));
  Press(false);
  // Here the texts match. The action runs while its message is still listed, and the removal that
  // follows takes the entries with that text, including the one just queued. The answer above had
  // a different text and so stayed.
  MessageManager::ShowMsg("again", "OK", "", [] { MessageManager::ShowMsg("again", "OK", ""); });
  Press(false);
  EXPECT_FALSE(ScreenShown(PopupStyle::SubIntroMessage)) << "the same text queued by its action closes with it";
}

TEST_F(DialogTest, HiddenFromOutsideKeepsItsQueue) {
  MessageManager::ShowMsg("earlier", "OK", "");
  // Hiding through the flow closes the screen but leaves the message list alone, so earlier is
  // still at its head when the next ShowMsg opens the screen again.
  FacadeManager::Flow->AllHideSubPopup();
  EXPECT_FALSE(ScreenShown(PopupStyle::SubIntroMessage));
  MessageManager::ShowMsg("newer", "OK", "");
  EXPECT_TRUE(ScreenShown(PopupStyle::SubIntroMessage));
  EXPECT_EQ(BoardText(), "earlier");
  Press(false);
  EXPECT_EQ(BoardText(), "newer");
}

TEST_F(DialogTest, ToastHidesAfterTwoPointOneSecondsPlusOneFrame) {
  MessageManager::ShowNotice("saved");
  auto* toast = Toast();
  ASSERT_NE(toast, nullptr);
  EXPECT_EQ(toast->NoticeView->TxT_Notice->GetText(), "saved");
  Step(1, 0.05);
  EXPECT_FLOAT_EQ(toast->NoticeView->TfNotice->GetTransform().LocalScale().y, 1.f) << "opened in 0.05 s";
  MessageManager::ShowNotice("next");  // queued meanwhile
  // 2.1 s of frames of 0.05 s is 42 frames after the start; the queue moves one frame later.
  Step(41, 0.05);
  // 1 + 41 = 42 frames, or 2.1 s, have passed and the first notice is still listed; frame 43
  // removes it.
  EXPECT_EQ(toast->list.size(), 2u);
  Step(1, 0.05);
  EXPECT_EQ(toast->list.size(), 1u);
  EXPECT_EQ(toast->NoticeView->TxT_Notice->GetText(), "next") << "the second starts right after";
  EXPECT_TRUE(ScreenShown(PopupStyle::SubIntroAlarm));
  // The second notice needs the same 42 frames plus one, and as the list is then empty the screen
  // hides as well.
  Step(43, 0.05);
  EXPECT_TRUE(toast->list.empty());
  EXPECT_FALSE(ScreenShown(PopupStyle::SubIntroAlarm));
}

TEST_F(DialogTest, TouchingTheToastSkipsOrHides) {
  MessageManager::ShowNotice("one");
  MessageManager::ShowNotice("two");
  Step();
  TouchToast();
  EXPECT_EQ(Toast()->NoticeView->TxT_Notice->GetText(), "two");
  TouchToast();
  EXPECT_FALSE(ScreenShown(PopupStyle::SubIntroAlarm)) << "touching the only notice hides at once";
}

TEST_F(DialogTest, ToastHiddenFromOutsideWaitsForATouch) {
  MessageManager::ShowNotice("interrupted");
  Step(10, 0.05);
  FacadeManager::Flow->AllHideSubPopup();
  MessageManager::ShowNotice("later");
  // 100 frames of 0.05 s are 5 s, longer than two notices take, yet neither leaves the list:
  // hiding stopped the timing, and adding a notice does not restart it.
  Step(100, 0.05);
  EXPECT_EQ(Toast()->list, (std::vector<std::string>{"interrupted", "later"}));
  TouchToast();
  EXPECT_EQ(Toast()->NoticeView->TxT_Notice->GetText(), "later");
}

TEST_F(DialogTest, LobbySceneUsesTheLobbyStyles) {
  engine::SceneManager::Get().LoadSceneNow("SceneMain");
  Step(2);
  MessageManager::ShowMsg("hello", "OK", "");
  MessageManager::ShowNotice("hi");
  EXPECT_TRUE(ScreenShown(PopupStyle::SubLobbyMessage));
  EXPECT_TRUE(ScreenShown(PopupStyle::SubLobbyAlarm));
  EXPECT_EQ(FacadeManager::Popup->GetPopup(PopupStyle::SubIntroMessage), nullptr);
  EXPECT_EQ(FacadeManager::Flow->SubPopups(), (std::vector<PopupStyle>{PopupStyle::SubLobbyMessage, PopupStyle::SubLobbyAlarm}));
}

TEST_F(DialogTest, ScenesWithoutAPageFlowDropTheMessageWithALogLine) {
  engine::SceneManager::Get().LoadSceneNow("SceneTraining");
  Step();
  // Without a flow there is nowhere to show a message, which is the condition that sends both
  // calls below to the log.
  ASSERT_FALSE(FacadeManager::Flow);
  slog::Capture capture;
  MessageManager::ShowMsg("lost", "OK", "");
  MessageManager::ShowNotice("lost too");
  // The line goes through the logging facade, which writes only in debug builds.
  EXPECT_EQ(capture.Contains("message dropped: lost"), Debugb::Writes);
  EXPECT_EQ(capture.Contains("notice dropped: lost too"), Debugb::Writes);
}

}  // namespace
