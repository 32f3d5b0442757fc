#pragma once
// Lets pointer hits through while its object is inactive in the hierarchy.
#include "platform/engine/component.h"
#include "platform/engine/input/pointer_handlers.h"
#include "platform/engine/math.h"

class IgnoreUiRaycastWhenInactive : public engine::Component, public engine::input::RaycastFilter {
 public:
  const char* TypeName() const override { return "IgnoreUiRaycastWhenInactive"; }
  bool IsRaycastLocationValid(engine::Vec2 position) const override;
};
