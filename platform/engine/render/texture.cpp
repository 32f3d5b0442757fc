#include "platform/engine/render/texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <unordered_set>
#include <vector>

#include "platform/engine/render/raster_cache.h"
#include "platform/engine/render/svg_size.h"
#include "platform/log/log.h"

namespace engine::render {
namespace {
// Textures that hold a device copy, so a renderer going away can release them first, and
// every texture alive. Never destroyed: textures in other statics outlive any order of exit.
std::unordered_set<Texture*>& WithDevice() {
  static auto* set = new std::unordered_set<Texture*>();
  return *set;
}
std::unordered_set<Texture*>& Alive() {
  static auto* set = new std::unordered_set<Texture*>();
  return *set;
}
uint64_t draw_round = 1;

// Steps of the held scale: an eighth of an octave (at most 9 % wider than drawn).
constexpr float kStepsPerOctave = 8;
constexpr float kSmallestHeld = 1.f / 64;
constexpr float kFirstCopyFloor = 0.25f;
}  // namespace

Texture::Texture() { Alive().insert(this); }

Texture::~Texture() {
  DropDevice();
  if (surface_) SDL_FreeSurface(surface_);
  Alive().erase(this);
}

void Texture::DropDevice() {
  if (device_) SDL_DestroyTexture(device_);
  device_ = nullptr;
  device_owner_ = nullptr;
  WithDevice().erase(this);
}

void Texture::ForgetRenderer(SDL_Renderer* renderer) {
  std::vector<Texture*> owned;
  for (Texture* t : WithDevice())
    if (t->device_owner_ == renderer) owned.push_back(t);
  for (Texture* t : owned) t->DropDevice();
}

namespace {

bool IsSvgPath(const std::string& path) {
  if (path.size() < 4) return false;
  std::string ext = path.substr(path.size() - 4);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".svg";
}

std::optional<std::string> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return std::move(out).str();
}

SDL_Surface* ToRgba(SDL_Surface* surface) {
  if (!surface || surface->format->format == SDL_PIXELFORMAT_RGBA32) return surface;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(surface);
  return rgba;
}

// The SVG rasteriser of SDL_image, from bytes in memory: its own size, or the size asked for.
SDL_Surface* Rasterise(const std::string& svg, int width, int height) {
  SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  if (!rw) return nullptr;
  if (width <= 0 && height <= 0) return ToRgba(IMG_LoadTyped_RW(rw, 1, "SVG"));
  SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, width, height);
  SDL_RWclose(rw);
  return ToRgba(s);
}

// The size the rasteriser gives an SVG of its own size `w` x `h` when asked for `width` x
// `height` (one uniform scale, the smaller one when both are given; sides rounded up).
void SizedLayout(int w, int h, int width, int height, int& out_w, int& out_h) {
  float scale = 1;
  if (width > 0 && height > 0)
    scale = std::min(static_cast<float>(width) / static_cast<float>(w), static_cast<float>(height) / static_cast<float>(h));
  else if (width > 0)
    scale = static_cast<float>(width) / static_cast<float>(w);
  else if (height > 0)
    scale = static_cast<float>(height) / static_cast<float>(h);
  out_w = static_cast<int>(std::ceil(static_cast<float>(w) * scale));
  out_h = static_cast<int>(std::ceil(static_cast<float>(h) * scale));
}

// A smaller copy of an RGBA32 surface, filtered; the source is freed.
SDL_Surface* ScaledDown(SDL_Surface* s, int width, int height) {
  if (!s || (s->w == width && s->h == height)) return s;
  SDL_Surface* small = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (small && SDL_SoftStretchLinear(s, nullptr, small, nullptr) != 0) {
    SDL_FreeSurface(small);
    small = nullptr;
  }
  SDL_FreeSurface(s);
  return small;
}

}  // namespace

float Texture::HeldScaleFor(float drawn) {
  if (!(drawn > 0) || drawn >= 1) return 1;  // NaN too
  // A hair of tolerance, so a scale computed as 0.49999 from transforms stays on its step.
  const float stepped = std::ceil(std::log2(drawn) * kStepsPerOctave - 0.02f);
  return std::clamp(std::exp2(stepped / kStepsPerOctave), kSmallestHeld, 1.f);
}

TexturePtr Texture::Load(const std::string& path) {
  if (IsSvgPath(path)) return LoadSvgFile(path, 0, 0);
  SDL_Surface* s = IMG_Load(path.c_str());
  if (!s) {
    slog::Warn("[render] cannot load image " + path + ": " + IMG_GetError());
    return nullptr;
  }
  TexturePtr t = FromSurface(s, path);
  if (t) t->source_ = Source::File;
  return t;
}

TexturePtr Texture::LoadSvg(const std::string& path, int width, int height) {
  if (width <= 0 && height <= 0) return Load(path);
  return LoadSvgFile(path, width, height);
}

TexturePtr Texture::LoadSvgFile(const std::string& path, int width, int height) {
  const char* what = width <= 0 && height <= 0 ? "image" : "SVG";
  const auto svg = ReadBytes(path);
  if (!svg) {
    slog::Warn(std::string("[render] cannot load ") + what + " " + path + ": cannot read the file");
    return nullptr;
  }
  TexturePtr t(new Texture());
  t->name_ = path;
  t->source_ = Source::Svg;
  t->svg_width_ = width;
  t->svg_height_ = height;
  t->svg_hash_ = RasterCache::Hash(*svg);
  t->svg_bytes_ = svg->size();
  int w = 0, h = 0;
  if (SvgOwnSize(*svg, w, h)) {
    if (width > 0 || height > 0) SizedLayout(w, h, width, height, w, h);
  } else if (!RasterCache::ReadSize(RasterCache::EntryFor(*svg, width, height), w, h)) {
    // A size the file does not spell plainly: the rasteriser's own answer, pixels and all.
    t->surface_ = Rasterise(*svg, width, height);
    if (!t->surface_) {
      slog::Warn(std::string("[render] cannot load ") + what + " " + path + ": " + IMG_GetError());
      return nullptr;
    }
    w = t->surface_->w;
    h = t->surface_->h;
    RasterCache::Write(RasterCache::EntryFor(*svg, width, height), t->surface_);
  }
  if (w <= 0 || h <= 0 || w > 16384 || h > 16384) {
    slog::Warn(std::string("[render] cannot load ") + what + " " + path + ": no usable size");
    return nullptr;
  }
  t->width_ = w;
  t->height_ = h;
  return t;
}

SDL_Surface* Texture::MakeSvgPixels(float held) const {
  // At the layout size the entry is the one asked for at load; at any other, the width.
  int rw = svg_width_, rh = svg_height_;
  if (held != 1) {
    rw = std::max(1, static_cast<int>(std::lround(static_cast<float>(width_) * held)));
    rh = 0;
  }
  SDL_Surface* s = RasterCache::ReadPixels(RasterCache::EntryFor(RasterKey{svg_hash_, svg_bytes_}, rw, rh));
  if (!s) {
    const auto svg = ReadBytes(name_);
    s = svg ? Rasterise(*svg, rw, rh) : nullptr;
    // Stored under the bytes read now, so a file changed since it was loaded never lends its
    // pixels to the old key.
    if (s) RasterCache::Write(RasterCache::EntryFor(*svg, rw, rh), s);
  }
  return s;
}

SDL_Surface* Texture::MakePixels(float held) const {
  SDL_Surface* s = nullptr;
  if (source_ == Source::Svg) {
    s = MakeSvgPixels(held);
  } else if (source_ == Source::File) {
    s = ToRgba(IMG_Load(name_.c_str()));
    if (s && (s->w != width_ || s->h != height_)) {  // the file changed meanwhile
      SDL_FreeSurface(s);
      s = nullptr;
    }
    if (s && held < 1) {
      const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(width_) * held)));
      const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(height_) * held)));
      s = ScaledDown(s, w, h);
    }
  }
  // The file changed meanwhile: keep the layout promised rather than a picture of another shape.
  if (s && held == 1 && (s->w != width_ || s->h != height_)) {
    SDL_FreeSurface(s);
    s = nullptr;
  }
  return s;
}

void Texture::EnsurePixels() const {
  if (source_ == Source::None) return;
  float held = HeldScaleFor(drawn_scale_);
  const bool settled = drawn_scale_ == seen_scale_;
  seen_scale_ = drawn_scale_;
  if (surface_ && (held == held_scale_ || !settled)) return;
  // A first copy is often made on the first frame of a pop-in, at whatever scale that frame
  // had: a floor keeps those copies to one size a start can find in the raster cache again.
  if (!surface_ && !settled) held = std::max(held, kFirstCopyFloor);
  SDL_Surface* s = MakePixels(held);
  if (!s) {
    if (!surface_) slog::Warn("[render] cannot read the pixels of " + name_);
    return;  // a sharper copy that cannot be made keeps the one there is
  }
  if (surface_) SDL_FreeSurface(surface_);
  surface_ = s;
  held_scale_ = held;
  device_stale_ = true;
}

SDL_Surface* Texture::Surface() const {
  EnsurePixels();
  return surface_;
}

int Texture::PixelWidth() const { return surface_ ? surface_->w : render_target_ ? width_ : 0; }
int Texture::PixelHeight() const { return surface_ ? surface_->h : render_target_ ? height_ : 0; }

void Texture::NoteDrawn(float scale) {
  drawn_round_ = draw_round;
  if (scale > drawn_scale_ && std::isfinite(scale)) drawn_scale_ = scale;
}

void Texture::LetGoOfPixels() {
  if (source_ == Source::None) return;
  DropDevice();
  if (surface_) SDL_FreeSurface(surface_);
  surface_ = nullptr;
}

void Texture::ForEach(const std::function<void(const Texture&)>& visit) {
  for (const Texture* t : Alive()) visit(*t);
}

void Texture::StartDrawRound() { ++draw_round; }

bool Texture::DrawnThisRound() const { return drawn_round_ == draw_round; }

int Texture::LetGoOfPixelsNotDrawnThisRound() {
  int n = 0;
  for (Texture* t : Alive())
    if (t->Reloadable() && t->surface_ && !t->DrawnThisRound()) {
      t->LetGoOfPixels();
      ++n;
    }
  return n;
}

TexturePtr Texture::FromSurface(SDL_Surface* surface, std::string name) {
  if (!surface) return nullptr;
  SDL_Surface* rgba = surface;
  if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
    rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (!rgba) {
      slog::Warn("[render] cannot convert image " + name + ": " + SDL_GetError());
      return nullptr;
    }
  }
  TexturePtr t(new Texture());
  t->surface_ = rgba;
  t->width_ = rgba->w;
  t->height_ = rgba->h;
  t->name_ = std::move(name);
  return t;
}

TexturePtr Texture::FromPixels(int width, int height, const uint8_t* rgba, std::string name) {
  if (width <= 0 || height <= 0 || !rgba) return nullptr;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  for (int y = 0; y < height; ++y)
    std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch, rgba + y * width * 4, width * 4);
  return FromSurface(s, std::move(name));
}

TexturePtr Texture::CreateRenderTarget(int width, int height, std::string name) {
  if (width <= 0 || height <= 0) return nullptr;
  TexturePtr t(new Texture());
  t->width_ = width;
  t->height_ = height;
  t->render_target_ = true;
  t->name_ = std::move(name);
  return t;
}

float Texture::AlphaAt(int x, int y) const {
  if (!Surface()) return 1;
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  // Layout pixels onto the pixels held.
  const int px = std::min(surface_->w - 1, static_cast<int>(static_cast<int64_t>(x) * surface_->w / width_));
  const int py = std::min(surface_->h - 1, static_cast<int>(static_cast<int64_t>(y) * surface_->h / height_));
  const uint8_t* p = static_cast<const uint8_t*>(surface_->pixels) + py * surface_->pitch + px * 4;
  return p[3] / 255.f;
}

SDL_Texture* Texture::DeviceTexture(SDL_Renderer* renderer) {
  if (!renderer) return nullptr;
  if (!render_target_) EnsurePixels();
  if (device_ && (device_owner_ != renderer || device_stale_)) DropDevice();
  if (!device_) {
    if (render_target_) {
      device_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width_, height_);
    } else if (surface_) {
      device_ = SDL_CreateTextureFromSurface(renderer, surface_);
    }
    if (!device_) {
      slog::Warn("[render] cannot create texture " + name_ + ": " + SDL_GetError());
      return nullptr;
    }
    SDL_SetTextureBlendMode(device_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(device_, SDL_ScaleModeLinear);
    device_owner_ = renderer;
    dirty_ = false;
    device_stale_ = false;
    WithDevice().insert(this);
  } else if (dirty_ && surface_) {
    SDL_UpdateTexture(device_, nullptr, surface_->pixels, surface_->pitch);
    dirty_ = false;
  }
  return device_;
}

TextureCache& TextureCache::Get() {
  static TextureCache cache;
  return cache;
}

TexturePtr TextureCache::Load(const std::string& path) {
  auto it = map_.find(path);
  if (it != map_.end()) return it->second;
  TexturePtr t = Texture::Load(path);  // a failure is remembered too, so it is logged once
  map_[path] = t;
  return t;
}

}  // namespace engine::render
