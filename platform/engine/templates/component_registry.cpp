/*
 * Stores component registrations under two keys: the template name, whose map owns the record, and
 * the C++ class, whose map points at the same record. Both forms of Register end in Add, and both
 * lookups return null for what they do not know.
 */
#include "platform/engine/templates/component_registry.h"

#include "platform/log/log.h"

namespace engine {

ComponentRegistry& ComponentRegistry::Get() {
  static ComponentRegistry* registry = [] {
    auto* r = new ComponentRegistry();  // lives for the process: factories are needed until exit
    RegisterBuiltinComponents(*r);
    return r;
  }();
  return *registry;
}

ComponentType& ComponentRegistry::Add(std::string name, std::type_index type,
                                      std::function<std::unique_ptr<Component>()> factory,
                                      std::function<void(Component&, const PropertyReader&)> read) {
  auto entry = std::make_unique<ComponentType>();
  entry->name = name;
  entry->factory = std::move(factory);
  entry->read = std::move(read);
  ComponentType* raw = entry.get();
  if (by_name_.count(name)) slog::Warn("[templates] component class '" + name + "' registered again; the new one wins");
  by_name_[name] = std::move(entry);
  // A class registered under two names is found here by the later one, while both names still
  // work.
  by_type_[type] = raw;
  return *raw;
}

ComponentType& ComponentRegistry::Register(std::string name, std::function<std::unique_ptr<Component>()> factory,
                                           std::function<void(Component&, const PropertyReader&)> read) {
  // The class is known only from what the factory makes; one sample tells it.
  std::unique_ptr<Component> sample = factory ? factory() : nullptr;
  const Component* made = sample.get();
  // Dereferencing gives the class the factory really made. With no sample the key is void, which
  // no component's type can match.
  std::type_index type = made ? std::type_index(typeid(*made)) : std::type_index(typeid(void));
  return Add(std::move(name), type, std::move(factory), std::move(read));
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
  auto it = by_name_.find(std::string(name));
  return it == by_name_.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::FindFor(const Component& component) const {
  // Matches the exact dynamic class, so an unregistered subclass is not found through its base.
  auto it = by_type_.find(std::type_index(typeid(component)));
  return it == by_type_.end() ? nullptr : it->second;
}

}  // namespace engine
