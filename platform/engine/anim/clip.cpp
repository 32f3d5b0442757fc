/*
 * Turns JSON descriptions into keyframe tracks and applies them to an object tree at a given time.
 * ParseClip checks, clamps and sorts, and Sample relies on that: it needs at least one key in each
 * track, in time order. Sprite names are stored as text while parsing and looked up when their key
 * is first shown.
 */
#include "platform/engine/anim/clip.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/engine/templates/property_reader.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/image.h"
#include "platform/log/log.h"

namespace engine::anim {

namespace {

// The order must match the Property enum, because ParseClip casts the index found here straight to
// it: "rotation" is at index 2, which is Property::Rotation.
const char* kPropertyNames[] = {"position", "scale", "rotation", "alpha", "color", "sprite", "active"};

// Reads one key's value in the forms its property allows. On false the key may be half filled, so
// the caller must discard it.
bool ParseValue(const nlohmann::json& v, Property p, Keyframe& k) {
  if (p == Property::Sprite) {
    if (!v.is_string()) return false;
    k.sprite_ref = v.get<std::string>();
    return true;
  }
  if (p == Property::Color && v.is_string()) {
    Color c;
    if (!ParseHexColor(v.get<std::string>(), c)) return false;
    k.value = {c.r, c.g, c.b, c.a};
    return true;
  }
  if (v.is_number()) {
    // A single number fills the first three components, so a scale of 2 means 2, 2, 2, while alpha
    // and active use only the first. Color does not accept a bare number.
    k.value = {v.get<float>(), v.get<float>(), v.get<float>(), 1};
    if (p == Property::Color) return false;
    return true;
  }
  if (v.is_boolean() && p == Property::Active) {
    k.value[0] = v.get<bool>() ? 1.f : 0.f;
    return true;
  }
  if (!v.is_array() || v.empty() || v.size() > 4) return false;
  // Missing components keep these defaults: the color [1, 0, 0] gets alpha 1, and the scale [2, 3]
  // gets 1 for z through the line below.
  k.value = {0, 0, 0, 1};
  if (p == Property::Scale) k.value = {1, 1, 1, 1};
  for (size_t i = 0; i < v.size(); ++i) {
    if (!v[i].is_number()) return false;
    k.value[i] = v[i].get<float>();
  }
  return true;
}

const render::Sprite& KeySprite(const Keyframe& k) {
  if (!k.resolved) {
    // Marked before the lookup, so a missing sprite is looked up and logged once and not on every
    // sampled frame. The fields are mutable because Sample is const.
    k.resolved = true;
    if (!ResolveSprite(k.sprite_ref, k.sprite)) slog::Warn("[anim] sprite '" + k.sprite_ref + "' not found");
  }
  return k.sprite;
}

}  // namespace

bool ParseClip(const nlohmann::json& j, Clip& out, const std::string& context) {
  if (!j.is_object() || !j.contains("name") || !j["name"].is_string()) {
    slog::Warn("[anim] " + context + ": clip without a name skipped");
    return false;
  }
  // Clears whatever the caller's clip held, so absent fields fall back to their defaults.
  out = {};
  out.name = j["name"].get<std::string>();
  const std::string where = context + " clip '" + out.name + "'";
  if (auto it = j.find("length"); it != j.end()) {
    if (it->is_number() && it->get<double>() >= 0) out.length = it->get<double>();
    else slog::Warn("[anim] " + where + ": 'length' is not a number >= 0");
  }
  if (auto it = j.find("loop"); it != j.end() && it->is_boolean()) out.loop = it->get<bool>();
  double last_key = 0;
  if (auto it = j.find("tracks"); it != j.end() && it->is_array()) {
    for (const auto& tj : *it) {
      Track t;
      if (!tj.is_object() || !tj.contains("property") || !tj["property"].is_string()) {
        slog::Warn("[anim] " + where + ": track without a property skipped");
        continue;
      }
      const std::string prop = tj["property"].get<std::string>();
      auto pn = std::find(std::begin(kPropertyNames), std::end(kPropertyNames), prop);
      if (pn == std::end(kPropertyNames)) {
        slog::Warn("[anim] " + where + ": unknown property '" + prop + "' skipped");
        continue;
      }
      t.property = static_cast<Property>(pn - std::begin(kPropertyNames));
      if (auto p = tj.find("path"); p != tj.end() && p->is_string()) t.path = p->get<std::string>();
      if (auto keys = tj.find("keys"); keys != tj.end() && keys->is_array()) {
        for (const auto& kj : *keys) {
          Keyframe k;
          if (!kj.is_array() || kj.size() != 2 || !kj[0].is_number() || !ParseValue(kj[1], t.property, k)) {
            slog::Warn("[anim] " + where + ": bad key on '" + prop + "' skipped");
            continue;
          }
          k.time = std::max(0.0, kj[0].get<double>());
          last_key = std::max(last_key, k.time);
          t.keys.push_back(std::move(k));
        }
      }
      // A stable sort keeps keys of equal time in written order. Two keys at 0.5 with values 0 and
      // 1 therefore make a jump: sampling at 0.5 starts from the later one.
      std::stable_sort(t.keys.begin(), t.keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
      // A track without keys is dropped because Sample calls front() and back() on the list.
      if (!t.keys.empty()) out.tracks.push_back(std::move(t));
    }
  }
  if (auto it = j.find("events"); it != j.end() && it->is_array()) {
    for (const auto& ej : *it) {
      if (!ej.is_object() || !ej.contains("name") || !ej["name"].is_string()) continue;
      ClipEvent e{0, ej["name"].get<std::string>()};
      if (auto t = ej.find("time"); t != ej.end() && t->is_number()) e.time = std::max(0.0, t->get<double>());
      out.events.push_back(std::move(e));
    }
    std::stable_sort(out.events.begin(), out.events.end(), [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
  }
  // With keys at 0 and 0.5 and no length given, the clip lasts 0.5. Event times do not count, so
  // an event after the last key needs an explicit length to be reached.
  if (!j.contains("length")) out.length = last_key;  // a clip is as long as its last key by default
  return true;
}

void Clip::Sample(GameObject* root, double t) const {
  if (!root) return;
  for (const Track& tr : tracks) {
    // The path is looked up on every sample, so children may come and go during playback; a track
    // whose target is absent is passed over.
    GameObject* target = tr.path.empty() ? root : root->Find(tr.path);
    if (!target || target->IsDestroying()) continue;
    // The keys around t.
    auto it = std::upper_bound(tr.keys.begin(), tr.keys.end(), t, [](double v, const Keyframe& k) { return v < k.time; });
    // Before the first key and from the last one on, both references name the same key, so its
    // value is held without interpolation.
    const Keyframe& after = it == tr.keys.end() ? tr.keys.back() : *it;
    const Keyframe& before = it == tr.keys.begin() ? tr.keys.front() : *(it - 1);
    std::array<float, 4> v = before.value;
    if (&before != &after && after.time > before.time) {
      // With keys 1.0 at time 0 and 1.2 at time 0.5, sampling at 0.25 gives f = 0.5 and the value
      // 1.1.
      float f = static_cast<float>((t - before.time) / (after.time - before.time));
      f = std::clamp(f, 0.f, 1.f);
      for (int i = 0; i < 4; ++i) v[i] = before.value[i] + (after.value[i] - before.value[i]) * f;
    }
    Transform& tf = target->GetTransform();
    switch (tr.property) {
      case Property::Position:
        // Rect transforms are placed by their anchored position, which takes x and y only; z is
        // ignored for them.
        if (tf.IsRect()) {
          tf.SetAnchoredPosition({v[0], v[1]});
        } else {
          tf.SetLocalPosition({v[0], v[1], v[2]});
        }
        break;
      case Property::Scale: tf.SetLocalScale({v[0], v[1], v[2]}); break;
      case Property::Rotation: tf.SetLocalEuler({v[0], v[1], v[2]}); break;
      case Property::Alpha:
        if (auto* g = target->GetComponent<ui::CanvasGroup>()) g->SetAlpha(v[0]);
        else
          for (auto* gr : target->GetComponents<ui::Graphic>()) gr->SetAlpha(v[0]);
        break;
      case Property::Color:
        for (auto* gr : target->GetComponents<ui::Graphic>()) gr->SetColor({v[0], v[1], v[2], v[3]});
        break;
      case Property::Sprite:
        // Uses the earlier key and not the blended v, as a sprite cannot be interpolated. Before
        // the first key this is the first key itself.
        if (auto* img = target->GetComponent<ui::Image>()) img->SetSprite(KeySprite(before));
        break;
      case Property::Active: target->SetActive(before.value[0] > 0.5f); break;
    }
  }
}

}  // namespace engine::anim
