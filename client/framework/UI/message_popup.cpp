/*
 * Shows message dialogs one after another. PopupSubMessage takes the board out of the popup data
 * and hands it to the presenter, which queues it, shows the head and keeps the head's two actions;
 * a click runs one of them and moves on. The view sets texts and scale, and when the queue is done
 * it closes the sub-popup through the flow.
 */
#include "client/framework/UI/message_popup.h"

#include "client/framework/UI/flow_manager.h"
#include "client/framework/UI/pointer_trigger.h"
#include "client/framework/facade_manager.h"
#include "platform/tween/stream.h"

void MessageView::ShowMsg(const std::string& msg, const std::string& leftBtn, const std::string& rightBtn) {
  if (msg.empty()) return;
  if (auto* t = txt_CancelBtn.Get()) t->SetText(leftBtn);
  if (auto* t = txt_OkBtn.Get()) t->SetText(rightBtn);
  if (auto* b = OKBtn.Get()) b->Owner()->SetActive(rightBtn != "");
  if (auto* b = CancelBtn.Get()) b->Owner()->SetActive(leftBtn != "");
  if (auto* t = txt_Msg.Get()) t->SetText(msg);
}

void MessageView::HideMsg() {
  SetScale(0);
  if (FacadeManager::Flow) FacadeManager::Flow->CloseSubPopup(m_popupStyle);
}

void MessageView::SetScale(float ratio) {
  if (auto* b = TfBoard.Get()) b->GetTransform().SetLocalScale({ratio, ratio, ratio});
}

void MessagePresenter::Init(PopupStyle style) {
  // A second pass would connect the buttons again, and one click would then run CloseMsg twice.
  if (isInitialized) return;
  messageList.clear();
  auto* view = MessageView.Get();
  if (view) {
    auto* ok = view->OKBtn.Get();
    auto* cancel = view->CancelBtn.Get();
    OnClick(ok ? ok->Owner() : nullptr, this, [this] { CloseMsg(true); });
    OnClick(cancel ? cancel->Owner() : nullptr, this, [this] { CloseMsg(false); });
    view->m_popupStyle = style;
  }
  isInitialized = true;
}

void MessagePresenter::Show(const std::string& msg, const std::string& left, const std::string& right,
                            std::function<void()> leftAct, std::function<void()> rightAct) {
  messageList.push_back({msg, left, right, std::move(leftAct), std::move(rightAct)});
  // With a message already on show, the new one waits for CloseMsg.
  if (messageList.size() <= 1) ShowMsg();
}

void MessagePresenter::ShowMsg() {
  if (messageList.empty()) return;
  const MessageContainer head = messageList.front();
  if (auto* view = MessageView.Get()) view->ShowMsg(head.msg, head.leftBtn, head.rightBtn);
  leftAction = head.leftAction;
  rightAction = head.rightAction;
  boardTween_.Dispose();
  // The class needs :: because the member MessageView hides it; the weak reference lets a tween
  // step find the view gone.
  engine::Weak<::MessageView> view(MessageView.Get());
  boardTween_ = tween::Tween(0.15f, 0, 1, tween::Curve::InOutCubic, Owner()).Subscribe([view](const float& r) {
    if (auto* v = view.Get()) v->SetScale(r);
  });
}

void MessagePresenter::CloseMsg(bool isRight) {
  // Copy: the action may queue more messages or close the screen.
  if (auto action = isRight ? rightAction : leftAction) action();
  // The closed message is still the head, so one queued by the action sits behind it. Neighbours
  // with the same text are shown once: closing the first of A, A, B goes straight to B.
  while (messageList.size() > 1) {
    const bool same = messageList[0].msg == messageList[1].msg;
    messageList.erase(messageList.begin());
    if (!same) {
      ShowMsg();
      return;
    }
  }
  messageList.clear();
  // Stopped before HideMsg, or a late step could scale the board up again from 0.
  boardTween_.Dispose();
  if (auto* view = MessageView.Get()) view->HideMsg();
}

void PopupSubMessage::Initialize() {
  if (auto* m = Message.Get()) m->Init(popupStyle);
}

void PopupSubMessage::Show(const PopupData& data) {
  PopupBase::Show(data);
  const MessageBoard* board = data.Get<IntroMessageArgs>();
  if (!board) board = data.Get<LobbyMessageArgs>();
  const MessageBoard none;
  if (!board) board = &none;
  if (auto* m = Message.Get()) m->Show(board->msg, board->left, board->right, board->leftAction, board->rightAction);
}
