#pragma once
// A hot stream the owner pushes values into.
//
// A Subject is a handle: copies share one subscriber list. Mutation during dispatch follows
// ObserverList (subscribers added during OnNext hear the next value; removed ones hear
// nothing more). A value emitted by a subscriber during OnNext is delivered at once, nested.
// After OnCompleted or OnError the subject is stopped: later values are ignored and a new
// subscriber hears the end at once.
#include <memory>

#include "platform/rx/observable.h"
#include "platform/rx/observer_list.h"

namespace rx {

template <class T>
class Subject {
 public:
  Subject() : core_(std::make_shared<Core>()) {}

  void OnNext(const T& value) const {
    if (core_->stopped) return;
    core_->list->Dispatch([&value](const Observer<T>& o) { o.OnNext(value); }, [] { return true; });
  }
  void OnError(std::exception_ptr e) const {
    if (core_->stopped) return;
    core_->stopped = true;
    core_->error = e;
    core_->list->Terminate([e](const Observer<T>& o) { o.OnError(e); });
  }
  void OnCompleted() const {
    if (core_->stopped) return;
    core_->stopped = true;
    core_->list->Terminate([](const Observer<T>& o) { o.OnCompleted(); });
  }

  bool HasObservers() const { return core_->list->Count() > 0; }
  size_t ObserverCount() const { return core_->list->Count(); }

  Observable<T> AsObservable() const {
    return Observable<T>([core = core_](Observer<T> observer) -> Disposable {
      if (core->stopped) {
        if (core->error)
          observer.OnError(core->error);
        else
          observer.OnCompleted();
        return Disposable([] {});
      }
      uint64_t id = core->list->Add(std::move(observer));
      return Disposable([weak = std::weak_ptr<detail::ObserverList<T>>(core->list), id] {
        if (auto list = weak.lock()) list->Remove(id);
      });
    });
  }
  operator Observable<T>() const { return AsObservable(); }  // NOLINT: a subject is a stream

  template <class... Args>
  Disposable Subscribe(Args&&... args) const {
    return AsObservable().Subscribe(std::forward<Args>(args)...);
  }

 private:
  struct Core {
    std::shared_ptr<detail::ObserverList<T>> list = std::make_shared<detail::ObserverList<T>>();
    bool stopped = false;
    std::exception_ptr error;
  };
  std::shared_ptr<Core> core_;
};

}  // namespace rx
