#pragma once
// The message dialog: the screen, its presenter (the queue, head shown) and its view.
#include <functional>
#include <string>
#include <vector>

#include "client/framework/UI/popup_base.h"
#include "platform/engine/ui/text.h"
#include "platform/rx/disposable.h"

// What a message board shows: the text, the two button labels (an empty one hides its button)
// and what each button does. The intro scenes and the lobby each have their own board.
struct MessageBoard {
  std::string msg, left, right;
  std::function<void()> leftAction, rightAction;
};
struct IntroMessageArgs : MessageBoard {
  static constexpr PopupStyle kStyle = PopupStyle::SubIntroMessage;
};
struct LobbyMessageArgs : MessageBoard {
  static constexpr PopupStyle kStyle = PopupStyle::SubLobbyMessage;
};

struct MessageContainer {
  std::string msg, leftBtn, rightBtn;
  std::function<void()> leftAction, rightAction;
};

class MessageView : public engine::Component {
 public:
  const char* TypeName() const override { return "MessageView"; }
  engine::Weak<engine::GameObject> parent;
  engine::Weak<engine::ui::Image> CancelBtn;  // the left, red button
  engine::Weak<engine::ui::Image> OKBtn;      // the right, blue button
  engine::Weak<engine::ui::Text> txt_Msg, txt_CancelBtn, txt_OkBtn;
  engine::Weak<engine::GameObject> TfBoard;
  PopupStyle m_popupStyle = PopupStyle::None;

  void ShowMsg(const std::string& msg, const std::string& leftBtn, const std::string& rightBtn);
  void HideMsg();
  void SetScale(float ratio);
};

class MessagePresenter : public engine::Component {
 public:
  const char* TypeName() const override { return "MessagePresenter"; }
  engine::Weak<::MessageView> MessageView;
  engine::Weak<engine::GameObject> close;
  std::function<void()> leftAction, rightAction;
  bool isInitialized = false;
  std::vector<MessageContainer> messageList;

  void Init(PopupStyle style);
  void Show(const std::string& msg, const std::string& left, const std::string& right, std::function<void()> leftAction,
            std::function<void()> rightAction);
  void ShowMsg();
  void CloseMsg(bool isRight);

 private:
  rx::Disposable boardTween_;
};

class PopupSubMessage : public PopupBase {
 public:
  const char* TypeName() const override { return "PopupSubMessage"; }
  engine::Weak<MessagePresenter> Message;
  PopupStyle popupStyle = PopupStyle::SubIntroMessage;

  void Initialize() override;
  void Show(const PopupData& data) override;
};
