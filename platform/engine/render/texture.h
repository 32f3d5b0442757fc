#pragma once
// Textures: pixels loaded from PNG/SVG files (kept on the CPU for hit tests and for renderers
// that come later) or render targets that a camera draws into. A renderer creates its own
// device copy on first use, so textures loaded before a window exists, or in headless runs,
// still work.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

namespace engine::render {

class Texture;
using TexturePtr = std::shared_ptr<Texture>;

class Texture {
 public:
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  // Loads a PNG, SVG or any format SDL_image reads. nullptr (logged) when it cannot. An SVG
  // that the raster cache (raster_cache.h) holds is not rasterised: its size comes from the
  // entry, and its pixels are read the first time something needs them (drawing, hit tests).
  static TexturePtr Load(const std::string& path);
  // An SVG rasterised at a chosen size (0 for one side keeps the aspect), for art that is
  // drawn larger than its natural size. Cached as Load is.
  static TexturePtr LoadSvg(const std::string& path, int width, int height);
  // Copies RGBA pixels (row-major, 4 bytes per pixel r,g,b,a, top row first).
  static TexturePtr FromPixels(int width, int height, const uint8_t* rgba, std::string name = {});
  // Takes ownership of the surface (converted to RGBA32).
  static TexturePtr FromSurface(SDL_Surface* surface, std::string name = {});
  // A texture cameras render into and images can show.
  static TexturePtr CreateRenderTarget(int width, int height, std::string name = {});

  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::string& Name() const { return name_; }
  bool IsRenderTarget() const { return render_target_; }
  // Alpha (0..1) of a pixel, top-left origin; 1 when there are no CPU pixels (render targets).
  float AlphaAt(int x, int y) const;
  SDL_Surface* Surface() const {
    if (!pixels_entry_.empty()) LoadPixels();
    return surface_;
  }

  // The renderer's copy, created on first use (or again after the renderer changed).
  SDL_Texture* DeviceTexture(SDL_Renderer* renderer);
  // Marks CPU pixels changed so the device copy is refreshed.
  void MarkDirty() { dirty_ = true; }

  // Renderers call this before they are destroyed: device copies made on them die with them.
  static void ForgetRenderer(SDL_Renderer* renderer);

 private:
  Texture() = default;
  void DropDevice();
  static TexturePtr LoadSvgFile(const std::string& path, int width, int height);
  // Reads the pixels of a cached SVG (or rasterises it again when the entry went away).
  void LoadPixels() const;

  int width_ = 0, height_ = 0;
  std::string name_;
  bool render_target_ = false;
  bool dirty_ = false;
  mutable SDL_Surface* surface_ = nullptr;
  mutable std::string pixels_entry_;  // the raster cache entry still to read, if any
  int svg_width_ = 0, svg_height_ = 0;  // the raster size asked for, to rasterise again
  SDL_Texture* device_ = nullptr;
  SDL_Renderer* device_owner_ = nullptr;
};

// Loaded textures by path, so every image of the same file shares one texture.
class TextureCache {
 public:
  static TextureCache& Get();
  // Loads once; nullptr (logged once per path) on failure.
  TexturePtr Load(const std::string& path);
  void Put(const std::string& key, TexturePtr texture) { map_[key] = std::move(texture); }
  size_t Size() const { return map_.size(); }
  void Clear() { map_.clear(); }

 private:
  std::unordered_map<std::string, TexturePtr> map_;
};

}  // namespace engine::render
