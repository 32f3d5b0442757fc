/*
 * Holds one local profile and turns it into signed tokens while signed_in_ is set. The constructor
 * settles the profile id, SignIn() sets the flag and posts its answer through the client, and
 * Token() builds new claims on each call. The members have no lock, so the methods belong on one
 * thread.
 */
#include "platform/backend/sign_in_provider.h"

#include <chrono>
#include <fstream>
#include <sstream>

#include "platform/backend/client.h"
#include "platform/backend/crypto_util.h"
#include "platform/backend/device_state.h"
#include "platform/backend/federation_token.h"
#include "platform/log/log.h"

namespace backend {
namespace {

std::string LoadOrMakeProfile(const std::filesystem::path& dir, const char* kind) {
  // With no directory the id is not kept, so each new provider gets a different one.
  if (dir.empty()) return "local-" + RandomHex(8);
  const auto file = dir / (std::string("provider-") + kind + ".json");
  std::ifstream in(file);
  if (in) {
    std::stringstream ss;
    ss << in.rdbuf();
    Json j = Json::parse(ss.str(), nullptr, false);
    // A damaged file or an empty id falls through to a new id, which then replaces the file.
    if (j.is_object() && j.contains("profile") && j["profile"].is_string() &&
        !j["profile"].get<std::string>().empty()) {
      return j["profile"].get<std::string>();
    }
  }
  std::string id = "local-" + RandomHex(8);
  // A failed write costs only persistence: the id still serves this provider.
  if (!WriteFileAtomically(file, Json{{"profile", id}}.dump(), true))
    slog::Warn("[backend] could not keep the local profile id");
  return id;
}

}  // namespace

// `main` is held by reference and must outlive the provider. The body runs after settings_ is
// filled, which KindName() relies on to pick the file for this kind.
LocalSignInProvider::LocalSignInProvider(Client& main, ProviderSettings settings)
    : main_(main), settings_(std::move(settings)) {
  if (settings_.profile_id.empty())
    settings_.profile_id = LoadOrMakeProfile(settings_.data_dir, KindName());
}

const char* LocalSignInProvider::KindName() const {
  return settings_.kind == ProviderKind::GamesServices ? kFederationGamesServices
                                                       : kFederationSocial;
}

void LocalSignInProvider::SignIn(const std::vector<std::string>& permissions, Done done) {
  (void)permissions;  // a local profile grants every permission asked for
  // Copied now, so a later SetMode() does not change an answer already posted. The callback holds
  // no pointer to the provider either.
  const Mode mode = mode_;
  // Set before the answer is delivered. Fail and Cancel leave an earlier sign-in as it was.
  if (mode == Mode::Normal) signed_in_ = true;
  main_.PostToMain([mode, done = std::move(done)] {
    if (!done) return;
    switch (mode) {
      case Mode::Normal: done(SignInOutcome::Success, ""); break;
      case Mode::Fail: done(SignInOutcome::Failed, "sign-in failed"); break;
      case Mode::Cancel: done(SignInOutcome::Cancelled, "sign-in cancelled"); break;
    }
  });
}

std::string LocalSignInProvider::Token() const {
  if (!signed_in_) return {};
  const int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
  // The last value is the end of validity: issued at 1000 with the default 3600 seconds, it is
  // 4600.
  FederationClaims c{KindName(), settings_.profile_id, settings_.email, now,
                     now + settings_.token_lifetime_seconds};
  return IssueFederationToken(c, settings_.secret_key_hex);
}

}  // namespace backend
