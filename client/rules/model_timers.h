#pragma once
// The timers a rules model starts (one-shot waits, intervals, per-frame steps and per-frame
// watches of a value), all rx frame streams on game time. Every timer runs under the
// ModelTimers' own lifetime: cancelling it, CancelAll() or destroying the owner ends them at
// once, so nothing runs on a model that is gone. A model is not an engine object: its timers
// never pause.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/lifetime.h"
#include "platform/rx/disposable.h"
#include "platform/rx/watch.h"

class ModelTimers {
 public:
  using Id = uint64_t;  // 0 is never a timer

  ModelTimers() = default;
  ~ModelTimers();
  ModelTimers(const ModelTimers&) = delete;
  ModelTimers& operator=(const ModelTimers&) = delete;

  // Runs fn once, `seconds` of game time from now (at the first scheduler pass at or after it).
  Id After(double seconds, std::function<void()> fn);
  // Runs fn every `seconds` of game time (at most once per frame).
  Id Interval(double seconds, std::function<void()> fn);
  // Runs fn once per frame, from the next scheduler pass on, until it returns false.
  Id EveryFrame(std::function<bool()> fn);
  // Counts `remaining` down each frame by the ticks `now` advanced since `last_tick` (both
  // owned by the caller, who may add to `remaining` while it runs); when it runs out,
  // `remaining` becomes 0 and on_end runs once.
  Id CountDownTicks(int64_t& remaining, int64_t& last_tick, std::function<int64_t()> now,
                    std::function<void()> on_end);
  // Checks the getter once per frame (the first check at the next pass) and calls onChange
  // with its value when it differs from the last value delivered; the first check delivers
  // the current value only when deliverFirst. Changes within one frame arrive as the last.
  template <class T>
  Id Watch(std::function<T()> getter, std::function<void(const T&)> onChange, bool deliverFirst = false) {
    const Id id = next_++;
    Keep(id, EachFrame([getter = std::move(getter), onChange = std::move(onChange), deliverFirst,
                        last = std::optional<T>()]() mutable {
      T value = getter();
      if (last && *last == value) return true;
      const bool first = !last;
      last = std::move(value);
      if (!first || deliverFirst) onChange(*last);
      return true;
    }));
    return id;
  }

  // Ends the timer (a finished or unknown id is ignored) and clears the caller's id.
  void Cancel(Id& id);
  bool IsRunning(Id id) const;
  void CancelAll();
  size_t Count() const { return ids_.size(); }

 private:
  void Keep(Id id, rx::Disposable d);
  // A step run in each scheduler pass from the next frame on, under life_, until it returns false.
  rx::Disposable EachFrame(std::function<bool()> step);
  void Forget(Id id);
  void ForgetFinished(Id id);  // a step that ended by itself: nothing left to dispose

  std::vector<std::pair<Id, rx::Disposable>> ids_;
  Id next_ = 1;
  // Last member: ended first on destruction. Running callbacks hold an engine::Lifetime of it to
  // tell that their owner died while they ran.
  engine::LifetimeScope life_;
};
