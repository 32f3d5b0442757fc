// The sign-in stand-ins' profile files ("provider-google.json", "provider-facebook.json"): any
// content gives a profile whose tokens the service accepts, the file's own or a new one.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_file.h"
#include "platform/backend/client.h"
#include "platform/backend/crypto_util.h"
#include "platform/backend/federation_token.h"
#include "platform/backend/sign_in_provider.h"
#include "platform/log/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const backend::SigningKeyPair keys = [] {
    slog::SetLevel(slog::Level::Off);
    return backend::GenerateSigningKeyPair();
  }();
  static backend::Client main;
  if (size == 0) return 0;
  const bool social = data[0] & 1;
  backend::ProviderSettings s;
  s.kind = social ? backend::ProviderKind::Social : backend::ProviderKind::GamesServices;
  s.secret_key_hex = keys.secret_key_hex;
  s.data_dir = fuzz::ScratchDir() / "providers";
  const char* kind = social ? backend::kFederationSocial : backend::kFederationGamesServices;
  fuzz::WriteInput(s.data_dir / (std::string("provider-") + kind + ".json"), data + 1, size - 1);
  backend::LocalSignInProvider provider(main, s);
  // Signed in, its token names its profile and the service takes it.
  provider.SignIn({}, nullptr);
  main.Poll();
  const std::string token = provider.Token();
  const int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
  std::string why;
  const auto claims = backend::VerifyFederationToken(token, keys.public_key_hex, kind, now, &why);
  if (!claims || claims->subject != provider.ProfileId()) std::abort();
  return 0;
}
