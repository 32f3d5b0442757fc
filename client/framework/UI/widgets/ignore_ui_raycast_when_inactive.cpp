/*
 * Accepts a hit only while the owner is active in the hierarchy, whatever the position.
 */
#include "client/framework/UI/widgets/ignore_ui_raycast_when_inactive.h"

#include "platform/engine/game_object.h"

bool IgnoreUiRaycastWhenInactive::IsRaycastLocationValid(engine::Vec2 position) const {
  (void)position;
  return Owner() && Owner()->ActiveInHierarchy();
}
