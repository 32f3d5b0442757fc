// `--input-script` files: any bytes are refused with a message naming the file and line, or give
// steps that run on the frame loop (here on an empty world, for a few frames) without harm.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "apps/game/input_script.h"
#include "fuzz/fuzz_file.h"
#include "platform/engine/clock.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (slog::SetLevel(slog::Level::Off), true);
  (void)quiet;
  const auto file = fuzz::ScratchDir() / "script.txt";
  fuzz::WriteInput(file, data, size);
  InputScript script;
  std::string error;
  if (!script.Load(file, &error)) {
    if (error.find(file.string()) == std::string::npos) std::abort();
    return 0;
  }
  engine::Engine engine(std::make_shared<engine::SteppedClock>());
  int quit = -1;
  script.Start([&](int code) { quit = code; }, [](const std::string&) { return false; }, 0.05);
  for (int i = 0; i < 8 && quit < 0; ++i) engine.Step(1, 1.0 / 60);
  return 0;
}
