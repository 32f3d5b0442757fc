#pragma once
// Follows a target's horizontal position and depth, and its scale.
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

class ConstraintTransform : public engine::Component {
 public:
  enum class ScaleMode { LocalScale = 0, HierarchyScale = 1 };
  const char* TypeName() const override { return "ConstraintTransform"; }
  float m_version = 1.102f;
  engine::Weak<engine::GameObject> m_target;
  ScaleMode scaleMode = ScaleMode::LocalScale;

 protected:
  void Update() override;
};
