/*
 * Keeps a model's timers as subscriptions listed by id, all bound to one lifetime. An entry leaves
 * the list when its timer finishes or is cancelled, so IsRunning only has to search the list.
 * Callbacks may destroy the owner, which is why one-shot entries go before their callback and
 * per-frame ones go after a lifetime check.
 */
#include "client/rules/model_timers.h"

#include <algorithm>

#include "platform/rx/frame_source.h"
#include "platform/rx/timers.h"

ModelTimers::~ModelTimers() { life_.End(); }

void ModelTimers::Keep(Id id, rx::Disposable d) {
  if (d.IsDisposed()) return;  // already ran to its end
  ids_.emplace_back(id, std::move(d));
}

void ModelTimers::ForgetFinished(Id id) {
  std::erase_if(ids_, [id](const auto& p) { return p.first == id; });
}

void ModelTimers::Forget(Id id) {
  for (auto it = ids_.begin(); it != ids_.end(); ++it) {
    if (it->first == id) {
      // Taken out of the list before disposal, so the list is already consistent if disposing
      // leads back here.
      rx::Disposable d = std::move(it->second);
      ids_.erase(it);
      d.Dispose();
      return;
    }
  }
}

ModelTimers::Id ModelTimers::After(double seconds, std::function<void()> fn) {
  const Id id = next_++;
  Keep(id, rx::Timer(seconds, life_).Subscribe([this, id, fn = std::move(fn)](const int64_t&) {
    // Removed first, so fn sees this timer as finished and nothing touches the model after fn
    // returns.
    Forget(id);
    fn();
  }));
  return id;
}

ModelTimers::Id ModelTimers::Interval(double seconds, std::function<void()> fn) {
  const Id id = next_++;
  Keep(id, rx::Interval(seconds, life_).Subscribe([fn = std::move(fn)](const int64_t&) { fn(); }));
  return id;
}

rx::Disposable ModelTimers::EachFrame(std::function<bool()> step) {
  // Straight on the scheduler: a model's per-frame work is the bulk of a match's frame.
  return rx::detail::AddFrameWork(life_, std::move(step));
}

ModelTimers::Id ModelTimers::EveryFrame(std::function<bool()> fn) {
  const Id id = next_++;
  Keep(id, EachFrame([this, id, life = life_.Get(), fn = std::move(fn)] {
    if (fn()) return true;
    if (!life.Ended()) ForgetFinished(id);  // fn may have destroyed this model
    return false;
  }));
  return id;
}

ModelTimers::Id ModelTimers::CountDownTicks(int64_t& remaining, int64_t& last_tick, std::function<int64_t()> now,
                                            std::function<void()> on_end) {
  return EveryFrame([&remaining, &last_tick, now = std::move(now), on_end = std::move(on_end)] {
    const int64_t tick = now();
    // With 100 remaining, a last tick of 40 and a current tick of 70, 70 are left.
    const int64_t left = remaining - (tick - last_tick);
    last_tick = tick;
    if (left > 0) {
      remaining = left;
      return true;
    }
    // Cleared before on_end, which therefore reads 0.
    remaining = 0;
    on_end();
    return false;
  });
}

void ModelTimers::Cancel(Id& id) {
  if (id != 0) Forget(id);
  id = 0;
}

bool ModelTimers::IsRunning(Id id) const {
  return id != 0 && std::any_of(ids_.begin(), ids_.end(), [id](const auto& p) { return p.first == id; });
}

void ModelTimers::CancelAll() {
  auto ids = std::move(ids_);
  ids_.clear();
  life_.Restart();
}
