#pragma once
// A weak reference to an interface, for a holder that may outlive what implements it: either
// an engine object that implements the interface beside Object (a component that is also a
// link of another class), checked by its handle like Weak<T>, or an object kept by shared
// owners, checked by its count. Get() is nullptr once the implementer is gone, so the holder
// calls nothing instead of freed memory.
#include <cstddef>
#include <memory>
#include <type_traits>

#include "platform/engine/object.h"

namespace engine {

template <class I>
class WeakLink {
 public:
  WeakLink() = default;
  WeakLink(std::nullptr_t) {}  // NOLINT: implicit by design
  template <class T>
    requires std::is_base_of_v<Object, T> && std::is_convertible_v<T*, I*>
  WeakLink(T* object)  // NOLINT: implicit by design
      : object_(object), link_(object) {}
  template <class T>
    requires std::is_convertible_v<T*, I*>
  WeakLink(const std::shared_ptr<T>& shared)  // NOLINT: implicit by design
      : shared_(shared), byCount_(shared != nullptr), link_(shared.get()) {}

  I* Get() const {
    if (!link_) return nullptr;
    const bool alive = byCount_ ? !shared_.expired() : object_.Get() != nullptr;
    return alive ? link_ : nullptr;
  }
  I* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  void Reset() { *this = WeakLink(); }

 private:
  Weak<Object> object_;
  std::weak_ptr<const void> shared_;
  bool byCount_ = false;
  I* link_ = nullptr;
};

}  // namespace engine
