#pragma once
// Managed objects: an interface with Initialize / UnInitialize and two implementations.
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

class IManageObject {
 public:
  virtual ~IManageObject() = default;
  virtual void Initialize() = 0;
  virtual void UnInitialize() = 0;
};

class ManageObjectBehaviour : public engine::Component, public IManageObject {
 public:
  void Initialize() override {}
  // Destroys the component's own object.
  void UnInitialize() override { engine::GameObject::Destroy(Owner()); }
};

class SimpleManageObject : public IManageObject {
 public:
  void Initialize() override {}
  void UnInitialize() override {}
};
