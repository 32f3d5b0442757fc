#include "platform/engine/render/texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <unordered_set>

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

TexturePtr Texture::Load(const std::string& path) {
  SDL_Surface* s = IMG_Load(path.c_str());
  if (!s) {
    slog::Warn("[render] cannot load image " + path + ": " + IMG_GetError());
    return nullptr;
  }
  return FromSurface(s, path);
}

TexturePtr Texture::LoadSvg(const std::string& path, int width, int height) {
  if (width <= 0 && height <= 0) return Load(path);
  SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
  SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, width, height) : nullptr;
  if (rw) SDL_RWclose(rw);
  if (!s) {
    slog::Warn("[render] cannot load SVG " + path + ": " + IMG_GetError());
    return nullptr;
  }
  return FromSurface(s, path);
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
  if (!surface_) return 1;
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
