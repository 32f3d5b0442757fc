/*
 * Returns the process-wide singletons to their empty state in one pass: world, scheduler and
 * scenes first, then time, input, caches and finally the data root.
 */
#include "platform/engine/process_state.h"

#include "platform/assets/catalogue.h"
#include "platform/engine/audio/audio.h"
#include "platform/engine/clock.h"
#include "platform/engine/engine.h"
#include "platform/engine/input/pointer_input.h"
#include "platform/engine/input/text_input.h"
#include "platform/engine/render/texture.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/scheduler.h"
#include "platform/engine/templates/resources.h"
#include "platform/engine/time.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/world.h"
#include "platform/log/log.h"
#include "platform/prefs/paths.h"

namespace engine {

void ResetProcessState() {
  // Only a warning: the reset goes on regardless, so an Engine that is still running loses its
  // world, scenes and scheduled work underneath it.
  if (Engine::Current()) slog::Warn("[engine] process state reset while an Engine runs");
  World::Get().Clear();
  Scheduler::Main().Clear();
  SceneManager::Get().Reset();
  Time::Reset();
  SetClock(nullptr);

  auto& pointer = input::PointerInput::Get();
  pointer.Uninstall();
  pointer.Reset();
  pointer.SetRaycaster(nullptr);
  pointer.SetDragThreshold(input::PointerInput::kDefaultDragThreshold);
  auto& text = input::TextInput::Get();
  // The hook is detached before the focus is dropped, so it is no longer installed when
  // Focus(nullptr) runs.
  text.SetPlatformHook(nullptr);
  text.Focus(nullptr);

  render::TextureCache::Get().Clear();
  ui::Text::ForgetSharedLines();
  Resources::ClearCache();
  assets::Catalogue::Get().Clear();
  assets::Catalogue::Get().SetRoot({});
  audio::Audio::Close();
  prefs::SetDataRoot({});
}

}  // namespace engine
