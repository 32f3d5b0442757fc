/*
 * Drives the start-up page as a chain of callbacks, where each answer starts the next request:
 * server status, version, sign-in, user record, patch, user rows, and then the start touch. Patch
 * progress comes back through subscriptions made in Initialize, and the end of the patch is what
 * starts the user rows. isProgress guards the buttons against a second press, and CheckServerError
 * turns stored or fresh errors into a message and tells the caller whether to stop. A failed step
 * either shows a message or brings the sign-in panel back.
 */
#include "client/title/popup_intro.h"

#include "client/data/meta_data_manager.h"
#include "client/framework/UI/message_manager.h"
#include "client/framework/UI/pointer_trigger.h"
#include "client/framework/const_scene.h"
#include "client/framework/data_facade.h"
#include "client/data/debugb.h"
#include "client/framework/facade_manager.h"
#include "client/data/pref.h"
#include "client/framework/sound_manager.h"
#include "client/data/const.h"
#include "client/net/backend/network_be_manager.h"
#include "client/net/relay/network_relay_manager.h"
#include "platform/backend/client.h"
#include "platform/engine/app/app.h"
#include "platform/engine/ui/rich_text.h"
#include "platform/prefs/store.h"
#include "platform/rx/timers.h"

namespace {

// Can be null, so callers test the result again inside each delayed or answered callback instead
// of keeping the pointer across the wait.
NetworkBEManager* BE() { return FacadeManager::NetBE.Get(); }

void Quit() {
  if (NetworkBEManager::quitApplication) NetworkBEManager::quitApplication();
}

}  // namespace

// The subscription is tied to this component; the callers rely on that when they capture a raw
// `this` in `fn`.
void PopupIntro::After(double seconds, std::function<void()> fn) {
  rx::Timer(seconds, this).Subscribe([fn = std::move(fn)](const int64_t&) { fn(); }).AddTo(static_cast<engine::Component*>(this));
}

void PopupIntro::Initialize() {
  PopupBase::Initialize();
  if (auto* v = introView.Get()) v->Init();
  if (auto* v = loginView.Get()) v->Init("");
  if (auto* v = loadingBarView.Get()) v->Init();

  if (auto* v = introView.Get()) OnClick(v->StartButton.Get(), this, [this] { OnClickStart(); });
  if (auto* v = loginView.Get()) {
    OnClick(v->LoginButton.Get(), this, [this] { OnClickSignup(); });
    OnClick(v->NicknameButton.Get(), this, [this] { OnClickNickname(); });
    OnClick(v->FacebookLoginButton.Get(), this, [this] { OnClickSignupFaceBook(); });
    OnClick(v->GoogleLoginButton.Get(), this, [this] { OnClickSignupGoogle(); });
    OnClick(v->GuestLoginButton.Get(), this, [this] { OnClickSignupGuest(); });
  }

  if (NetworkBEManager* be = BE()) {
    // Both states are reset before the subscriptions are made, so that values left from an earlier
    // pass are not taken for progress of this page.
    be->ResetPatchState();
    be->ResetLoginState();
    be->ObserveLoginState().Subscribe([this](const LoginState& s) { OnLoginState(s); }).AddTo(static_cast<engine::Component*>(this));
    be->ObservePatchState().Subscribe([this](const PatchState& s) { OnPatchState(s); }).AddTo(static_cast<engine::Component*>(this));
    be->ObservePatchSize().Subscribe([this](const int32_t& s) { OnPatchSize(s); }).AddTo(static_cast<engine::Component*>(this));
  }
  isProgress = false;
  if (Pref::GetBool(Const::PREF_BGM, true) && FacadeManager::Sound) FacadeManager::Sound->PlayBGM("intro");
  prefs::SetString(Const::PREF_MATCHING_STANDBY, "False");
}

void PopupIntro::Show(const PopupData& data) {
  PopupBase::Show(data);
  // Comes first because the error check further down may look up its texts through StrMeta.
  FacadeManager::InitTsvMeta();
  if (auto* v = loginView.Get()) v->ShowLogin(true, DataFacade::Account().loginData().Id);
  if (NetworkBEManager* be = BE())
    be->ServerCheck(this, [this](const ServerStatusPacket* p) { OnServerStatus(p); });
  // Reports an error that was stored before the page opened. The server check above has already
  // been started and answers through its own callback.
  CheckServerError(ErrorMsg);
  if (!noticeShown_ && !startupNotice.empty()) {
    noticeShown_ = true;
    // The notice is plain text shown by a rich text label, so it is escaped to keep its characters
    // from being read as markup.
    MessageManager::ShowMsg(engine::ui::EscapeRichText(startupNotice), "CONFIRM", "");
    startupNotice.clear();  // told once per process
  }
}

// Only the online status carries the chain on to the version check. Offline and maintenance also
// set IsServerMaintenance, which later calls of CheckServerError read, so a press on a button
// after the message is judged by the same state.
void PopupIntro::OnServerStatus(const ServerStatusPacket* packet) {
  if (!packet) {
    CheckServerError(DISCONNECT);
    return;
  }
  const std::string& status = packet->ServerStatus;
  if (status == SERVER_ONLINE) {
    if (NetworkBEManager* be = BE()) be->VersionCheck(this, [this](const VersionCheckPacket* p) { OnVersion(p); });
  } else if (status == SERVER_OFFLINE || status == SERVER_MAINTENANCE) {
    if (NetworkBEManager* be = BE()) be->IsServerMaintenance = true;
    MessageManager::ShowMsg(StrMeta::Get(status == SERVER_OFFLINE ? "MSG_SERVER_CLOSE" : "MSG_SERVER_MAINTENANCE"),
                            StrMeta::Get("EXIT"), "", Quit);
  }
}

void PopupIntro::OnVersion(const VersionCheckPacket* packet) {
  if (!packet) {
    CheckServerError(DISCONNECT);
    return;
  }
  // An empty result becomes UpdateKind(-1), which matches neither case, so control falls out of
  // the switch and sign-in goes on. Both update kinds return early and leave versionPassed_ false.
  switch (title::VersionUpdate(AppVersion, packet->Version, packet->ForceUpdate).value_or(title::UpdateKind(-1))) {
    case title::UpdateKind::Force:
      MessageManager::ShowMsg(StrMeta::Get("MSG_VERSION_FORCE_UPDATE"), StrMeta::Get("CANCEL"), StrMeta::Get("PROGRESS"),
                              nullptr, [this] { ConnectPlayStore(false); });
      return;
    case title::UpdateKind::Choice:
      MessageManager::ShowMsg(StrMeta::Get("MSG_VERSION_CHOICE_UPDATE"), StrMeta::Get("EXIT"), StrMeta::Get("PROGRESS"), Quit,
                              [this] { ConnectPlayStore(true); });
      return;
  }
  versionPassed_ = true;
  SignInWithStoredRecord();
}

// The flag is stored whether or not the page opened, and CheckServerError passes it to the next
// decision.
void PopupIntro::ConnectPlayStore(bool forceUpdate) {
  const std::string link = StorePagePrefix + PackageId;
  const bool opened = openUrl ? openUrl(link) : engine::App::OpenUrl(link);
  if (!opened) Debugb::LogWarning("[intro] the store page did not open: ", link);
  if (NetworkBEManager* be = BE()) be->IsVersionForceUpdate = forceUpdate;
}

// Turns a decision into a message box: ids become texts, and actions become callbacks. Action None
// gives a null callback.
void PopupIntro::ShowMessage(const title::ErrorCheck& check) {
  auto action = [this](title::ErrorCheck::Action a) -> std::function<void()> {
    switch (a) {
      case title::ErrorCheck::Action::Quit: return Quit;
      case title::ErrorCheck::Action::StorePage: return [this] { ConnectPlayStore(true); };
      case title::ErrorCheck::Action::None: break;
    }
    return nullptr;
  };
  // An empty id means a button without a label, so it is kept empty and not looked up in the
  // string table.
  auto label = [](const std::string& id) { return id.empty() ? std::string() : StrMeta::Get(id); };
  MessageManager::ShowMsg(StrMeta::Get(check.messageId), label(check.left), label(check.right), action(check.leftAction),
                          action(check.rightAction));
}

// Clears isProgress as well as the stored word, so a click handler must test isProgress before
// this call and set it only after the call has returned false. The decision itself is made by
// title::DecideServerError; this method applies its effects and returns whether the caller has to
// stop.
bool PopupIntro::CheckServerError(std::string word) {
  isProgress = false;
  ErrorMsg.clear();
  NetworkBEManager* be = BE();
  title::ServerFlags flags;
  // Taken before the not-connected flag is set below, so a word that sets the flag is judged by
  // the state before it. Without a network manager the flags keep their defaults.
  if (be) flags = {be->IsServerMaintenance, be->IsNotConnectPlzReConnect, be->IsVersionForceUpdate};
  const title::ErrorCheck check = title::DecideServerError(word, flags);
  if (check.setsNotConnected && be) be->IsNotConnectPlzReConnect = true;
  if (check.disconnectsRelay)
    if (auto* relay = dynamic_cast<NetworkRelayManager*>(FacadeManager::NetRelay.Get())) relay->Disconnect();
  if (!check.messageId.empty()) ShowMessage(check);
  return check.blocks;
}

// Both sign-in paths meet here once they have an accepted record. The panels are hidden during the
// wait and the request; a null answer brings the sign-in panel back. The record is captured by
// value because the caller's packet need not live until the timer fires.
void PopupIntro::GetUserInfo(const LoginPacket& loginPacket) {
  signedIn_ = loginPacket;
  if (auto* v = loginView.Get()) {
    v->ShowNickname(false, "");
    v->ShowLogin(false, "");
  }
  After(1.0, [this, loginPacket] {
    NetworkBEManager* be = BE();
    if (!be) return;
    be->UserInfo(this, loginPacket, [this](const LoginPacket* packet) {
      if (!packet) {
        if (auto* v = loginView.Get()) v->ShowLogin(true, "");
        return;
      }
      // This code leads to the nickname panel instead of the patch. signedIn_ is replaced first,
      // since OnClickNickname builds its request from it.
      if (packet->ErrorCode == "201") {
        signedIn_ = *packet;
        if (auto* v = loginView.Get()) v->ShowNickname(true, "");
        return;
      }
      NetworkBEManager* b = BE();
      if (!b) return;
      // A player can pass here more than once, for example after a later step failed and the
      // sign-in was repeated. The flag keeps the alarm and the chat connection to one start per
      // page.
      if (!isConnectNotification) {
        isConnectNotification = true;
        b->EnrollRealtimeAlarmReact();
        b->ConnectChatServer();
      }
      b->StartPatch();
      DataFacade::Account().Set(packet);
    });
  });
}

void PopupIntro::OnLoginState(LoginState state) {
  LoadingBarView* bar = loadingBarView.Get();
  if (!bar) return;
  if (state == LoginState::None) bar->Show(false);
  if (state == LoginState::Init) bar->Show(true);
  bar->SetText(StrMeta::Get("LOADING_LOGIN_TITLE"), StrMeta::Get("LOADING_LOGIN_TRY"));
  // The numeric value of the enumerator is the progress, so a state with the value 2 fills 2 of 8.
  // Reordering LoginState would change what the bar shows.
  bar->SetProgress(static_cast<float>(state), 8);
}

void PopupIntro::OnPatchState(PatchState state) {
  NetworkBEManager* be = BE();
  switch (state) {
    case PatchState::WaitDownload:
      // The download is accepted at once, without asking the player.
      if (be) be->AcceptDownload();
      break;
    case PatchState::Downloading:
    case PatchState::Loading:
      if (auto* bar = loadingBarView.Get()) bar->Show(true);
      break;
    case PatchState::EndLoad:
      if (auto* bar = loadingBarView.Get()) bar->Show(false);
      // Uses the account's record, which GetUserInfo stores, and not signedIn_.
      CreateUserDB(DataFacade::Account().loginData());
      break;
    default:
      break;
  }
}

void PopupIntro::OnPatchSize(int32_t size) {
  NetworkBEManager* be = BE();
  if (!be) return;
  const int32_t total = be->PatchTotalSize();
  // Guards the division below; until a total is known the bar keeps its last text and progress.
  if (total <= 0) return;
  LoadingBarView* bar = loadingBarView.Get();
  if (!bar) return;
  const char* id = be->PatchStateValue() == PatchState::Loading ? "LOADING_LOGIN_DATA_LOAD" : "LOADING_LOGIN_DATA_DOWNLOAD";
  const float percent = static_cast<float>(size) / static_cast<float>(total) * 100.f;
  char number[32];
  // One decimal: size 512 of a total of 2048 gives 25.0, and the line ends in "25.0 %".
  std::snprintf(number, sizeof number, "%.1f", percent);
  bar->SetText("Downloading", StrMeta::Get(id) + " " + number + " %");
  bar->SetProgress(static_cast<float>(size), static_cast<float>(total));
}

// The last step before the start touch. A failure brings the sign-in panel back; on success the
// ranking is requested with its result ignored, and the blinking starts without waiting for it.
void PopupIntro::CreateUserDB(const LoginPacket& loginPacket) {
  After(1.0, [this, loginPacket] {
    NetworkBEManager* be = BE();
    if (!be) return;
    be->CreateUserDB(this, loginPacket, [this](bool ok) {
      if (!ok) {
        if (auto* v = loginView.Get()) v->ShowLogin(true, "");
        return;
      }
      if (NetworkBEManager* b = BE()) b->InitRank(this, [](bool) {});
      if (auto* v = introView.Get()) v->StartBlink();
    });
  });
}

void PopupIntro::OnClickStart() {
  if (isProgress) return;
  if (CheckServerError("")) return;
  isProgress = true;
  UserDB& user = DataFacade::Account().user();
  // A missing table or config counts as 0, which leads to the lobby. The opening plays only when
  // the value is exactly 1 and the user's Opening flag is still unset.
  const int32_t allow = FacadeManager::Meta && FacadeManager::Meta->Config ? FacadeManager::Meta->Config->GetInt("AUTO_OPENING_ALLOW") : 0;
  if (allow != 1 || user.CheckFlag.Opening) {
    Const::LoadScene("SceneMain");
    return;
  }
  // The flag stays set when its write fails: the message that follows offers only EXIT.
  user.CheckFlag.Opening = true;
  NetworkBEManager* be = BE();
  if (!be) return;
  // The opening is loaded only after the flag has been written; a failed write goes through the
  // disconnect check instead.
  be->UpdateUserDB(this, [this](bool ok, const std::string&) {
    if (ok)
      Const::LoadScene("SceneOpening");
    else
      CheckServerError(DISCONNECT);
  });
}
