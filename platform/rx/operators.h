/*
 * Builds new streams by wrapping a source: each operator copies the source into a subscribe
 * function, so the source is not touched until someone subscribes. Operators chain through
 * SubscribeRaw, leaving the end-of-stream guard to the outer Subscribe. Where, Select, Skip and
 * DistinctUntilChanged return the source's own handle; Take, First and Merge can end early, so
 * their callbacks and returned handle share a state whose done flag blocks further events.
 */
#pragma once
// Operators of Observable<T>. Each subscription of an operator has its own state (counts,
// the last value), so one stream can be subscribed many times.
#include <optional>

#include "platform/rx/observable.h"

namespace rx {

namespace detail {
// The upstream subscription of an operator that may end before it is handed the handle.
struct Upstream {
  Disposable handle;
  bool done = false;
  // A source may emit while it is being subscribed, so Finish can run while handle is still empty.
  // The handle that arrives afterwards is then disposed here instead of stored.
  void Set(Disposable d) {
    if (done)
      d.Dispose();
    else
      handle = std::move(d);
  }
  void Finish() {
    done = true;
    handle.Dispose();
  }
};

// Swaps in a new value callback and forwards both ends unchanged, for operators that keep the
// value type.
template <class T>
Observer<T> PassEnds(const Observer<T>& down, std::function<void(const T&)> next) {
  return Observer<T>{std::move(next), [down](std::exception_ptr e) { down.OnError(e); }, [down] { down.OnCompleted(); }};
}
}  // namespace detail

template <class T>
template <class Pred>
Observable<T> Observable<T>::Where(Pred pred) const {
  return Observable<T>([source = *this, pred](Observer<T> down) {
    return source.SubscribeRaw(detail::PassEnds<T>(down, [down, pred](const T& v) {
      if (pred(v)) down.OnNext(v);
    }));
  });
}

template <class T>
template <class F>
auto Observable<T>::Select(F f) const -> Observable<std::decay_t<std::invoke_result_t<const F&, const T&>>> {
  using U = std::decay_t<std::invoke_result_t<const F&, const T&>>;
  return Observable<U>([source = *this, f](Observer<U> down) {
    // Written out because PassEnds needs the same value type on both sides, and here T becomes U.
    return source.SubscribeRaw(Observer<T>{[down, f](const T& v) { down.OnNext(f(v)); },
                                           [down](std::exception_ptr e) { down.OnError(e); },
                                           [down] { down.OnCompleted(); }});
  });
}

template <class T>
Observable<T> Observable<T>::Skip(int count) const {
  return Observable<T>([source = *this, count](Observer<T> down) {
    // Made inside the subscribe function, so each subscriber skips its own first values. A count
    // of zero or less lets everything through.
    auto left = std::make_shared<int>(count);
    return source.SubscribeRaw(detail::PassEnds<T>(down, [down, left](const T& v) {
      if (*left > 0)
        --*left;
      else
        down.OnNext(v);
    }));
  });
}

template <class T>
Observable<T> Observable<T>::Take(int count) const {
  return Observable<T>([source = *this, count](Observer<T> down) {
    if (count <= 0) {
      down.OnCompleted();
      return Disposable([] {});
    }
    struct State : detail::Upstream {
      int left;
    };
    auto state = std::make_shared<State>();
    state->left = count;
    state->Set(source.SubscribeRaw(Observer<T>{
        [down, state](const T& v) {
          if (state->done) return;
          // Set before the last value goes out, so a value emitted from inside that OnNext is
          // dropped. With count 2, the first value leaves 1; the second leaves 0, is delivered,
          // and then the upstream is disposed and completion sent.
          if (--state->left == 0) state->done = true;
          down.OnNext(v);
          if (state->done) {
            state->Finish();
            down.OnCompleted();
          }
        },
        [down, state](std::exception_ptr e) {
          if (state->done) return;
          state->Finish();
          down.OnError(e);
        },
        [down, state] {
          if (state->done) return;
          state->Finish();
          down.OnCompleted();
        }}));
    return Disposable([state] { state->Finish(); });
  });
}

template <class T>
Observable<T> Observable<T>::First() const {
  return Observable<T>([source = *this](Observer<T> down) {
    auto state = std::make_shared<detail::Upstream>();
    state->Set(source.SubscribeRaw(Observer<T>{
        [down, state](const T& v) {
          if (state->done) return;
          // Ends the upstream before delivering, so a subscriber that makes the source emit again
          // cannot receive a second value.
          state->Finish();
          down.OnNext(v);
          down.OnCompleted();
        },
        [down, state](std::exception_ptr e) {
          if (state->done) return;
          state->Finish();
          down.OnError(e);
        },
        [down, state] {
          if (state->done) return;
          state->Finish();
          down.OnError(std::make_exception_ptr(EmptySequence()));
        }}));
    return Disposable([state] { state->Finish(); });
  });
}

template <class T>
Observable<T> Observable<T>::DistinctUntilChanged() const {
  return Observable<T>([source = *this](Observer<T> down) {
    // The optional tells "no value yet" from a default T, so the first value passes whatever it
    // is. The input 1, 1, 2, 1 gives 1, 2, 1.
    auto last = std::make_shared<std::optional<T>>();
    return source.SubscribeRaw(detail::PassEnds<T>(down, [down, last](const T& v) {
      if (*last && **last == v) return;
      *last = v;
      down.OnNext(v);
    }));
  });
}

// Values of all sources as they come; completes when every source has completed, fails on
// the first error (disposing the others).
template <class T>
Observable<T> Merge(std::vector<Observable<T>> sources) {
  return Observable<T>([sources = std::move(sources)](Observer<T> down) {
    struct State {
      std::vector<Disposable> subs;
      size_t running = 0;
      bool done = false;
      void Finish() {
        done = true;
        // Moved out first, so a dispose action that calls Finish again does not change the list
        // being walked.
        auto s = std::move(subs);
        subs.clear();
        for (auto& d : s) d.Dispose();
      }
    };
    auto state = std::make_shared<State>();
    // Set to the full number before any source is subscribed. If the first of three completes at
    // once, the count goes from 3 to 2 and the merged stream stays open.
    state->running = sources.size();
    if (sources.empty()) {
      down.OnCompleted();
      return Disposable([] {});
    }
    for (const auto& source : sources) {
      if (state->done) break;
      Disposable d = source.SubscribeRaw(Observer<T>{
          [down, state](const T& v) {
            if (!state->done) down.OnNext(v);
          },
          [down, state](std::exception_ptr e) {
            if (state->done) return;
            state->Finish();
            down.OnError(e);
          },
          [down, state] {
            if (state->done || --state->running > 0) return;
            state->Finish();
            down.OnCompleted();
          }});
      // The stream ended during this SubscribeRaw, before the handle was in subs, so Finish could
      // not reach it.
      if (state->done)
        d.Dispose();
      else
        state->subs.push_back(std::move(d));
    }
    return Disposable([state] { state->Finish(); });
  });
}

template <class T, class... More>
Observable<T> Merge(Observable<T> first, More... more) {
  return Merge(std::vector<Observable<T>>{std::move(first), Observable<T>(std::move(more))...});
}

template <class T>
Observable<T> Observable<T>::Merge(Observable<T> other) const {
  // The rx:: is needed: plain Merge would find this member instead of the free function.
  return rx::Merge(std::vector<Observable<T>>{*this, std::move(other)});
}

}  // namespace rx
