#pragma once
// A stream of values: Subscribe runs the stream's subscribe function with an observer.
//
// Streams are synchronous and single-threaded. After a stream completes or fails, the
// subscriber hears nothing more and its upstream subscription is disposed. An error with no
// error callback is logged. An exception thrown by a callback goes back to whoever emitted
// (the frame-loop sources catch and log it, ending that subscription).
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/rx/disposable.h"
#include "platform/rx/observer.h"

namespace rx {

// First() on a stream that completed without a value.
class EmptySequence : public std::runtime_error {
 public:
  EmptySequence() : std::runtime_error("sequence contains no elements") {}
};

template <class T>
class Observable {
 public:
  using ValueType = T;
  using SubscribeFn = std::function<Disposable(Observer<T>)>;

  Observable() = default;  // never emits
  explicit Observable(SubscribeFn on_subscribe) : on_subscribe_(std::move(on_subscribe)) {}

  Disposable Subscribe(Observer<T> observer) const;
  Disposable Subscribe(std::function<void(const T&)> next) const {
    return Subscribe(Observer<T>{std::move(next), {}, {}});
  }
  Disposable Subscribe(std::function<void(const T&)> next, std::function<void()> completed) const {
    return Subscribe(Observer<T>{std::move(next), {}, std::move(completed)});
  }
  Disposable Subscribe(std::function<void(const T&)> next, std::function<void(std::exception_ptr)> error) const {
    return Subscribe(Observer<T>{std::move(next), std::move(error), {}});
  }
  Disposable Subscribe(std::function<void(const T&)> next, std::function<void(std::exception_ptr)> error,
                       std::function<void()> completed) const {
    return Subscribe(Observer<T>{std::move(next), std::move(error), std::move(completed)});
  }

  // Operators (operators.h).
  template <class Pred>
  Observable<T> Where(Pred pred) const;
  template <class F>
  auto Select(F f) const -> Observable<std::decay_t<std::invoke_result_t<const F&, const T&>>>;
  Observable<T> Skip(int count) const;
  Observable<T> Take(int count) const;
  Observable<T> First() const;  // the first value, then completion; EmptySequence when none
  template <class Pred>
  Observable<T> First(Pred pred) const { return Where(std::move(pred)).First(); }
  Observable<T> DistinctUntilChanged() const;
  Observable<T> Merge(Observable<T> other) const;

  // Subscribes without the end-of-stream guard; operators use it to chain.
  Disposable SubscribeRaw(Observer<T> observer) const {
    return on_subscribe_ ? on_subscribe_(std::move(observer)) : Disposable([] {});
  }

 private:
  SubscribeFn on_subscribe_;
};

template <class T>
Disposable Observable<T>::Subscribe(Observer<T> observer) const {
  struct Guard {
    bool stopped = false;
    Disposable upstream;
  };
  auto guard = std::make_shared<Guard>();
  auto target = std::make_shared<Observer<T>>(std::move(observer));
  Observer<T> safe{
      [guard, target](const T& v) {
        if (!guard->stopped) target->OnNext(v);
      },
      [guard, target](std::exception_ptr e) {
        if (guard->stopped) return;
        auto g = guard;  // the callback's own closure may go away while it runs
        auto t = target;
        g->stopped = true;
        t->OnError(e);
        g->upstream.Dispose();
      },
      [guard, target] {
        if (guard->stopped) return;
        auto g = guard;
        auto t = target;
        g->stopped = true;
        t->OnCompleted();
        g->upstream.Dispose();
      }};
  Disposable up = SubscribeRaw(std::move(safe));
  if (guard->stopped)
    up.Dispose();  // ended while subscribing
  else
    guard->upstream = std::move(up);
  return Disposable([guard] {
    guard->stopped = true;
    guard->upstream.Dispose();
  });
}

}  // namespace rx

#include "platform/rx/operators.h"
