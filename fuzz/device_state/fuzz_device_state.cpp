// The backend client's device state file ("backend.dat": guest key and session token) on
// arbitrary content: it opens with what it can read (a damaged file is kept aside), and saving
// after that reads back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/fuzz_file.h"
#include "platform/backend/device_state.h"
#include "platform/log/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (slog::SetLevel(slog::Level::Off), true);
  (void)quiet;
  const auto file = backend::DeviceState::FileIn(fuzz::ScratchDir());
  fuzz::WriteInput(file, data, size);
  backend::DeviceState state;
  state.Open(file);
  const std::string key = state.GuestKeyOrCreate();
  state.SetToken(state.Token() + "x");
  backend::DeviceState again;
  again.Open(file);
  if (again.GuestKey() != key || again.Token() != state.Token()) std::abort();
  // A damaged input was kept aside: the next run starts from a clean folder.
  for (const auto& e : std::filesystem::directory_iterator(fuzz::ScratchDir()))
    if (e.path().filename().string().starts_with("backend.dat.damaged-")) std::filesystem::remove(e.path());
  return 0;
}
