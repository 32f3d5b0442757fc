#pragma once
// Typed reads of a component's template properties. A property of the wrong type is logged
// (once per template entry) and the component keeps its default; a missing one is simply
// skipped, so templates only name what they change.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/render/sprite.h"

namespace engine {

class PropertyReader {
 public:
  // `context` names the template and component in log lines ("UI/Popup/PopupIntro: Button").
  // With `log` false, type errors are not reported again.
  PropertyReader(const nlohmann::json& props, std::string context, bool log);

  bool Has(std::string_view name) const;
  const nlohmann::json* Raw(std::string_view name) const;

  // Each returns true and writes `out` only when the property exists with a fitting type.
  bool Read(std::string_view name, bool& out) const;
  bool Read(std::string_view name, int& out) const;
  bool Read(std::string_view name, float& out) const;
  bool Read(std::string_view name, double& out) const;
  bool Read(std::string_view name, std::string& out) const;
  bool Read(std::string_view name, Vec2& out) const;       // [x, y]
  bool Read(std::string_view name, Vec3& out) const;       // [x, y, z] or [x, y]
  bool Read(std::string_view name, Color& out) const;      // "#rrggbb[aa]" or [r, g, b(, a)] in 0..1
  bool Read(std::string_view name, std::vector<float>& out) const;
  // Sprite references are resolved through the installed sprite resolver (the assets
  // library installs one for "sheet.png#name" and plain image keys).
  bool ReadSprite(std::string_view name, render::Sprite& out) const;
  // Enumerations by name ("UpperLeft") or by number; `names` in value order.
  bool ReadEnum(std::string_view name, int& out, const std::vector<std::string_view>& names) const;
  // Padding as [left, right, top, bottom].
  bool ReadPadding(std::string_view name, float out[4]) const;

  // Reports a property whose value does not fit (also used by readers with their own checks).
  void TypeError(std::string_view name, std::string_view expected) const;
  bool Logging() const { return log_; }
  const std::string& Context() const { return context_; }

 private:
  const nlohmann::json& props_;
  std::string context_;
  bool log_;
};

// Turns a sprite reference of a template ("UI/Ingame/ingame_sheet.png#icon", "Cards/x.png")
// into a sprite. Installed by the assets library; without one, sprite properties are skipped.
using SpriteResolver = std::function<bool(std::string_view ref, render::Sprite& out)>;
void SetSpriteResolver(SpriteResolver resolver);
bool ResolveSprite(std::string_view ref, render::Sprite& out);

// Parses "#rrggbb" / "#rrggbbaa" (the leading '#' optional). False on anything else.
bool ParseHexColor(std::string_view text, Color& out);

}  // namespace engine
