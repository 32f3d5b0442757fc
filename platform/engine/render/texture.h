#pragma once
// Textures: pixels loaded from PNG/SVG files (kept on the CPU for hit tests and for renderers
// that come later) or render targets that a camera draws into. A renderer creates its own
// device copy on first use, so textures loaded before a window exists, or in headless runs,
// still work.
//
// A texture loaded from a file has two sizes. Its layout size (Width, Height: the file's own
// size) is what sprite rects, borders, native sizes and uv are measured in, whatever pixels
// are held. Its pixels are held at the largest size it has been drawn at on the 1080 x 1920
// reference screen, rounded up to an eighth of an octave and never above the file's own size
// (art stretched larger, a dim overlay or a plain fill, looks as it always did): an SVG is
// rasterised at that size, a PNG scaled down to it. Pixels are made the first time something
// needs them; a texture that is then drawn larger gets a sharper copy once its size stops
// growing (so a pop-in animation makes one copy at its end, not one a frame), and pixels no
// screen draws any longer can be let go and are made again when they are next drawn.
#include <cstdint>
#include <functional>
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
  // is not rasterised here: its size comes from its own width and height (or from the raster
  // cache, raster_cache.h), and its pixels are made when something first needs them.
  static TexturePtr Load(const std::string& path);
  // An SVG laid out at a chosen size (0 for one side keeps the aspect), for art that is
  // drawn larger than its natural size. Cached as Load is.
  static TexturePtr LoadSvg(const std::string& path, int width, int height);
  // Copies RGBA pixels (row-major, 4 bytes per pixel r,g,b,a, top row first).
  static TexturePtr FromPixels(int width, int height, const uint8_t* rgba, std::string name = {});
  // Takes ownership of the surface (converted to RGBA32).
  static TexturePtr FromSurface(SDL_Surface* surface, std::string name = {});
  // A texture cameras render into and images can show.
  static TexturePtr CreateRenderTarget(int width, int height, std::string name = {});

  // The layout size.
  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::string& Name() const { return name_; }
  bool IsRenderTarget() const { return render_target_; }
  // Alpha (0..1) at a point in layout pixels, top-left origin; 1 when there are no CPU pixels
  // (render targets).
  float AlphaAt(int x, int y) const;
  // The CPU pixels, made (or made sharper) first when needed; nullptr for render targets.
  SDL_Surface* Surface() const;
  // The size of the pixels held now; 0 x 0 while none are.
  int PixelWidth() const;
  int PixelHeight() const;

  // A draw shows the texture at `scale` reference-screen pixels per layout pixel.
  void NoteDrawn(float scale);
  // The largest scale noted; 0 while never drawn.
  float DrawnScale() const { return drawn_scale_; }
  // The scale pixels are held at for a drawn scale: up to the next eighth of an octave, at
  // most the file's own size; 1 for 0 (never drawn).
  static float HeldScaleFor(float drawn_scale);
  // Whether the pixels can be made again from the file (loaded textures, not render targets
  // or pixels handed in).
  bool Reloadable() const { return source_ != Source::None; }
  // Frees the CPU pixels and the device copy of a reloadable texture; the next need makes
  // them again.
  void LetGoOfPixels();

  // Every texture alive, for reports (debug dumps, benchmarks).
  static void ForEach(const std::function<void(const Texture&)>& visit);
  // Draws are counted in rounds: a texture drawn since the last StartDrawRound is in it.
  static void StartDrawRound();
  bool DrawnThisRound() const;
  // Lets go of the pixels of every reloadable texture not drawn since StartDrawRound (the
  // screen that showed them has gone).
  static int LetGoOfPixelsNotDrawnThisRound();

  // The renderer's copy, created on first use (or again after the renderer changed, or when
  // the pixels were made sharper).
  SDL_Texture* DeviceTexture(SDL_Renderer* renderer);
  // Marks CPU pixels changed so the device copy is refreshed.
  void MarkDirty() { dirty_ = true; }

  // Renderers call this before they are destroyed: device copies made on them die with them.
  static void ForgetRenderer(SDL_Renderer* renderer);

 private:
  enum class Source { None, Svg, File };
  Texture();
  void DropDevice();
  static TexturePtr LoadSvgFile(const std::string& path, int width, int height);
  // Makes the pixels when there are none, or again at a new held scale once the drawn size has
  // settled (no larger draw since the previous need).
  void EnsurePixels() const;
  SDL_Surface* MakePixels(float held_scale) const;
  SDL_Surface* MakeSvgPixels(float held_scale) const;

  int width_ = 0, height_ = 0;
  std::string name_;
  bool render_target_ = false;
  bool dirty_ = false;
  Source source_ = Source::None;
  int svg_width_ = 0, svg_height_ = 0;  // the layout size asked of an SVG (0: its own)
  uint64_t svg_hash_ = 0;               // the raster cache key of the bytes loaded
  size_t svg_bytes_ = 0;
  float drawn_scale_ = 0;
  mutable float seen_scale_ = 0;  // drawn_scale_ when the pixels were last needed
  mutable float held_scale_ = 1;  // the scale the pixels were made at
  mutable SDL_Surface* surface_ = nullptr;
  mutable bool device_stale_ = false;  // the pixels were made again since the device copy
  uint64_t drawn_round_ = 0;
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
