/*
 * Shows operators' notices in a window that closes by itself. Init subscribes to the notice name
 * and message of the network manager; a message that is not empty fills the text and opens the
 * window, and a timer hides it after kShowSeconds. The subscriptions live in streams_ until the
 * component is destroyed, while dispose holds only the current hide timer.
 */
#include "client/shop/server_notice_presenter.h"

#include "client/framework/facade_manager.h"
#include "client/net/backend/network_be_manager.h"
#include "platform/engine/templates/component_registry.h"
#include "platform/engine/ui/rich_text.h"
#include "platform/rx/timers.h"

void ServerNoticePresenter::Awake() {
  if (go_Window) go_Window->SetActive(false);
  Init();
}

void ServerNoticePresenter::OnDestroy() {
  streams_.Dispose();
  dispose.Dispose();
}

void ServerNoticePresenter::Init() {
  NetworkBEManager* be = FacadeManager::NetBE.Get();
  // Without a network manager this returns before initialized_ is set, so a later call can still
  // subscribe. Once subscribed, further calls do nothing, which keeps a message from being handled
  // twice.
  if (initialized_ || !be) return;
  initialized_ = true;
  // The callbacks hold a weak reference and check it, since a stream can outlive the component.
  engine::Weak<ServerNoticePresenter> self(this);
  // Operators' words are shown as they were typed, markup and all.
  streams_.Add(be->ObserveNoticeName().Subscribe([self](const std::string& name) {
    if (self.Alive() && self->txt_Name) self->txt_Name->SetText(engine::ui::EscapeRichText(name));
  }));
  streams_.Add(be->ObserveNoticeMsg().Subscribe([self](const std::string& message) {
    if (self.Alive()) self->OnMessage(message);
  }));
}

void ServerNoticePresenter::OnMessage(const std::string& message) {
  // An empty message is not a notice: it neither opens the window nor closes one that is showing.
  if (message.empty()) return;
  if (txt_Content) txt_Content->SetText(engine::ui::EscapeRichText(message));
  Show();
}

void ServerNoticePresenter::Show() {
  if (go_Window) go_Window->SetActive(true);
  // Cancels the timer of the previous notice, so a new message gets its full time instead of being
  // closed by the old countdown.
  dispose.Dispose();
  engine::Weak<ServerNoticePresenter> self(this);
  dispose = rx::Timer(kShowSeconds, this).Subscribe([self](const int64_t&) {
    if (self.Alive()) self->Hide();
  });
}

// Also drops a pending timer, so hiding early leaves nothing to fire later, and clears the message
// held by the network manager.
void ServerNoticePresenter::Hide() {
  dispose.Dispose();
  if (NetworkBEManager* be = FacadeManager::NetBE.Get()) be->ClearNoticeMsg();
  if (go_Window) go_Window->SetActive(false);
}

bool ServerNoticePresenter::IsShown() const { return go_Window && go_Window->ActiveSelf(); }

void RegisterServerNoticePresenter() {
  auto& r = engine::ComponentRegistry::Get();
  if (r.Find("ServerNoticePresenter")) return;
  r.Register<ServerNoticePresenter>("ServerNoticePresenter")
      .Bind("go_Window", &ServerNoticePresenter::go_Window)
      .Bind("txt_Name", &ServerNoticePresenter::txt_Name)
      .Bind("txt_Content", &ServerNoticePresenter::txt_Content);
}
