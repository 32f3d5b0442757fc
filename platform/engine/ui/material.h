#pragma once
// A material stand-in: a shader name plus named float, int and colour properties, keywords
// and a render queue, as effect components set them. Only a few properties change what the
// renderer draws:
//   - the dissolve progress ("_Progress" by default, see SetDissolveProperty) hides the
//     graphic as it rises: drawn alpha x (1 - progress), so 0 is fully shown, 1 fully gone;
//   - a noise dissolve (SetNoiseDissolve) reads the same value the other way, as how much of
//     the picture is left: `whole` shows all of it, 0 nothing; a raw image then loses its
//     pixels in noise patches with a glowing rim (render/dissolve.h) instead of fading;
//   - "_Color" multiplies the graphic's colour;
//   - "_SrcBlend"/"_DstBlend" (blend factors 0 zero, 1 one, 5 source alpha, 10 one minus
//     source alpha) choose the blend mode.
// Everything else is stored for the code that reads it back.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/engine/math.h"
#include "platform/engine/render/renderer.h"

namespace engine::ui {

class Material;
using MaterialPtr = std::shared_ptr<Material>;

class Material {
 public:
  explicit Material(std::string shader = "UI/Default") : shader_(std::move(shader)) {}
  static MaterialPtr Create(std::string shader = "UI/Default") { return std::make_shared<Material>(std::move(shader)); }
  // An independent copy (effects take their own instance of a template material).
  MaterialPtr Clone() const { return std::make_shared<Material>(*this); }

  const std::string& Shader() const { return shader_; }
  const std::string& Name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }

  bool HasFloat(const std::string& name) const { return floats_.count(name) != 0; }
  float GetFloat(const std::string& name, float fallback = 0) const;
  void SetFloat(const std::string& name, float value) { floats_[name] = value; }
  int GetInt(const std::string& name, int fallback = 0) const;
  void SetInt(const std::string& name, int value) { ints_[name] = value; }
  bool HasColor(const std::string& name) const { return colors_.count(name) != 0; }
  Color GetColor(const std::string& name = "_Color") const;
  void SetColor(const std::string& name, Color c) { colors_[name] = c; }
  void SetColor(Color c) { colors_["_Color"] = c; }

  void EnableKeyword(const std::string& k) { keywords_.insert(k); }
  void DisableKeyword(const std::string& k) { keywords_.erase(k); }
  bool IsKeywordEnabled(const std::string& k) const { return keywords_.count(k) != 0; }

  // -1 means the shader's own queue.
  int RenderQueue() const { return render_queue_; }
  void SetRenderQueue(int q) { render_queue_ = q; }

  const std::string& DissolveProperty() const { return dissolve_property_; }
  void SetDissolveProperty(std::string name) { dissolve_property_ = std::move(name); }

  void SetNoiseDissolve(float whole, Color edge) {
    noise_whole_ = whole > 0 ? whole : 1;
    noise_edge_ = edge;
    noise_ = true;
  }
  bool IsNoiseDissolve() const { return noise_; }
  // The fraction of the picture a noise dissolve leaves (1 when the value is missing).
  float DissolveKept() const;
  Color DissolveEdge() const { return noise_edge_; }

  // What the renderer applies.
  float AlphaFactor() const;
  Color Tint() const { return HasColor("_Color") ? GetColor("_Color") : Color::White(); }
  render::BlendMode Blend() const;

 private:
  std::string shader_;
  std::string name_;
  std::map<std::string, float> floats_;
  std::map<std::string, int> ints_;
  std::map<std::string, Color> colors_;
  std::set<std::string> keywords_;
  int render_queue_ = -1;
  std::string dissolve_property_ = "_Progress";
  bool noise_ = false;
  float noise_whole_ = 1;
  Color noise_edge_ = Color::White();
};

}  // namespace engine::ui
