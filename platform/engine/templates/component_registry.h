#pragma once
// Component classes by name, so templates can create them. Each class registers a factory, a
// property reader (template properties -> fields), optionally a copier (live fields -> a new
// instance, so a live object can be duplicated with its current state; without one a
// duplicate gets the properties the original was instantiated with), and `Bind` entries:
// fields that receive an object or component found by name or path in the instance.
//
//   ComponentRegistry::Get().Register<MyView>("MyView", [](MyView& v, const PropertyReader& p) {
//       p.Read("speed", v.speed_); })
//     .Bind("okButton", &MyView::ok_button_);   // Weak<Button> <- child named "okButton"
//
// A template may give a bind field's path explicitly: "properties": {"okButton": "Footer/Ok"}.
// A path with '/' is looked up from the instance root; a plain name first among the
// component's own descendants, then anywhere in the instance; "" or "." is the own object.
#include <functional>
#include <optional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/engine/templates/property_reader.h"

namespace engine {

namespace bind_detail {
template <class T> struct IsWeak : std::false_type {};
template <class T> struct IsWeak<Weak<T>> : std::true_type { using Type = T; };
template <class T> struct IsVector : std::false_type {};
template <class T> struct IsVector<std::vector<T>> : std::true_type { using Type = T; };

// Stores `target` into a field of type F (object or component handle, or raw pointer).
template <class F>
void Assign(F& field, GameObject* target) {
  if constexpr (IsWeak<F>::value) {
    using T = typename IsWeak<F>::Type;
    if constexpr (std::is_same_v<T, GameObject>) field = target;
    else field = target ? target->GetComponent<T>() : nullptr;
  } else if constexpr (std::is_pointer_v<F>) {
    using T = std::remove_const_t<std::remove_pointer_t<F>>;
    if constexpr (std::is_same_v<T, GameObject>) field = target;
    else if constexpr (std::is_same_v<T, Transform>) field = target ? &target->GetTransform() : nullptr;
    else field = target ? target->GetComponent<T>() : nullptr;
  } else {
    static_assert(sizeof(F) == 0, "Bind needs a Weak<T>, a pointer or a vector of them");
  }
}
// The object a bound field refers to, or nullptr.
template <class F>
GameObject* Target(const F& field) {
  if constexpr (IsWeak<F>::value) {
    using T = typename IsWeak<F>::Type;
    auto* p = field.Get();
    if constexpr (std::is_same_v<T, GameObject>) return p;
    else return p ? p->Owner() : nullptr;
  } else {
    using T = std::remove_const_t<std::remove_pointer_t<F>>;
    if (!field) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>) return field;
    else return field->Owner();
  }
}
}  // namespace bind_detail

struct BindEntry {
  std::string field;         // property name in templates
  std::optional<std::string> default_path;  // looked up when the template names no path
  bool is_list = false;
  std::function<void(Component&, const std::vector<GameObject*>&)> assign;
  // Copies the field from a live component into its duplicate, mapping targets inside the
  // duplicated subtree onto their copies.
  std::function<void(const Component&, Component&, const std::function<GameObject*(GameObject*)>&)> copy;
};

struct ComponentType {
  std::string name;
  std::function<std::unique_ptr<Component>()> factory;
  std::function<void(Component&, const PropertyReader&)> read;
  std::function<void(const Component&, Component&)> copy;
  std::vector<BindEntry> binds;
};

template <class T>
class ComponentTypeBuilder {
 public:
  explicit ComponentTypeBuilder(ComponentType& type) : type_(type) {}

  // The field is bound to the object named `default_path` (default: the field's own name)
  // unless the template names another path.
  template <class C, class F>
  ComponentTypeBuilder& Bind(std::string field, F C::*member, std::optional<std::string> default_path = std::nullopt) {
    return BindImpl(std::move(field), member, default_path ? default_path : std::optional<std::string>(field));
  }
  // Bound only when the template names a path.
  template <class C, class F>
  ComponentTypeBuilder& BindExplicit(std::string field, F C::*member) {
    return BindImpl(std::move(field), member, std::nullopt);
  }

  // A subclass of a registered class takes its registration first: the base's properties are
  // read before the subclass's own, its binds come first, and its copier serves unless the
  // subclass gives one.
  template <class Base>
  ComponentTypeBuilder& Inherit(const ComponentType* base) {
    static_assert(std::is_base_of_v<Base, T>);
    if (!base) return *this;
    type_.read = [baseRead = base->read, own = type_.read](Component& c, const PropertyReader& p) {
      if (baseRead) baseRead(c, p);
      if (own) own(c, p);
    };
    type_.binds.insert(type_.binds.begin(), base->binds.begin(), base->binds.end());
    if (!type_.copy) type_.copy = base->copy;
    return *this;
  }

  ComponentTypeBuilder& Copy(std::function<void(const T&, T&)> copy) {
    type_.copy = [copy = std::move(copy)](const Component& from, Component& to) {
      copy(static_cast<const T&>(from), static_cast<T&>(to));
    };
    return *this;
  }

 private:
  template <class C, class F>
  ComponentTypeBuilder& BindImpl(std::string field, F C::*member, std::optional<std::string> default_path) {
    static_assert(std::is_base_of_v<C, T>);
    BindEntry e;
    e.default_path = std::move(default_path);
    e.field = std::move(field);
    if constexpr (bind_detail::IsVector<F>::value) {
      using Elem = typename bind_detail::IsVector<F>::Type;
      e.is_list = true;
      e.assign = [member](Component& c, const std::vector<GameObject*>& targets) {
        auto& list = static_cast<T&>(c).*member;
        list.clear();
        for (GameObject* t : targets) {
          Elem v{};
          bind_detail::Assign(v, t);
          list.push_back(v);
        }
      };
      e.copy = [member](const Component& from, Component& to, const std::function<GameObject*(GameObject*)>& map) {
        auto& dst = static_cast<T&>(to).*member;
        dst.clear();
        for (const Elem& v : static_cast<const T&>(from).*member) {
          Elem out{};
          bind_detail::Assign(out, map(bind_detail::Target(v)));
          dst.push_back(out);
        }
      };
    } else {
      e.assign = [member](Component& c, const std::vector<GameObject*>& targets) {
        bind_detail::Assign(static_cast<T&>(c).*member, targets.empty() ? nullptr : targets[0]);
      };
      e.copy = [member](const Component& from, Component& to, const std::function<GameObject*(GameObject*)>& map) {
        bind_detail::Assign(static_cast<T&>(to).*member, map(bind_detail::Target(static_cast<const T&>(from).*member)));
      };
    }
    type_.binds.push_back(std::move(e));
    return *this;
  }

  ComponentType& type_;
};

class ComponentRegistry {
 public:
  // The process registry, with every engine widget registered on first use.
  static ComponentRegistry& Get();

  template <class T>
  ComponentTypeBuilder<T> Register(std::string name, std::function<void(T&, const PropertyReader&)> read = {}) {
    static_assert(std::is_base_of_v<Component, T>);
    ComponentType& type = Add(std::move(name), std::type_index(typeid(T)), [] {
                                auto c = std::unique_ptr<T>(new T());
                                Component::UsePhasesOf<T>(*c);
                                return std::unique_ptr<Component>(std::move(c));
                              },
                              read ? std::function<void(Component&, const PropertyReader&)>(
                                         [read](Component& c, const PropertyReader& p) { read(static_cast<T&>(c), p); })
                                   : nullptr);
    return ComponentTypeBuilder<T>(type);
  }
  // Untyped form: the factory decides the class.
  ComponentType& Register(std::string name, std::function<std::unique_ptr<Component>()> factory,
                          std::function<void(Component&, const PropertyReader&)> read);

  const ComponentType* Find(std::string_view name) const;
  // The registration of a live component's class (nullptr when it never registered).
  const ComponentType* FindFor(const Component& component) const;

 private:
  ComponentRegistry() = default;
  ComponentType& Add(std::string name, std::type_index type, std::function<std::unique_ptr<Component>()> factory,
                     std::function<void(Component&, const PropertyReader&)> read);
  std::unordered_map<std::string, std::unique_ptr<ComponentType>> by_name_;
  std::unordered_map<std::type_index, ComponentType*> by_type_;
};

// Registers the engine's own widgets (called once by ComponentRegistry::Get()).
void RegisterBuiltinComponents(ComponentRegistry& registry);

}  // namespace engine
