#pragma once
// One handle per load. Copies share the same load; Release() gives the load's reference back
// to the catalogue exactly once (further calls do nothing). A handle dropped without Release
// keeps its asset loaded until the catalogue is cleared.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace assets {

enum class Status { Pending, Succeeded, Failed };

template <class T>
class LoadHandle {
 public:
  LoadHandle() = default;

  bool Valid() const { return state_ != nullptr; }
  Status GetStatus() const { return state_ ? state_->status : Status::Failed; }
  bool IsDone() const { return state_ && state_->status != Status::Pending; }
  bool Succeeded() const { return GetStatus() == Status::Succeeded; }
  // The asset (an empty value until the load succeeded, and after Release).
  const T& Result() const {
    static const T empty{};
    return state_ && state_->status == Status::Succeeded && !state_->released ? state_->value : empty;
  }
  const std::string& Key() const {
    static const std::string none;
    return state_ ? state_->key : none;
  }
  bool Released() const { return state_ && state_->released; }

  // Runs when the load completes (at once when it already has). Not run for a handle that
  // was released before completing.
  void OnCompleted(std::function<void(const LoadHandle&)> fn) const {
    if (!state_ || !fn) return;
    if (state_->status != Status::Pending) {
      if (!state_->released) fn(*this);
      return;
    }
    state_->waiters.push_back(std::move(fn));
  }

  void Release() const {
    if (!state_ || state_->released) return;
    state_->released = true;
    state_->waiters.clear();
    if (state_->release) {
      auto release = std::move(state_->release);
      state_->release = nullptr;
      release();
    }
  }

  // Used by the catalogue.
  struct State {
    std::string key;
    Status status = Status::Pending;
    T value{};
    bool released = false;
    std::function<void()> release;  // gives the reference back (set once the load holds one)
    std::vector<std::function<void(const LoadHandle&)>> waiters;
  };
  explicit LoadHandle(std::shared_ptr<State> s) : state_(std::move(s)) {}
  void Complete(Status status, T value, std::function<void()> release) const {
    state_->status = status;
    state_->value = std::move(value);
    state_->release = std::move(release);
    if (state_->released) {  // released while pending: give the reference straight back
      if (state_->release) std::exchange(state_->release, nullptr)();
      return;
    }
    auto waiters = std::move(state_->waiters);
    state_->waiters.clear();
    for (auto& w : waiters) w(*this);
  }

 private:
  std::shared_ptr<State> state_;
};

}  // namespace assets
