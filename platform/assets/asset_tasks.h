#pragma once
// Awaitable forms of the catalogue's loads for coroutine code: the task gives the handle once
// the load completed (check Succeeded()/Result(); the caller still owns the Release).
#include "platform/assets/catalogue.h"
#include "platform/engine/game_object.h"
#include "platform/task/completion_source.h"

namespace assets {

template <class T>
task::Task<LoadHandle<T>> WhenLoaded(LoadHandle<T> handle) {
  task::CompletionSource<LoadHandle<T>> source;
  handle.OnCompleted([source](const LoadHandle<T>& h) mutable { source.TrySetResult(h); });
  co_return co_await source.Task();
}

// The instance (or nullptr) once InstantiateAsync completed. The caller resumes in a later pass
// of the scheduler: an instance destroyed meanwhile (a scene change frees parentless objects)
// comes back as nullptr.
inline task::Task<engine::GameObject*> InstantiateTask(std::string_view key, engine::GameObject* parent) {
  task::CompletionSource<engine::Weak<engine::GameObject>> source;
  Catalogue::Get().InstantiateAsync(key, parent, [source](engine::GameObject* g) mutable {
    source.TrySetResult(engine::Weak<engine::GameObject>(g));
  });
  const engine::Weak<engine::GameObject> instance = co_await source.Task();
  co_return instance.Get();
}

}  // namespace assets
