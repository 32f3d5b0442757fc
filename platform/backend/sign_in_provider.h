#pragma once
// Local stand-ins for the games-services and social sign-in providers. A signed-in local
// profile issues tokens signed with the provider's key pair from settings; the service holds
// the public key and verifies them. Test switches make a sign-in fail or be cancelled.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace backend {

class Client;

enum class ProviderKind { GamesServices, Social };
enum class SignInOutcome { Success, Failed, Cancelled };

struct ProviderSettings {
  ProviderKind kind = ProviderKind::GamesServices;
  std::string secret_key_hex;  // Ed25519 secret key (128 hex characters); a secret, never logged
  std::string profile_id;      // empty: one made on first use and kept in data_dir
  std::string email;
  int token_lifetime_seconds = 3600;
  std::filesystem::path data_dir;
};

class LocalSignInProvider {
 public:
  enum class Mode { Normal, Fail, Cancel };
  using Done = std::function<void(SignInOutcome, const std::string& error)>;

  // Answers are delivered through `main`'s Poll(), like a provider's own UI returning later.
  LocalSignInProvider(Client& main, ProviderSettings settings);

  // Federation kind as the service names it ("google" or "facebook").
  const char* KindName() const;

  void SetMode(Mode mode) { mode_ = mode; }
  bool IsSignedIn() const { return signed_in_; }
  void SignIn(const std::vector<std::string>& permissions, Done done);
  void SignOut() { signed_in_ = false; }

  // A token for the signed-in profile (games-services id token / social access token), or ""
  // when nobody is signed in or the key is unusable.
  std::string Token() const;
  const std::string& ProfileId() const { return settings_.profile_id; }

 private:
  Client& main_;
  ProviderSettings settings_;
  Mode mode_ = Mode::Normal;
  bool signed_in_ = false;
};

}  // namespace backend
