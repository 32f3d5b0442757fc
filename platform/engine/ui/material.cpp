/*
 * Looks up stored properties by name, with a fallback for missing ones, and turns a few of them
 * into the alpha, dissolve fraction and blend mode to draw with.
 */
#include "platform/engine/ui/material.h"

#include <algorithm>

namespace engine::ui {

float Material::GetFloat(const std::string& name, float fallback) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? fallback : it->second;
}

int Material::GetInt(const std::string& name, int fallback) const {
  auto it = ints_.find(name);
  return it == ints_.end() ? fallback : it->second;
}

Color Material::GetColor(const std::string& name) const {
  auto it = colors_.find(name);
  return it == colors_.end() ? Color::White() : it->second;
}

float Material::DissolveKept() const {
  auto it = floats_.find(dissolve_property_);
  if (it == floats_.end()) return 1;
  // The divisor is above zero because SetNoiseDissolve stores 1 in place of zero or less. With
  // whole 2, a value of 0.5 keeps 0.25 of the picture.
  return std::clamp(it->second / noise_whole_, 0.f, 1.f);
}

float Material::AlphaFactor() const {
  if (noise_) return 1;  // the painter cuts the pixels instead
  auto it = floats_.find(dissolve_property_);
  if (it == floats_.end()) return 1;
  // Runs the opposite way to DissolveKept: a value of 0.25 gives alpha 0.75.
  return 1 - std::clamp(it->second, 0.f, 1.f);
}

render::BlendMode Material::Blend() const {
  // A missing property reads as 10, so an unset material blends normally.
  int dst = GetInt("_DstBlend", 10);
  if (dst == 0) return render::BlendMode::None;                           // opaque / cutout
  if (dst == 1) return render::BlendMode::Add;                            // additive
  return render::BlendMode::Blend;  // source-alpha and premultiplied both blend over
}

}  // namespace engine::ui
