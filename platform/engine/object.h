#pragma once
// Base of everything the engine hands out by handle (game objects and components).
// A handle is a slot index plus a generation: a stale handle reads empty instead of
// pointing at freed memory, so continuations that outlive their object are dropped.
#include <cstdint>
#include <string>

namespace engine {

struct Handle {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 is never issued: a default handle is empty
  bool operator==(const Handle&) const = default;
  explicit operator bool() const { return generation != 0; }
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  Handle GetHandle() const { return handle_; }
  // True once Destroy() was called; the object is freed at the end of the frame.
  bool IsDestroying() const { return destroying_; }

  // Resolves a handle to a live object (or nullptr).
  static Object* Resolve(Handle handle);
  static size_t LiveCount();

 protected:
  bool destroying_ = false;

 private:
  Handle handle_;
};

// Weak, generation-checked reference. Get() is nullptr once the object is gone.
template <class T>
class Weak {
 public:
  Weak() = default;
  Weak(const T* object) : handle_(object ? object->GetHandle() : Handle{}) {}  // NOLINT: implicit by design

  T* Get() const { return static_cast<T*>(Object::Resolve(handle_)); }
  T* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  // Alive and not marked for destruction.
  bool Alive() const {
    T* p = Get();
    return p && !p->IsDestroying();
  }
  Handle GetHandle() const { return handle_; }
  void Reset() { handle_ = {}; }
  bool operator==(const Weak& other) const { return handle_ == other.handle_; }

 private:
  Handle handle_;
};

}  // namespace engine
