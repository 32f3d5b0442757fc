/*
 * Converts JSON properties into typed values and leaves the caller's variable alone when a value
 * does not fit. The typed reads share one path: Raw finds the entry, its JSON type is checked, and
 * only a converted value reaches the output; a misfit goes through TypeError and gives false.
 * Number arrays are unpacked by NumberArray and text colours by ParseHexColor. Sprite references
 * go through one process-wide resolver, which has to be set before they can resolve.
 */
#include "platform/engine/templates/property_reader.h"

#include <cmath>
#include <limits>

#include "platform/log/log.h"

namespace engine {

namespace {
// A function-local static is built on first use, so a resolver can be installed even during
// another source file's static initialisation.
SpriteResolver& Resolver() {
  static SpriteResolver resolver;
  return resolver;
}

// Returns 0 to 15, or -1 for a character that is no hex digit; 'c' gives 'c' - 'a' + 10 = 12.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Elements are written while they are being checked, so a failure can leave out partly filled;
// callers therefore pass a local array of max_n floats. Slots past the JSON array's length keep
// their preset values.
bool NumberArray(const nlohmann::json& j, size_t min_n, size_t max_n, float* out) {
  if (!j.is_array() || j.size() < min_n || j.size() > max_n) return false;
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) return false;
    out[i] = j[i].get<float>();
  }
  return true;
}
}  // namespace

void SetSpriteResolver(SpriteResolver resolver) { Resolver() = std::move(resolver); }

bool ResolveSprite(std::string_view ref, render::Sprite& out) {
  auto& r = Resolver();
  // Calling an empty std::function throws, so a missing resolver is tested for and counts as not
  // found.
  return r && r(ref, out);
}

bool ParseHexColor(std::string_view text, Color& out) {
  if (!text.empty() && text[0] == '#') text.remove_prefix(1);
  if (text.size() != 6 && text.size() != 8) return false;
  // Alpha starts at 255, so six digits give an opaque colour. For "#ff8000" the pairs give 15 * 16
  // + 15 = 255, 8 * 16 + 0 = 128 and 0.
  uint8_t bytes[4] = {0, 0, 0, 255};
  for (size_t i = 0; i < text.size(); i += 2) {
    int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) return false;
    bytes[i / 2] = static_cast<uint8_t>(hi * 16 + lo);
  }
  out = Color::Rgba8(bytes[0], bytes[1], bytes[2], bytes[3]);
  return true;
}

PropertyReader::PropertyReader(const nlohmann::json& props, std::string context, bool log)
    : props_(props), context_(std::move(context)), log_(log) {}

// A property set to JSON null is still found and gives a pointer to that null; nullptr means it is
// absent. The pointer refers into the caller's JSON, which must outlive the reader.
const nlohmann::json* PropertyReader::Raw(std::string_view name) const {
  if (!props_.is_object()) return nullptr;
  auto it = props_.find(name);
  return it == props_.end() ? nullptr : &*it;
}

bool PropertyReader::Has(std::string_view name) const { return Raw(name) != nullptr; }

void PropertyReader::TypeError(std::string_view name, std::string_view expected) const {
  if (log_)
    slog::Warn("[templates] " + context_ + ": property '" + std::string(name) + "' is not " + std::string(expected) +
               "; default kept");
}

bool PropertyReader::Read(std::string_view name, bool& out) const {
  const auto* j = Raw(name);
  if (!j) return false;
  if (!j->is_boolean()) return TypeError(name, "a boolean"), false;
  out = j->get<bool>();
  return true;
}

bool PropertyReader::Read(std::string_view name, int& out) const {
  const auto* j = Raw(name);
  if (!j) return false;
  // Range and whole-number checks come before the cast: casting an out-of-range double is undefined.
  if (!j->is_number()) return TypeError(name, "an integer"), false;
  const double v = j->get<double>();
  // Whole-valued floats count as integers: 3.0 is accepted as 3 and 3.5 is refused.
  if (j->is_number_float() && v != std::trunc(v)) return TypeError(name, "an integer"), false;
  if (v < -2147483648.0 || v > 2147483647.0) return TypeError(name, "an integer in range"), false;
  out = static_cast<int>(v);
  return true;
}

bool PropertyReader::Read(std::string_view name, double& out) const {
  const auto* j = Raw(name);
  if (!j) return false;
  if (!j->is_number()) return TypeError(name, "a number"), false;
  out = j->get<double>();
  return true;
}

bool PropertyReader::Read(std::string_view name, float& out) const {
  double d = 0;
  if (!Read(name, d)) return false;
  // Checked before narrowing, since 1e39 fits a double but lies beyond the largest float.
  if (std::fabs(d) > std::numeric_limits<float>::max()) return TypeError(name, "a number in range"), false;
  out = static_cast<float>(d);
  return true;
}

bool PropertyReader::Read(std::string_view name, std::string& out) const {
  const auto* j = Raw(name);
  if (!j) return false;
  if (!j->is_string()) return TypeError(name, "a text"), false;
  out = j->get<std::string>();
  return true;
}

bool PropertyReader::Read(std::string_view name, Vec2& out) const {
  const auto* j = Raw(name);
  if (!j) return false;
  float v[2];
  if (!NumberArray(*j, 2, 2, v)) return TypeError(name, "[x, y]"), false;
  out = {v[0], v[1]};
  return true;
}

bool PropertyReader::Read(std::string_view name, Vec3& out) const {
  const auto* j = Raw(name);
  if (!j) return false;
  // The third slot is preset, so [5, 7] gives {5, 7, 0} and replaces the old z as well.
  float v[3] = {0, 0, 0};
  if (!NumberArray(*j, 2, 3, v)) return TypeError(name, "[x, y, z]"), false;
  out = {v[0], v[1], v[2]};
  return true;
}

bool PropertyReader::Read(std::string_view name, Color& out) const {
  const auto* j = Raw(name);
  if (!j) return false;
  if (j->is_string()) {
    Color c;
    if (!ParseHexColor(j->get_ref<const std::string&>(), c)) return TypeError(name, "a colour"), false;
    out = c;
    return true;
  }
  // Preset to one so that a three-number colour gets full alpha.
  float v[4] = {1, 1, 1, 1};
  if (!NumberArray(*j, 3, 4, v)) return TypeError(name, "a colour"), false;
  out = {v[0], v[1], v[2], v[3]};
  return true;
}

bool PropertyReader::Read(std::string_view name, std::vector<float>& out) const {
  const auto* j = Raw(name);
  if (!j) return false;
  if (!j->is_array()) return TypeError(name, "a list of numbers"), false;
  // Collected aside so that a bad element halfway leaves the caller's list as it was.
  std::vector<float> v;
  for (const auto& e : *j) {
    if (!e.is_number()) return TypeError(name, "a list of numbers"), false;
    v.push_back(e.get<float>());
  }
  out = std::move(v);
  return true;
}

bool PropertyReader::ReadSprite(std::string_view name, render::Sprite& out) const {
  const auto* j = Raw(name);
  if (!j) return false;
  // Null clears the sprite and counts as success, whereas an unresolved reference keeps the
  // present one.
  if (j->is_null()) {
    out = {};
    return true;
  }
  if (!j->is_string()) return TypeError(name, "a sprite reference"), false;
  render::Sprite s;
  if (!ResolveSprite(j->get_ref<const std::string&>(), s)) {
    if (log_) slog::Warn("[templates] " + context_ + ": sprite '" + j->get<std::string>() + "' not found");
    return false;
  }
  out = std::move(s);
  return true;
}

// The position in names is the enum value, so with three names the numbers 0 to 2 are accepted.
// Names must match exactly, and a float such as 1.0 is refused.
bool PropertyReader::ReadEnum(std::string_view name, int& out, const std::vector<std::string_view>& names) const {
  const auto* j = Raw(name);
  if (!j) return false;
  if (j->is_string()) {
    const auto& text = j->get_ref<const std::string&>();
    for (size_t i = 0; i < names.size(); ++i)
      if (names[i] == text) {
        out = static_cast<int>(i);
        return true;
      }
  } else if (j->is_number_integer()) {
    auto v = j->get<int64_t>();
    if (v >= 0 && v < static_cast<int64_t>(names.size())) {
      out = static_cast<int>(v);
      return true;
    }
  }
  TypeError(name, "one of its names");
  return false;
}

bool PropertyReader::ReadPadding(std::string_view name, float out[4]) const {
  const auto* j = Raw(name);
  if (!j) return false;
  float v[4];
  if (!NumberArray(*j, 4, 4, v)) return TypeError(name, "[left, right, top, bottom]"), false;
  for (int i = 0; i < 4; ++i) out[i] = v[i];
  return true;
}

}  // namespace engine
