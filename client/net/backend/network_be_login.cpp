// Sign-in kinds, sign-up, nickname, the user record and account links.
#include <algorithm>
#include <cctype>
#include <memory>

#include "client/data/const.h"
#include "client/data/debugb.h"
#include "client/framework/UI/message_manager.h"
#include "client/framework/facade_manager.h"
#include "client/net/backend/bound.h"
#include "client/net/backend/network_analytics.h"
#include "client/net/backend/network_be_manager.h"
#include "platform/backend/analytics_client.h"
#include "platform/backend/client.h"
#include "platform/rx/timers.h"

using backend_detail::Bind;
using backend_detail::StatusNumber;

namespace {

// Only the text is lower-cased, so the part searched for must be given in lower case.
bool Contains(std::string text, std::string_view part) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text.find(part) != std::string::npos;
}

// The service says the account behind this device's guest identity no longer exists; any
// other refusal (a wrong application key, a blocked account, a failure on the way) keeps it.
bool IsAccountGone(const backend::Result& r) {
  // All three tests must hold, because a true answer makes LoginGuest delete the guest info and
  // sign in anew.
  return r.StatusCode() == "401" && r.ErrorCode() == "BadUnauthorizedException" &&
         Contains(r.Message(), "does not exist");
}

void LogAnalytics(const char* event) {
  if (NetworkAnalytics* a = FacadeManager::NetAnalytics.Get()) a->LogEvent(event);
}

}  // namespace

// The prefix must be exactly 8 characters long; with any other length the result is empty, which
// LoginAttempt takes as custom sign-in not being configured. An id of 3 characters gives a
// password of 11.
std::string NetworkBEManager::FormPassword(const std::string& id) const {
  if (customPasswordPrefix.size() != 8) return {};
  return customPasswordPrefix + id;
}

// Returns true when the caller must give up. A fresh sign-in sets the count to 0 and each retry
// adds one, so MAX_LOGIN_COUNT retries are let through and the next is stopped. Guest, Google and
// Facebook sign-in share the counter.
bool NetworkBEManager::CheckRetry(bool retry) {
  loginCount_ = retry ? loginCount_ + 1 : 0;
  if (loginCount_ > Const::MAX_LOGIN_COUNT) {
    loginState_ = LoginState::None;
    return true;
  }
  return false;
}

// Starts a custom sign-in one second later. While another request is busy, or with an empty id, it
// returns without calling done. The busy flag is set before the timer starts, so a second call
// within that second is refused too.
void NetworkBEManager::Login(engine::Lifetime owner, LoginPacket record, LoginDone done) {
  if (isBusy_ || record.Id.empty()) return;
  loginState_ = LoginState::Init;
  isBusy_ = true;
  auto rec = std::make_shared<LoginPacket>(std::move(record));
  auto bound = Bind(owner, std::move(done));
  rx::Timer(1.0, this).Subscribe([this, owner, rec, bound](const int64_t&) { LoginAttempt(owner, rec, bound); });
}

// Tries to sign in and, if the service refuses the id and password, signs up with the same pair
// and goes back through Login. Every outcome reaches done with the shared record, where a failure
// has a non-empty ErrorCode.
void NetworkBEManager::LoginAttempt(engine::Lifetime owner, std::shared_ptr<LoginPacket> rec, LoginDone done) {
  // The formed password goes to the service only: the record never holds it, so it is never
  // logged, shown or stored.
  const std::string password = rec->Password.empty() ? FormPassword(rec->Id) : rec->Password;
  auto fail = [this, rec, done](const backend::Result& r) {
    loginState_ = LoginState::Fail;
    // A failure without a code gets a fixed one, so it cannot be taken for a success.
    rec->ErrorCode = r.ErrorCode().empty() ? "SignInFailed" : r.ErrorCode();
    rec->StatusCode = r.StatusCode();
    done(rec.get());
  };
  // Nothing is sent without a password; a local failure goes through the same path as a service
  // failure.
  if (password.empty()) {
    isBusy_ = false;
    Debugb::Error("[net] no custom password prefix is configured");
    fail(backend::Result::LocalFailure("NoPasswordPrefix", "custom sign-in is not configured"));
    return;
  }
  client_->CustomLogin(rec->Id, password, [this, owner, rec, done, password, fail](const backend::Result& r) {
    isBusy_ = false;
    if (r.IsSuccess()) {
      LogAnalytics(backend::kEventLogin);
      loginState_ = LoginState::LoginSuccess;
      rec->NickName = client_->UserNickname();
      done(rec.get());
      return;
    }
    // Only the service's refusal of the id and password means "no such account yet"; a
    // failure on the way, a server fault or a limit reached is reported as it is.
    if (r.StatusCode() != "401") {
      fail(r);
      return;
    }
    loginState_ = LoginState::Create;
    client_->CustomSignUp(rec->Id, password, [this, owner, rec, done, fail](const backend::Result& up) {
      // Must be cleared before the Login call below, which does nothing while the flag is set.
      isBusy_ = false;
      if (!up.IsSuccess()) {
        fail(up);
        return;
      }
      LogAnalytics(backend::kEventSignUp);
      loginState_ = LoginState::CreateSuccess;
      // Signing up does not finish the request: a new sign-in follows, and its answer is the one
      // the owner gets.
      Login(owner, *rec, done);
    });
  });
}

// The answer has three forms: an empty record for success, a record with an error code when the
// service limits sign-ins, and null for other failures.
void NetworkBEManager::LoginGuest(engine::Lifetime owner, LoginDone done, bool retry) {
  auto bound = Bind(owner, std::move(done));
  if (CheckRetry(retry)) {
    isBusy_ = false;
    // Posted to the main queue, not called directly, so the answer takes the same route as the
    // other completions.
    client_->PostToMain([bound] { bound(nullptr); });
    return;
  }
  loginState_ = LoginState::Init;
  isBusy_ = true;
  client_->GuestLogin([this, owner, bound](const backend::Result& r) {
    if (Contains(r.Message(), "blocked user")) {
      MessageManager::ShowMsg("Blocked User !", "CONFIRM", "", [] {
        if (quitApplication) quitApplication();
      });
      return;
    }
    if (r.IsSuccess()) MyLoginType = LoginType::Guest;
    const int status = StatusNumber(r.StatusCode());
    isBusy_ = false;
    if (status == 200 || status == 201) {
      LoginPacket empty;
      bound(&empty);
    } else if (IsAccountGone(r)) {
      DeleteGuest();
      // The retry flag makes CheckRetry count this round, so a service that keeps reporting the
      // account as gone ends in a null answer and not in an endless loop.
      LoginGuest(owner, bound, true);
    } else if (status == 429) {
      // Too many sign-ins: the answer says so, so the page can ask the player to wait.
      loginState_ = LoginState::None;
      LoginPacket limited;
      limited.ErrorCode = r.ErrorCode().empty() ? "TooManyRequests" : r.ErrorCode();
      limited.StatusCode = r.StatusCode();
      bound(&limited);
    } else {
      loginState_ = LoginState::None;
      bound(nullptr);
    }
  });
}

// The common end of Google and Facebook sign-in. Status 200 or 201 stores the sign-in kind and
// answers with an empty record. Any other status answers null, including the 0 passed for failures
// on the device.
void NetworkBEManager::FinishFederation(LoginType type, int status, engine::Lifetime owner, const LoginDone& done) {
  (void)owner;
  isBusy_ = false;
  if (status == 200 || status == 201) {
    MyLoginType = type;
    LoginPacket empty;
    done(&empty);
  } else {
    loginState_ = LoginState::None;
    done(nullptr);
  }
}

// The completion is kept in actionFedaration_ until a status number arrives, and it must be set
// before any branch below can answer. No provider gives status 0, a player already signed in goes
// straight to the service, and otherwise the provider's sign-in comes first.
void NetworkBEManager::LoginGoogle(engine::Lifetime owner, LoginDone done, bool retry) {
  auto bound = Bind(owner, std::move(done));
  if (CheckRetry(retry)) {
    isBusy_ = false;
    client_->PostToMain([bound] { bound(nullptr); });
    return;
  }
  loginState_ = LoginState::Init;
  isBusy_ = true;
  actionFedaration_ = [this, owner, bound](int status) { FinishFederation(LoginType::Google, status, owner, bound); };
  // FederationLogin returns its result directly, so the status is passed on in the same step.
  auto federate = [this] {
    const backend::Result r = client_->FederationLogin(GetGoogleTokens(), google_->KindName(), "GPGS");
    actionFedaration_(StatusNumber(r.StatusCode()));
  };
  if (!google_) {
    client_->PostToMain([this] { actionFedaration_(0); });
  } else if (google_->IsSignedIn()) {
    client_->PostToMain(federate);
  } else {
    google_->SignIn({}, [this, federate](backend::SignInOutcome outcome, const std::string&) {
      if (outcome != backend::SignInOutcome::Success) return actionFedaration_(0);
      federate();
    });
  }
}

void NetworkBEManager::LoginFacebook(engine::Lifetime owner, LoginDone done, bool retry) {
  auto bound = Bind(owner, std::move(done));
  if (CheckRetry(retry)) {
    isBusy_ = false;
    client_->PostToMain([bound] { bound(nullptr); });
    return;
  }
  loginState_ = LoginState::Init;
  isBusy_ = true;
  actionFedaration_ = [this, owner, bound](int status) { FinishFederation(LoginType::Facebook, status, owner, bound); };
  if (!facebook_) {
    client_->PostToMain([this] { actionFedaration_(0); });
    return;
  }
  // The outcome argument is ignored: whether the provider now reports a signed-in player decides.
  facebook_->SignIn({"public_profile", "email"}, [this](backend::SignInOutcome, const std::string&) {
    // FacebookAuthCallback
    if (!facebook_->IsSignedIn()) return actionFedaration_(0);
    const std::string token = facebook_->Token();
    const backend::Result r = client_->FederationLogin(token, facebook_->KindName());
    if (!r.IsSuccess()) {
      RaiseError("FacebookAuthCallback", r);
      return actionFedaration_(0);
    }
    // A successful federation login is followed by a user check, and the status of that check is
    // what ends the sign-in.
    CheckUserInBackend(token, facebook_->KindName());
  });
}

void NetworkBEManager::CheckUserInBackend(const std::string& token, const std::string& kind) {
  const backend::Result r = client_->CheckUserInBackend(token, kind);
  if (actionFedaration_) actionFedaration_(StatusNumber(r.StatusCode()));
}

// Needs facebookSettings to be set before Init runs. Without them the provider stays null and
// Facebook requests answer with a failure.
void NetworkBEManager::InitFacebook() {
  if (facebookSettings && !facebook_) facebook_ = std::make_unique<backend::LocalSignInProvider>(*client_, *facebookSettings);
}

void NetworkBEManager::InitGoogle() {
  if (googleSettings && !google_) google_ = std::make_unique<backend::LocalSignInProvider>(*client_, *googleSettings);
}

std::string NetworkBEManager::GetGoogleTokens() const { return google_ ? google_->Token() : std::string(); }

void NetworkBEManager::DeleteGuest() { client_->DeleteGuestInfo(); }

// Answers with the record on success and on failure alike, so the caller must look at ErrorCode
// and not test for null.
void NetworkBEManager::SetNickName(engine::Lifetime owner, LoginPacket record, LoginDone done) {
  auto bound = Bind(owner, std::move(done));
  auto rec = std::make_shared<LoginPacket>(std::move(record));
  client_->CreateNickname(rec->NickName, [rec, bound](const backend::Result& r) {
    rec->StatusCode = r.StatusCode();
    // An empty error code means "created": a failure without a code must not read as one.
    rec->ErrorCode = r.IsSuccess() ? std::string() : (r.ErrorCode().empty() ? "NicknameFailed" : r.ErrorCode());
    bound(rec.get());
  });
}

// Reads the player's row into the record. Refusals with 401 or 403 are repeated at once, up to
// MAX_USER_INFO_RETRY times by retryCount_, which Init sets to 0. Other failures, and an answer of
// the wrong shape, give null.
void NetworkBEManager::UserInfo(engine::Lifetime owner, LoginPacket record, LoginDone done) {
  auto bound = Bind(owner, std::move(done));
  loginState_ = LoginState::UserInfo;
  auto rec = std::make_shared<LoginPacket>(std::move(record));
  client_->GetUserInfo([this, owner, rec, bound](const backend::Result& r) {
    const backend::Json& value = r.ReturnValue();
    // Each level is checked before it is indexed, since reading a missing key of a constant JSON
    // value is undefined.
    const bool wellFormed = r.IsSuccess() && value.contains("row") && value["row"].is_object() &&
                            value["row"].contains("inDate") && value["row"]["inDate"].is_string();
    if (wellFormed) {
      const backend::Json& row = value["row"];
      loginState_ = LoginState::UserInfoSuccess;
      rec->InDate = row["inDate"].get<std::string>();
      // A row without a nickname still counts as a success, but ErrorCode "201" tells the caller
      // that no name was found.
      if (row.contains("nickname") && row["nickname"].is_string())
        rec->NickName = row["nickname"].get<std::string>();
      else
        rec->ErrorCode = "201";
      bound(rec.get());
      return;
    }
    if (retryCount_ < MAX_USER_INFO_RETRY && (r.StatusCode() == "401" || r.StatusCode() == "403")) {
      ++retryCount_;
      UserInfo(owner, *rec, bound);
      return;
    }
    rec->ErrorCode = r.ErrorCode();
    bound(nullptr);
  });
}

// Links the current custom account to another sign-in kind. The provider signs the player in
// first, then the shared link step sends its token; done receives the kind, whether it worked and
// the error code.
void NetworkBEManager::CustomToFederation(engine::Lifetime owner, FederationType kind, FederationDone done) {
  auto bound = Bind(owner, std::move(done));
  // One outcome per request: the link's. The e-mail update that follows a games-services link
  // is only logged.
  auto link = [this, kind, bound](const std::string& token, const std::string& kindName, LoginType type) {
    client_->ChangeCustomToFederation(token, kindName, [this, kind, bound, token, kindName, type](const backend::Result& r) {
      if (!r.IsSuccess()) return bound(kind, false, r.ErrorCode());
      // The guest info is deleted only once the link has succeeded, so a failed attempt leaves it
      // in place.
      DeleteGuest();
      MyLoginType = type;
      bound(kind, true, r.ErrorCode());
      if (type == LoginType::Google)
        client_->UpdateFederationEmail(token, kindName, [](const backend::Result& e) {
          if (!e.IsSuccess()) Debugb::Info("[net] federation e-mail update failed: " + e.ToString());
        });
    });
  };
  switch (kind) {
    case FederationType::Google:
      // Without a provider the failure is posted, so the caller still gets its one answer.
      if (!google_) return client_->PostToMain([bound, kind] { bound(kind, false, "LoginFail"); });
      google_->SignIn({}, [this, kind, bound, link](backend::SignInOutcome outcome, const std::string&) {
        if (outcome != backend::SignInOutcome::Success) return bound(kind, false, "LoginFail");
        link(GetGoogleTokens(), google_->KindName(), LoginType::Google);
      });
      return;
    case FederationType::Facebook:
      if (!facebook_) return client_->PostToMain([bound, kind] { bound(kind, false, "LoginFail"); });
      facebook_->SignIn({"public_profile", "email"}, [this, kind, bound, link](backend::SignInOutcome, const std::string& error) {
        if (!facebook_->IsSignedIn()) return bound(kind, false, error);
        link(facebook_->Token(), facebook_->KindName(), LoginType::Facebook);
      });
      return;
    case FederationType::Platform:
      Debugb::Info("[net] no platform account to link on this system");
      client_->PostToMain([bound, kind] { bound(kind, false, "NotSupported"); });
      return;
  }
}
