// The intro page's sign-in handlers: typed id, provider, games-services and guest sign-in,
// the nickname, the input rule and the refusal messages.
#include "client/framework/UI/message_manager.h"
#include "client/framework/data_facade.h"
#include "client/framework/facade_manager.h"
#include "client/net/backend/network_be_manager.h"
#include "client/title/popup_intro.h"
#include "platform/backend/client.h"

namespace {
NetworkBEManager* BE() { return FacadeManager::NetBE.Get(); }
}  // namespace

bool PopupIntro::IsErrorCasesInputID(const std::string& text, bool nickname) {
  isProgress = false;
  const std::string id = title::InputRuleMessage(text);
  if (id.empty()) return false;
  const std::string message = StrMeta::Get(id);
  if (LoginView* v = loginView.Get()) nickname ? v->SetNicknameError(message) : v->SetLoginError(message);
  MessageManager::ShowMsg(message, "CONFIRM", "");
  return true;
}

void PopupIntro::ShowErrorCasesMsg(const std::string& statusCode) {
  isProgress = false;
  const std::string id = title::RefusalMessage(statusCode);
  if (!id.empty()) MessageManager::ShowMsg(StrMeta::Get(id), "CONFIRM", "");
}

void PopupIntro::OnClickSignup() {
  // The guard covers this button too: a second press while a sign-in runs is ignored.
  if (isProgress) return;
  if (CheckServerError("")) return;
  LoginView* view = loginView.Get();
  const std::string id = view ? view->AccountText() : std::string();
  if (IsErrorCasesInputID(id)) return;
  isProgress = true;
  if (view) view->ShowLogin(false, "");
  After(1.0, [this, id] {
    NetworkBEManager* be = BE();
    // A busy client drops the request without an answer: the panel comes back instead of
    // staying hidden.
    if (!be || be->IsBusy()) {
      isProgress = false;
      if (LoginView* v = loginView.Get()) v->ShowLogin(true, "");
      return;
    }
    LoginPacket record;
    record.Id = id;
    be->Login(this, record, [this](const LoginPacket* p) { OnResultLogin(p); });
  });
}

void PopupIntro::OnResultLogin(const LoginPacket* packet) {
  isProgress = false;
  if (!packet || !packet->ErrorCode.empty()) {
    ShowErrorCasesMsg(packet ? packet->StatusCode : std::string());
    // Refused: the panel was hidden at the press, so the player gets it back.
    if (LoginView* v = loginView.Get()) v->ShowLogin(true, "");
    return;
  }
  const LoginPacket record = *packet;
  isProgress = true;  // until the wait ends, no second sign-in
  After(1.0, [this, record] {
    isProgress = false;
    if (record.NickName.empty()) {
      signedIn_ = record;
      if (LoginView* v = loginView.Get()) v->ShowNickname(true, "");
    } else {
      GetUserInfo(record);
    }
  });
}

void PopupIntro::OnClickNickname() {
  if (isProgress) return;
  if (CheckServerError("")) return;
  LoginView* view = loginView.Get();
  const std::string nickname = view ? view->NicknameText() : std::string();
  if (IsErrorCasesInputID(nickname, true)) return;
  isProgress = true;
  NetworkBEManager* be = BE();
  if (!be) return;
  LoginPacket record = signedIn_;  // the account's own id, not whatever the id field holds
  record.NickName = nickname;
  record.ErrorCode.clear();
  record.StatusCode.clear();
  be->SetNickName(this, record, [this](const LoginPacket* p) { OnResultFederion(p); });
}

void PopupIntro::OnClickSignupFaceBook() {
  if (isProgress) return;
  if (CheckServerError("")) return;
  isProgress = true;
  if (NetworkBEManager* be = BE()) be->LoginFacebook(this, [this](const LoginPacket* p) { OnResultFederion(p); });
}

void PopupIntro::OnClickSignupGoogle() {
  if (isProgress) return;
  if (CheckServerError("")) return;
  isProgress = true;
  if (NetworkBEManager* be = BE()) be->LoginGoogle(this, [this](const LoginPacket* p) { OnResultFederion(p); });
}

void PopupIntro::OnClickSignupGuest() {
  if (isProgress) return;
  if (CheckServerError("")) return;
  isProgress = true;
  if (NetworkBEManager* be = BE()) be->LoginGuest(this, [this](const LoginPacket* p) { OnResultFederion(p); });
}

void PopupIntro::OnResultFederion(const LoginPacket* packet) {
  isProgress = false;
  if (!packet) return;
  if (packet->ErrorCode.empty()) {
    GetUserInfo(*packet);
    return;
  }
  ShowErrorCasesMsg(packet->StatusCode);
  const std::string id = title::RefusalMessage(packet->StatusCode);
  if (LoginView* v = loginView.Get(); v && v->IsNicknameShown() && !id.empty()) v->SetNicknameError(StrMeta::Get(id));
}

void PopupIntro::SignInWithStoredRecord() {
  // A second start: the stored record names an account that finished signing in before, so
  // the same sign-in runs again without asking.
  const LoginPacket& stored = DataFacade::Account().loginData();
  if (stored.InDate.empty() || stored.NickName.empty() || isProgress) return;
  NetworkBEManager* be = BE();
  if (!be) return;
  if (!stored.Id.empty()) {
    if (LoginView* v = loginView.Get()) v->ShowLogin(true, stored.Id);
    OnClickSignup();
  } else if (be->Client() && be->Client()->HasGuestInfo()) {
    OnClickSignupGuest();
  }
}
