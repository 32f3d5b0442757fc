// Template decoder: any bytes must parse to a template or to nullptr with a log line, and a
// parsed template must instantiate and tear down cleanly.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/engine/clock.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/templates/template.h"
#include "platform/log/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static engine::Engine* engine = [] {
    slog::SetLevel(slog::Level::Off);
    return new engine::Engine(std::make_shared<engine::SteppedClock>());
  }();
  auto t = engine::ParseTemplate(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
  if (t) {
    engine::GameObject* root = engine::InstantiateTemplate(*t);
    engine->Step(1, 1.0 / 60);
    engine::GameObject::Destroy(root);
    engine->Step(1, 1.0 / 60);
  }
  return 0;
}
