#pragma once
// Small helpers the widgets share: pointer positions into a rect's local space, canvas-group
// interactability, and frame-rate independent smoothing.
#include "platform/engine/math.h"

namespace engine {
class GameObject;
class Transform;
}

namespace engine::widgets {

// A pointer position (reference units, y up) in the local space of `t` (relative to its
// pivot). False when the object's canvas does not show at that point.
bool ScreenToLocal(const Transform& t, Vec2 screen, Vec2& local);

// False when an enabled CanvasGroup on the object or an ancestor is not interactable.
bool GroupsAllowInteraction(const GameObject* object);

// Critically damped approach of `current` to `target` (the usual smooth-damp spring).
float SmoothDamp(float current, float target, float& velocity, float smooth_time, float dt);

}  // namespace engine::widgets
