#pragma once
// The server notice banner: an operator's broadcast (a notification on the public chat
// channel) shown for 5 seconds with its subject, in every scene. It lives on the matchmaking
// overlay, which the process keeps, and listens from the moment the overlay is made; a new
// broadcast while one shows replaces it and starts the 5 seconds again.
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/text.h"
#include "platform/rx/disposable.h"

class ServerNoticePresenter : public engine::Component {
 public:
  const char* TypeName() const override { return "ServerNoticePresenter"; }
  static constexpr double kShowSeconds = 5;

  engine::Weak<engine::GameObject> go_Window;
  engine::Weak<engine::ui::Text> txt_Name, txt_Content;

  // Subscribes to the backend client's notice subject and message (once).
  void Init();
  // A message shows the banner; null or empty ones are ignored.
  void OnMessage(const std::string& message);
  void Show();
  // Clears the backend client's stored notice and hides the banner.
  void Hide();
  bool IsShown() const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  rx::CompositeDisposable streams_;
  rx::Disposable dispose;  // the hide timer
  bool initialized_ = false;
};

void RegisterServerNoticePresenter();
