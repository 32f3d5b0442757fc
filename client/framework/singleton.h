#pragma once
// The single-instance holders: a plain object made on first read, a component found or made
// on first read that survives scene loads, and a component that registers itself.
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"

// The short class name of T ("GResourceManager"), used to name objects after their type.
std::string SimpleTypeName(const std::type_info& type);
template <class T>
std::string SimpleTypeName() {
  return SimpleTypeName(typeid(T));
}

template <class T>
class Singleton {
 public:
  static T& Instance() {
    if (!instance) instance.reset(new T());
    return *instance;
  }
  static bool HasInstance() { return instance != nullptr; }
  // Tests: drops the instance so the next read makes a fresh one.
  static void ResetInstance() { instance.reset(); }

 protected:
  static inline std::unique_ptr<T> instance;
};

// A component found among the loaded objects or made on a new object named after T. The
// creation callback marks the object to survive scene loads; disabling forgets the instance.
template <class T>
class AutoSingletonMB : public engine::Component {
 public:
  static T& Instance() {
    if (T* t = m_Instance.Get(); t && !t->IsDestroying()) return *t;
    T* found = engine::GameObject::FindObjectOfType<T>(true);
    if (!found) {
      engine::GameObject* o = engine::GameObject::Create(SimpleTypeName<T>());
      found = o->AddComponent<T>();
    }
    m_Instance = found;
    return *found;
  }
  static bool HasInstance() { return m_Instance.Alive(); }

 protected:
  virtual void initial() {}
  void Awake() override {
    if (!Owner()->Parent()) Owner()->SetSurvivesSceneLoad(true);
    initial();
  }
  void OnDisable() override { m_Instance.Reset(); }
  void OnDestroy() override {
    if (m_Instance.Get() == static_cast<const engine::Component*>(this)) m_Instance.Reset();
  }

  static inline engine::Weak<T> m_Instance;
};

class DuplicateInstanceError : public std::logic_error {
 public:
  DuplicateInstanceError() : std::logic_error("An instance was created duplicate!") {}
};

// A component that stores itself as the instance when created. Writing the instance while one
// is stored is an error; the creation callback itself overwrites without the test.
template <class T>
class SingletonMB : public engine::Component {
 public:
  static T* Instance() { return m_Instance.Get(); }
  static void SetInstance(T* value) {
    if (m_Instance.Get()) throw DuplicateInstanceError();
    m_Instance = value;
  }

 protected:
  virtual void initial() {}
  void Awake() override {
    m_Instance = Owner()->template GetComponent<T>();
    initial();
  }

  static inline engine::Weak<T> m_Instance;
};
