#include "platform/engine/render/texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cctype>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <unordered_set>

#include "platform/engine/render/raster_cache.h"
#include "platform/log/log.h"

namespace engine::render {
namespace {
// Textures that hold a device copy, so a renderer going away can release them first.
std::unordered_set<Texture*>& WithDevice() {
  static std::unordered_set<Texture*> set;
  return set;
}
}  // namespace

Texture::~Texture() {
  DropDevice();
  if (surface_) SDL_FreeSurface(surface_);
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

// The SVG rasteriser of SDL_image, from bytes in memory: its own size, or the size asked for.
SDL_Surface* Rasterise(const std::string& svg, int width, int height) {
  SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  if (!rw) return nullptr;
  if (width <= 0 && height <= 0) return IMG_LoadTyped_RW(rw, 1, "SVG");
  SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, width, height);
  SDL_RWclose(rw);
  return s;
}

SDL_Surface* ToRgba(SDL_Surface* surface) {
  if (!surface || surface->format->format == SDL_PIXELFORMAT_RGBA32) return surface;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(surface);
  return rgba;
}

}  // namespace

TexturePtr Texture::Load(const std::string& path) {
  if (IsSvgPath(path)) return LoadSvgFile(path, 0, 0);
  SDL_Surface* s = IMG_Load(path.c_str());
  if (!s) {
    slog::Warn("[render] cannot load image " + path + ": " + IMG_GetError());
    return nullptr;
  }
  return FromSurface(s, path);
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
  const auto entry = RasterCache::EntryFor(*svg, width, height);
  int w = 0, h = 0;
  if (RasterCache::ReadSize(entry, w, h)) {
    TexturePtr t(new Texture());
    t->width_ = w;
    t->height_ = h;
    t->name_ = path;
    t->pixels_entry_ = entry.string();
    t->svg_width_ = width;
    t->svg_height_ = height;
    return t;
  }
  SDL_Surface* s = Rasterise(*svg, width, height);
  if (!s) {
    slog::Warn(std::string("[render] cannot load ") + what + " " + path + ": " + IMG_GetError());
    return nullptr;
  }
  TexturePtr t = FromSurface(s, path);
  if (!t) return nullptr;
  t->svg_width_ = width;
  t->svg_height_ = height;
  RasterCache::Write(entry, t->surface_);
  return t;
}

void Texture::LoadPixels() const {
  const std::string entry = std::move(pixels_entry_);
  pixels_entry_.clear();
  SDL_Surface* s = RasterCache::ReadPixels(entry);
  if (!s) {
    // The entry went away since the size was read: rasterise the file once more.
    const auto svg = ReadBytes(name_);
    s = svg ? ToRgba(Rasterise(*svg, svg_width_, svg_height_)) : nullptr;
  }
  if (s && (s->w != width_ || s->h != height_)) {  // the file changed meanwhile: keep the size promised
    SDL_FreeSurface(s);
    s = nullptr;
  }
  if (!s) slog::Warn("[render] cannot read the pixels of " + name_);
  surface_ = s;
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
  const uint8_t* p = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4;
  return p[3] / 255.f;
}

SDL_Texture* Texture::DeviceTexture(SDL_Renderer* renderer) {
  if (!renderer) return nullptr;
  if (device_ && device_owner_ != renderer) DropDevice();
  if (!device_) {
    if (render_target_) {
      device_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width_, height_);
    } else if (Surface()) {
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
