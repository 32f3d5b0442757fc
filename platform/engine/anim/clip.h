#pragma once
// Animation clips: keyframe tracks on properties of the animated object or its children,
// timed events, a length and a loop flag. Values interpolate linearly between keys; sprite
// and active tracks step (the last key at or before the time wins).
//
// JSON form (inside an Animation or Animator component's "clips" list):
//   { "name": "Wait", "length": 0.5, "loop": false,
//     "tracks": [ { "path": "Icon", "property": "scale", "keys": [[0, [1,1,1]], [0.5, [1.2,1.2,1]]] },
//                 { "property": "alpha", "keys": [[0, 0], [0.25, 1]] },
//                 { "property": "sprite", "keys": [[0, "sheet.png#a"], [0.1, "sheet.png#b"]] } ],
//     "events": [ { "time": 0.25, "name": "Hit" } ] }
// Properties: position, scale, rotation (Euler degrees), alpha (CanvasGroup, else the
// graphics), color, sprite (Image), active.
#include <array>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/engine/render/sprite.h"

namespace engine {
class GameObject;
class PropertyReader;
}

namespace engine::anim {

enum class Property { Position, Scale, Rotation, Alpha, Color, Sprite, Active };

struct Keyframe {
  double time = 0;
  std::array<float, 4> value{};
  std::string sprite_ref;
  mutable render::Sprite sprite;  // resolved on first use
  mutable bool resolved = false;
};

struct Track {
  std::string path;  // "" = the animated object itself
  Property property = Property::Position;
  std::vector<Keyframe> keys;  // sorted by time
};

struct ClipEvent {
  double time = 0;
  std::string name;
};

struct Clip {
  std::string name;
  double length = 0;
  bool loop = false;
  std::vector<Track> tracks;
  std::vector<ClipEvent> events;  // sorted by time

  // Applies every track at time t to the object tree under `root`.
  void Sample(GameObject* root, double t) const;
};

// Parses one clip; problems are logged with `context` and the offending part skipped.
// False when the clip has no usable name.
bool ParseClip(const nlohmann::json& j, Clip& out, const std::string& context);

}  // namespace engine::anim
