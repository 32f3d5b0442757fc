/*
 * Runs service requests and keeps the signed-in user's state in step with their replies. Async
 * calls queue a job on the worker, where the exchange and then an optional hook run; the caller's
 * callback follows on the main thread from Poll(). Sync calls do the exchange and the hook on the
 * caller's thread. Hooks are where session token, inDate and nickname change, so a callback
 * already sees the new state. Since hooks and getters can run on different threads, user_mutex_
 * guards the user fields.
 */
#include "platform/backend/client.h"

#include <exception>

#include "platform/backend/crypto_util.h"
#include "platform/backend/protocol.h"
#include "platform/backend/transport.h"
#include "platform/backend/worker.h"
#include "platform/log/log.h"

namespace backend {

Client::Client() : worker_(std::make_unique<Worker>()) {}

Client::~Client() {
  // Worker jobs hold this and use the transport, the device state and the user fields, so the
  // worker is stopped in the destructor body, while those members still exist. The transport is
  // null if Initialize never succeeded.
  if (transport_) transport_->Abort();
  worker_->Stop();
}

bool Client::Initialize(const ClientSettings& settings) {
  // A repeated call succeeds without looking at the new settings. The checks below come before any
  // member changes, so a refused call can be followed by another with better settings.
  if (initialized_) return true;
  if (!EnsureSodium()) {
    slog::Error("[backend] libsodium unavailable");
    return false;
  }
  if (!IsValidApplicationKey(settings.app_id) || !IsValidApplicationKey(settings.signature_key)) {
    slog::Error("[backend] application id or signature key is not in the service's form");
    return false;
  }
  if (settings.port <= 0 || settings.port > 65535 || settings.host.empty()) {
    slog::Error("[backend] no service address");
    return false;
  }
  // The transport is built from the member, not from the argument, so the copy has to come first.
  // initialized_ is set last because it lets requests through to the transport.
  settings_ = settings;
  device_.Open(DeviceState::FileIn(settings.data_dir), settings.guest_key_copies);
  transport_ = std::make_unique<Transport>(settings_);
  initialized_ = true;
  slog::Info("[backend] client ready for " + settings.host + ":" + std::to_string(settings.port));
  return true;
}

void Client::Poll() { worker_->Poll(); }

bool Client::WaitForCompletion(double seconds) { return worker_->WaitReady(seconds); }

void Client::PostToMain(std::function<void()> step) { worker_->Post(std::move(step)); }

// Reports a local failure through the worker's queue, so the callback runs from a later Poll() as
// it does for a real reply, and not inside the call that failed.
void Client::FailLater(Callback done, const char* code, const std::string& message) {
  Result r = Result::LocalFailure(code, message);
  worker_->Post([done = std::move(done), r] {
    if (done) done(r);
  });
}

void Client::Async(const char* path, Json body, Callback done, Hook hook) {
  if (!initialized_) return FailLater(std::move(done), "NotInitialized", "client not initialised");
  std::string p = path;
  worker_->Submit([this, p, body = std::move(body), done = std::move(done),
                   hook = std::move(hook)]() -> Worker::MainStep {
    // The token is read when the job runs, not when it is queued, so the request carries whatever
    // session is kept at that moment.
    return Finished(p, [&] { return transport_->Send(p, body, device_.Token(), settings_.timeout_seconds); },
                    hook, done);
  });
}

// Same path as Async, but the body goes to SendText as finished JSON text.
void Client::AsyncText(const char* path, std::string body_text, Callback done, Hook hook) {
  if (!initialized_) return FailLater(std::move(done), "NotInitialized", "client not initialised");
  std::string p = path;
  worker_->Submit([this, p, text = std::move(body_text), done = std::move(done),
                   hook = std::move(hook)]() -> Worker::MainStep {
    return Finished(
        p, [&] { return transport_->SendText(p, text, device_.Token(), settings_.timeout_seconds); },
        hook, done);
  });
}

// Runs on the worker and returns the step for the main thread. The step copies done and the
// result, because the references here belong to a job that may be gone by the time Poll() runs it.
std::function<void()> Client::Finished(const std::string& path,
                                       const std::function<Result()>& exchange, const Hook& hook,
                                       const Callback& done) {
  Result r;
  try {
    r = exchange();
    // The hook is inside the try as well: if it throws, even a successful reply reaches the
    // callback as "ClientError".
    if (hook) hook(r);
  } catch (const std::exception& e) {
    r = Result::LocalFailure("ClientError", e.what());
  }
  if (!r.IsSuccess()) slog::Debug("[backend] " + path + " -> " + r.ToString());
  return [done, r] {
    if (done) done(r);
  };
}

Result Client::Sync(const char* path, Json body, Hook hook) {
  if (!initialized_) return Result::LocalFailure("NotInitialized", "client not initialised");
  Result r = transport_->Send(path, body, device_.Token(), settings_.sync_timeout_seconds);
  // Runs before the return, so after a successful FederationLogin, for example, the caller can
  // read UserInDate() at once.
  if (hook) hook(r);
  return r;
}

// Takes over the session of a successful sign-in. A reply without a text access_token changes
// nothing; with one, a missing inDate or nickname becomes empty, so nothing of a former user stays
// behind.
void Client::AdoptSession(const Result& r) {
  if (!r.IsSuccess()) return;
  const Json& v = r.ReturnValue();
  if (!v.contains("access_token") || !v["access_token"].is_string()) return;
  device_.SetToken(v["access_token"].get<std::string>());
  std::lock_guard lock(user_mutex_);
  in_date_ = v.contains("inDate") && v["inDate"].is_string() ? v["inDate"].get<std::string>() : "";
  nickname_ =
      v.contains("nickname") && v["nickname"].is_string() ? v["nickname"].get<std::string>() : "";
}

void Client::ForgetSession() {
  device_.SetToken("");
  std::lock_guard lock(user_mutex_);
  in_date_.clear();
  nickname_.clear();
}

// Returns a copy made under the lock, since a hook on the worker may replace the string at any
// time.
std::string Client::UserInDate() const {
  std::lock_guard lock(user_mutex_);
  return in_date_;
}

std::string Client::UserNickname() const {
  std::lock_guard lock(user_mutex_);
  return nickname_;
}

// --- Sign-in ------------------------------------------------------------------------------

void Client::CustomSignUp(const std::string& id, const std::string& password, Callback done) {
  Async(path::kSignUp, Json{{"id", id}, {"password", password}}, std::move(done),
        [this](const Result& r) { AdoptSession(r); });
}

void Client::CustomLogin(const std::string& id, const std::string& password, Callback done) {
  Async(path::kLogin, Json{{"id", id}, {"password", password}}, std::move(done),
        [this](const Result& r) { AdoptSession(r); });
}

void Client::GuestLogin(Callback done) {
  // Checked here although Async checks too: the request body is built first, and building it may
  // create a guest key in device state that only Initialize opens.
  if (!initialized_) return FailLater(std::move(done), "NotInitialized", "client not initialised");
  Async(path::kGuestLogin, Json{{"guest_key", device_.GuestKeyOrCreate()}}, std::move(done),
        [this](const Result& r) { AdoptSession(r); });
}

bool Client::HasGuestInfo() const { return !device_.GuestKey().empty(); }

void Client::DeleteGuestInfo() { device_.DeleteGuestKey(); }

Result Client::FederationLogin(const std::string& token, const std::string& kind,
                               const std::string& channel) {
  return Sync(path::kFederationLogin, Json{{"token", token}, {"kind", kind}, {"channel", channel}},
              [this](const Result& r) { AdoptSession(r); });
}

Result Client::CheckUserInBackend(const std::string& token, const std::string& kind) {
  return Sync(path::kFederationCheck, Json{{"token", token}, {"kind", kind}});
}

void Client::ChangeCustomToFederation(const std::string& token, const std::string& kind,
                                      Callback done) {
  Async(path::kFederationLink, Json{{"token", token}, {"kind", kind}}, std::move(done));
}

void Client::UpdateFederationEmail(const std::string& token, const std::string& kind,
                                   Callback done) {
  Async(path::kFederationEmail, Json{{"token", token}, {"kind", kind}}, std::move(done));
}

bool Client::HasStoredToken() const { return !device_.Token().empty(); }

void Client::TokenLogin(Callback done) {
  if (!initialized_) return FailLater(std::move(done), "NotInitialized", "client not initialised");
  // Without a kept token no request is sent.
  if (device_.Token().empty())
    return FailLater(std::move(done), "NoStoredToken", "no session kept from an earlier sign-in");
  Async(path::kTokenLogin, Json::object(), std::move(done), [this](const Result& r) {
    // 401 means the service no longer accepts the token, so it is dropped. Other failures, such as
    // a time-out, keep it for a later attempt. AdoptSession ignores a failed reply, so calling it
    // afterwards is harmless.
    if (r.StatusCode() == "401") ForgetSession();
    AdoptSession(r);
  });
}

void Client::Logout(Callback done) {
  Async(path::kLogout, Json::object(), std::move(done), [this](const Result& r) {
    // A 401 counts as signed out too, since the session is already invalid at the service. After
    // other failures the token and user fields stay.
    if (r.IsSuccess() || r.StatusCode() == "401") ForgetSession();
  });
}

void Client::CreateNickname(const std::string& nickname, Callback done) {
  Async(path::kNickname, Json{{"nickname", nickname}}, std::move(done),
        [this, nickname](const Result& r) {
          if (!r.IsSuccess()) return;
          std::lock_guard lock(user_mutex_);
          // The name comes from the request; the reply is only asked whether it succeeded.
          nickname_ = nickname;
        });
}

void Client::GetUserInfo(Callback done) {
  Async(path::kUserInfo, Json::object(), std::move(done), [this](const Result& r) {
    if (!r.IsSuccess() || !r.ReturnValue().contains("row")) return;
    const Json& row = r.ReturnValue()["row"];
    if (!row.is_object()) return;
    std::lock_guard lock(user_mutex_);
    // A missing inDate keeps the known one, while a missing or null nickname means the user has
    // none and clears the field.
    if (row.contains("inDate") && row["inDate"].is_string()) in_date_ = row["inDate"];
    nickname_ = row.contains("nickname") && row["nickname"].is_string()
                    ? row["nickname"].get<std::string>()
                    : "";
  });
}

}  // namespace backend
