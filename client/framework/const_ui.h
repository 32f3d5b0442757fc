#pragma once
// The screen and object helpers of Const (see client/data/const.h), with the framework that
// defines them: they work on engine objects and the string table.
#include <string>
#include <string_view>
#include <vector>

#include "client/data/enums.h"

namespace engine::anim {
class Animator;
}
namespace engine {
class Component;
class GameObject;
struct Rect;
struct Vec2;
struct Vec3;
}  // namespace engine

namespace Const {

// "COMMON".."LEGENDARY" of the string table for the four grades; empty for any other.
std::string GetGrade(GradeType grade);
// The data-folder path of "VersionInfo.txt".
std::string VERSION_PATH();
// Shows or hides the object; a missing one is ignored.
void SafeActive(engine::Component* component, bool active);
void SafeActive(engine::GameObject* object, bool active);
void SafeActive(const std::vector<engine::GameObject*>* objects, bool active);
float SafeFloat(float x);  // NaN reads 0
// Copies world position, local scale, width, height and pivot of `other`.
void MatchOther(engine::GameObject* rect, const engine::GameObject* other);
// Sets the pivot without moving the rectangle on screen.
void SetPivot(engine::GameObject* rect, const engine::Vec2& pivot);
engine::Vec3 GetCenterPosition(const engine::GameObject* rect);
float DistanceToPoint(const engine::Vec2& a, const engine::Vec2& b);
float AngleToPoint(const engine::Vec2& a, const engine::Vec2& b);  // degrees
// A rectangle at the first world corner of `rect`, its size the rect's size times `scale`.
engine::Rect GetWorldRect(const engine::GameObject* rect, const engine::Vec2& scale);
bool HasParameter(std::string_view name, const engine::anim::Animator* animator);

}  // namespace Const
