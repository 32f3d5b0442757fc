#pragma once
// One drawing interface, three drivers: an SDL window, an offscreen software surface (saved as
// PNG) and null (draws nothing; headless runs). Coordinates here are pixels of the current
// target, y down, as SDL has them; the UI painter maps canvas units onto them.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/render/texture.h"

struct SDL_Window;
struct SDL_Renderer;

namespace engine::render {

enum class BlendMode { Blend, Add, Multiply, None };

struct Vertex {
  Vec2 position;  // target pixels
  Color color;
  Vec2 uv;  // 0..1 over the whole texture
};

class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual const char* DriverName() const = 0;
  virtual bool IsNull() const { return false; }

  // Size of the screen (window drawable or offscreen surface) and of the current target.
  virtual Vec2 ScreenSize() const = 0;
  virtual Vec2 TargetSize() const = 0;
  // nullptr draws to the screen. A texture must be a render target.
  virtual bool SetTarget(Texture* target) = 0;

  // Clears `area` (pixels) or the whole target.
  virtual void Clear(Color color, const Rect* area = nullptr) = 0;
  // Clip rect in target pixels; nullptr: none.
  virtual void SetClip(const Rect* clip) = 0;
  // Copies `uv` (a rect of the texture, 0..1 each way, top-left origin) into `dst`, rotated by
  // angle (degrees, clockwise on screen) about `dst`'s centre. Not in texels: the pixels a texture holds
  // may be made sharper by the very draw that needs them.
  virtual void DrawTexture(Texture& texture, const Rect& uv, const Rect& dst, float angle, Color tint,
                           BlendMode blend) = 0;
  // Triangles with per-vertex colour; texture may be null for solid colour.
  virtual void DrawTriangles(Texture* texture, const Vertex* vertices, int vertex_count, const int* indices,
                             int index_count, BlendMode blend) = 0;
  virtual void FillRect(const Rect& rect, Color color, BlendMode blend = BlendMode::Blend) = 0;
  virtual void Present() = 0;

  // RGBA pixels of the screen (offscreen and window drivers); false for null.
  virtual bool ReadScreen(std::vector<uint8_t>& rgba, int& width, int& height) {
    (void)rgba, (void)width, (void)height;
    return false;
  }
  bool SavePng(const std::string& path);

  // Where the portrait reference (1080 x 1920) lands on the screen: scaled to fit, centred,
  // letterboxed. In screen pixels, y down.
  Rect ReferenceViewport() const;
  // The SDL renderer behind a real driver (nullptr for null), for tools and benchmarks.
  virtual SDL_Renderer* Native() const { return nullptr; }
};

std::unique_ptr<Renderer> CreateNullRenderer(int width = 1080, int height = 1920);
// Software rendering into a surface; needs no display.
std::unique_ptr<Renderer> CreateOffscreenRenderer(int width = 1080, int height = 1920);
// Renders into an existing window (accelerated when available, software otherwise).
std::unique_ptr<Renderer> CreateWindowRenderer(SDL_Window* window);

// Letterbox fit of a reference size into an output size.
Rect FitReference(Vec2 output, Vec2 reference);

}  // namespace engine::render
