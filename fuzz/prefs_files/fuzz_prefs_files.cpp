// The preference store and the credential store reading their files: the first input byte
// chooses the file, the rest is its content. Reads give a value or nothing; a write after
// reading a damaged file must leave a file that reads back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/fuzz_file.h"
#include "platform/log/log.h"
#include "platform/prefs/credentials.h"
#include "platform/prefs/paths.h"
#include "platform/prefs/store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = (slog::SetLevel(slog::Level::Off), prefs::SetDataRoot(fuzz::ScratchDir()), true);
  (void)ready;
  if (size == 0) return 0;
  if (data[0] & 1) {
    fuzz::WriteInput(prefs::CredentialsFile(), data + 1, size - 1);
    prefs::Reload();
    (void)prefs::credentials::Get("account.password");
    if (!prefs::credentials::Set("fuzz", "secret")) return 0;
    prefs::Reload();
    if (prefs::credentials::Get("fuzz") != "secret") std::abort();
  } else {
    fuzz::WriteInput(prefs::PreferencesFile(), data + 1, size - 1);
    prefs::Reload();
    (void)prefs::GetString("Language");
    (void)prefs::GetInt("Language");
    (void)prefs::HasKey("");
    prefs::SetInt("fuzz", 7);
    prefs::Reload();
    if (prefs::GetInt("fuzz") != 7) std::abort();
  }
  return 0;
}
