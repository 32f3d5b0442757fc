#pragma once
// A list that reports its changes: add and remove events carry the index and the value;
// the count stream gets the new count after every change of count; Clear() sends a reset.
//
// Events are sent after the list has changed, so a subscriber reads the new contents. A
// subscriber may change the collection again; that change's events are sent at once (nested).
#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/rx/subject.h"
#include "platform/rx/unit.h"

namespace rx {

template <class T>
struct CollectionAddEvent {
  int Index;
  T Value;
};

template <class T>
struct CollectionRemoveEvent {
  int Index;
  T Value;
};

template <class T>
class ReactiveCollection {
 public:
  ReactiveCollection() = default;
  explicit ReactiveCollection(std::vector<T> items) : items_(std::move(items)) {}
  ReactiveCollection(const ReactiveCollection&) = delete;
  ReactiveCollection& operator=(const ReactiveCollection&) = delete;

  int Count() const { return static_cast<int>(items_.size()); }
  const T& operator[](int index) const { return items_.at(static_cast<size_t>(index)); }
  const std::vector<T>& Items() const { return items_; }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }
  bool Contains(const T& value) const { return std::find(items_.begin(), items_.end(), value) != items_.end(); }
  int IndexOf(const T& value) const {
    auto it = std::find(items_.begin(), items_.end(), value);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
  }

  void Add(T value) { Insert(Count(), std::move(value)); }
  // An index outside 0..Count() is refused (nothing changes, false).
  bool Insert(int index, T value) {
    if (index < 0 || index > Count()) return false;
    items_.insert(items_.begin() + index, value);
    add_.OnNext(CollectionAddEvent<T>{index, std::move(value)});
    count_.OnNext(Count());
    return true;
  }
  // Removes the first equal element; false when there is none.
  bool Remove(const T& value) {
    int index = IndexOf(value);
    return index >= 0 && RemoveAt(index);
  }
  bool RemoveAt(int index) {
    if (index < 0 || index >= Count()) return false;
    T value = std::move(items_[static_cast<size_t>(index)]);
    items_.erase(items_.begin() + index);
    remove_.OnNext(CollectionRemoveEvent<T>{index, std::move(value)});
    count_.OnNext(Count());
    return true;
  }
  // Empties the list: a reset, then the count (only when it was not empty already).
  void Clear() {
    const bool had_items = !items_.empty();
    items_.clear();
    reset_.OnNext(Unit{});
    if (had_items) count_.OnNext(0);
  }

  Observable<CollectionAddEvent<T>> ObserveAdd() const { return add_.AsObservable(); }
  Observable<CollectionRemoveEvent<T>> ObserveRemove() const { return remove_.AsObservable(); }
  Observable<int> ObserveCountChanged() const { return count_.AsObservable(); }
  Observable<Unit> ObserveReset() const { return reset_.AsObservable(); }

 private:
  std::vector<T> items_;
  Subject<CollectionAddEvent<T>> add_;
  Subject<CollectionRemoveEvent<T>> remove_;
  Subject<int> count_;
  Subject<Unit> reset_;
};

}  // namespace rx
