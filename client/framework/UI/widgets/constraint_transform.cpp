/*
 * Copies the target's world x and z and its scale on each Update, and does nothing while there is
 * no target.
 */
#include "client/framework/UI/widgets/constraint_transform.h"

void ConstraintTransform::Update() {
  auto* target = m_target.Get();
  if (!target) return;
  engine::Transform& own = GetTransform();
  const engine::Vec3 t = target->GetTransform().WorldPosition();
  own.SetWorldPosition({t.x, own.WorldPosition().y, t.z});
  // Either source is written as the own local scale, so scaling by the own parents still comes on
  // top.
  own.SetLocalScale(scaleMode == ScaleMode::LocalScale ? target->GetTransform().LocalScale()
                                                       : target->GetTransform().LossyScale());
}
