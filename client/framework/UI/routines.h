#pragma once
// The step-wise routines of one component: each runs under the component's current
// cancellation token; StopAll ends every running one at its next wait (quietly) and later
// starts get a fresh token. Components call StopAll when disabled and destroyed, so routines
// never outlive or run ahead of their object.
#include <utility>

#include "platform/task/cancellation.h"
#include "platform/task/task.h"

class Routines {
 public:
  task::CancellationToken Token() const { return source_.Token(); }
  // `make(token, args...)` returns the routine's task, which runs on by itself. Pass what
  // the routine needs as arguments (a coroutine lambda's captures die with the lambda).
  template <class F, class... Args>
  void Start(F&& make, Args&&... args) {
    std::forward<F>(make)(source_.Token(), std::forward<Args>(args)...).Forget();
  }
  void StopAll() {
    source_.Cancel();
    source_ = task::CancellationTokenSource();
  }

 private:
  task::CancellationTokenSource source_;
};
