#pragma once
// Completions tied to the object that asked: an answer arriving after its owner was destroyed
// (a page of a scene that was left) is dropped instead of run.
#include <functional>
#include <utility>

#include "client/data/debugb.h"
#include "platform/engine/lifetime.h"

namespace backend_detail {

template <class... A>
std::function<void(A...)> Bind(engine::Lifetime owner, std::function<void(A...)> fn) {
  if (!fn) return [](A...) {};
  return [owner, fn = std::move(fn)](A... args) {
    if (owner.Ended()) {
      Debugb::Debug("[net] backend completion dropped: its owner is gone");
      return;
    }
    fn(std::forward<A>(args)...);
  };
}

// A decimal status code as a number; 0 for anything else.
int StatusNumber(const std::string& status);

}  // namespace backend_detail
