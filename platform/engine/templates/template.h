#pragma once
// Object templates (screen templates and prefabs): JSON node trees parsed once, cached, and
// instantiated as deep copies.
//
// Format of one node (every member optional except where noted):
//   { "name": "Popup", "active": true, "tag": "",
//     "rect": { "anchorMin": [0,0], "anchorMax": [1,1], "pivot": [0.5,0.5],
//               "anchoredPosition": [0,0], "sizeDelta": [0,0] },
//     "position": [x, y, z], "rotation": [ex, ey, ez], "scale": [1, 1, 1],
//     "components": [ { "type": "Button", "properties": { ... } } ],
//     "children": [ <node>, ... ] }
// A file holds one node (the root). "rect" makes the node a rect transform; children of a
// rect node are rect nodes too. For rect nodes "position" gives only z.
//
// Validation happens on load: malformed JSON or a root that is not an object gives nullptr;
// an unknown component type or a member of the wrong type is logged and skipped.
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"

namespace engine {

class GameObject;
struct ComponentType;

struct TemplateComponent {
  std::string type;
  const ComponentType* cls = nullptr;
  nlohmann::json properties = nlohmann::json::object();
  mutable bool reported = false;  // property type errors are logged on the first instantiation only
};

struct TemplateNode {
  std::string name = "GameObject";
  std::string tag;
  bool active = true;
  bool rect = false;
  Vec2 anchor_min{0.5f, 0.5f}, anchor_max{0.5f, 0.5f}, pivot{0.5f, 0.5f}, anchored{}, size_delta{100, 100};
  Vec3 position{}, rotation{}, scale{1, 1, 1};
  std::vector<TemplateComponent> components;
  std::vector<TemplateNode> children;
};

struct Template {
  std::string source;  // the path it came from, for log lines
  TemplateNode root;
};

using TemplatePtr = std::shared_ptr<const Template>;

// Deepest node nesting and node count accepted (templates are authored content; anything
// beyond this is a broken or hostile file).
inline constexpr int kMaxTemplateDepth = 64;
inline constexpr size_t kMaxTemplateNodes = 20000;

TemplatePtr ParseTemplate(std::string_view json_text, std::string source);
TemplatePtr ParseTemplateJson(const nlohmann::json& json, std::string source);

// Builds a fresh object tree from the template under `parent` (nullptr: a root). Properties
// and binds are applied before the components' Awake, which runs as the root activates.
GameObject* InstantiateTemplate(const Template& tmpl, GameObject* parent = nullptr);

// Duplicates a live object and its subtree under `parent` (nullptr: a root), synchronously:
// same names (no suffix), transforms, active flags and components with their current
// state (through each class's copier, else the properties it was instantiated with).
// Bound fields that point inside the subtree point at the copies.
GameObject* Instantiate(GameObject* live, GameObject* parent = nullptr);

}  // namespace engine
