// The window and offscreen drivers: both draw through an SDL_Renderer; offscreen uses SDL's
// software renderer over a surface, so it needs no display.
#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/render/renderer.h"
#include "platform/log/log.h"

namespace engine::render {
namespace {

// Clamping first keeps the cast within a byte, and the added 0.5 rounds to nearest: 0.5 becomes
// 127.5 + 0.5 = 128, and 1.2 becomes 255.
Uint8 ToByte(float v) { return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

SDL_BlendMode ToSdl(BlendMode b) {
  switch (b) {
    case BlendMode::Add: return SDL_BLENDMODE_ADD;
    case BlendMode::Multiply: return SDL_BLENDMODE_MOD;
    case BlendMode::None: return SDL_BLENDMODE_NONE;
    // Blend leaves the switch for the shared return, so a value outside the enum also ends up as
    // ordinary blending.
    case BlendMode::Blend: break;
  }
  return SDL_BLENDMODE_BLEND;
}

class SdlRenderer final : public Renderer {
 public:
  SdlRenderer(SDL_Renderer* r, SDL_Surface* owned_surface, const char* name)
      : r_(r), surface_(owned_surface), name_(name) {}
  ~SdlRenderer() override {
    // Device copies made on r_ must be dropped while it still exists: destroying an SDL renderer
    // frees its textures, and each Texture would keep a dangling pointer. The surface goes last
    // because the software renderer draws into it.
    Texture::ForgetRenderer(r_);
    SDL_DestroyRenderer(r_);
    if (surface_) SDL_FreeSurface(surface_);
  }

  const char* DriverName() const override { return name_; }
  SDL_Renderer* Native() const override { return r_; }

  Vec2 ScreenSize() const override {
    if (surface_) return {static_cast<float>(surface_->w), static_cast<float>(surface_->h)};
    int w = 0, h = 0;
    // With a target bound, SDL reports that target's size as the output size, so it is unbound for
    // the query and then put back.
    SDL_Texture* saved = SDL_GetRenderTarget(r_);
    if (saved) SDL_SetRenderTarget(r_, nullptr);
    SDL_GetRendererOutputSize(r_, &w, &h);
    if (saved) SDL_SetRenderTarget(r_, saved);
    return {static_cast<float>(w), static_cast<float>(h)};
  }
  Vec2 TargetSize() const override {
    if (target_) return {static_cast<float>(target_->Width()), static_cast<float>(target_->Height())};
    return ScreenSize();
  }

  bool SetTarget(Texture* target) override {
    SDL_Texture* t = nullptr;
    if (target) {
      // Each refusal returns before target_ changes, so TargetSize keeps describing the target
      // that is still bound.
      if (!target->IsRenderTarget()) return false;
      t = target->DeviceTexture(r_);
      if (!t) return false;
    }
    if (SDL_SetRenderTarget(r_, t) != 0) {
      slog::Warn(std::string("[render] cannot set target: ") + SDL_GetError());
      return false;
    }
    target_ = target;
    // A change of target starts unclipped, so a caller that wants a clip has to set it after
    // SetTarget.
    SDL_RenderSetClipRect(r_, nullptr);
    return true;
  }

  void Clear(Color c, const Rect* area) override {
    SDL_SetRenderDrawColor(r_, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
    if (!area) {
      SDL_RenderClear(r_);
      return;
    }
    // SDL_RenderClear covers the whole target whatever the clip. A partial clear is a fill
    // instead, with blending off so that the colour and its alpha replace the old pixels rather
    // than mix with them.
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
    SDL_FRect f{area->x, area->y, area->w, area->h};
    SDL_RenderFillRectF(r_, &f);
  }

  void SetClip(const Rect* clip) override {
    if (!clip) {
      SDL_RenderSetClipRect(r_, nullptr);
      return;
    }
    // Edges round outward so that partly covered pixels stay visible: x 10.4 with width 5.2 ends
    // at 15.6, giving x 10 and width 6.
    int x0 = static_cast<int>(std::floor(clip->x)), y0 = static_cast<int>(std::floor(clip->y));
    int x1 = static_cast<int>(std::ceil(clip->x + clip->w)), y1 = static_cast<int>(std::ceil(clip->y + clip->h));
    // SDL treats an empty clip rect as "no clip"; keep a clip that shows nothing instead.
    SDL_Rect r{x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
    if (r.w == 0 || r.h == 0) r = {-10, -10, 1, 1};
    SDL_RenderSetClipRect(r_, &r);
  }

  void DrawTexture(Texture& texture, const Rect& uv, const Rect& dst, float angle, Color tint,
                   BlendMode blend) override {
    // This call comes before the sizes are read because it may remake the pixels at another scale.
    // Since uv is a fraction of the texture, the source rect is measured in the pixels held now,
    // not in layout pixels.
    SDL_Texture* t = texture.DeviceTexture(r_);
    if (!t) return;
    const float tw = static_cast<float>(texture.PixelWidth()), th = static_cast<float>(texture.PixelHeight());
    SDL_Rect s{static_cast<int>(std::round(uv.x * tw)), static_cast<int>(std::round(uv.y * th)),
               static_cast<int>(std::round(uv.w * tw)), static_cast<int>(std::round(uv.h * th))};
    // A uv width of 0.004 on a 100-pixel side is 0.4, which rounds to 0, and SDL draws nothing
    // from an empty source rect.
    if (s.w < 1 || s.h < 1) {  // under a texel: the triangles sample it
      const Vertex v[4] = {{{dst.x, dst.y + dst.h}, tint, {uv.x, uv.y + uv.h}},
                           {{dst.x, dst.y}, tint, {uv.x, uv.y}},
                           {{dst.x + dst.w, dst.y}, tint, {uv.x + uv.w, uv.y}},
                           {{dst.x + dst.w, dst.y + dst.h}, tint, {uv.x + uv.w, uv.y + uv.h}}};
      static const int idx[6] = {0, 1, 2, 0, 2, 3};
      DrawTriangles(&texture, v, 4, idx, 6, blend);
      return;
    }
    // SDL stores these settings on the texture, where they outlast the draw, so each draw sets its
    // own.
    SDL_SetTextureColorMod(t, ToByte(tint.r), ToByte(tint.g), ToByte(tint.b));
    SDL_SetTextureAlphaMod(t, ToByte(tint.a));
    SDL_SetTextureBlendMode(t, ToSdl(blend));
    SDL_FRect d{dst.x, dst.y, dst.w, dst.h};
    if (angle == 0)
      SDL_RenderCopyF(r_, t, &s, &d);
    else
      SDL_RenderCopyExF(r_, t, &s, &d, angle, nullptr, SDL_FLIP_NONE);
  }

  void DrawTriangles(Texture* texture, const Vertex* v, int n, const int* idx, int ni, BlendMode blend) override {
    // A null texture asks for plain coloured triangles. A texture without a device copy skips the
    // draw, so it doesn't show up as solid colour.
    SDL_Texture* t = texture ? texture->DeviceTexture(r_) : nullptr;
    if (texture && !t) return;
    if (t) {
      // The tint is already in the vertex colours, and a modulation left by an earlier DrawTexture
      // would multiply it again.
      SDL_SetTextureColorMod(t, 255, 255, 255);
      SDL_SetTextureAlphaMod(t, 255);
      SDL_SetTextureBlendMode(t, ToSdl(blend));
    } else {
      // Without a texture, SDL_RenderGeometry takes its blend mode from the renderer's draw state.
      SDL_SetRenderDrawBlendMode(r_, ToSdl(blend));
    }
    verts_.resize(n);
    for (int i = 0; i < n; ++i) {
      verts_[i].position = {v[i].position.x, v[i].position.y};
      verts_[i].color = {ToByte(v[i].color.r), ToByte(v[i].color.g), ToByte(v[i].color.b), ToByte(v[i].color.a)};
      verts_[i].tex_coord = {v[i].uv.x, v[i].uv.y};
    }
    SDL_RenderGeometry(r_, t, verts_.data(), n, idx, ni);
  }

  void FillRect(const Rect& rect, Color c, BlendMode blend) override {
    SDL_SetRenderDrawBlendMode(r_, ToSdl(blend));
    SDL_SetRenderDrawColor(r_, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
    SDL_FRect f{rect.x, rect.y, rect.w, rect.h};
    SDL_RenderFillRectF(r_, &f);
  }

  void Present() override { SDL_RenderPresent(r_); }

  bool ReadScreen(std::vector<uint8_t>& rgba, int& width, int& height) override {
    // SDL reads pixels from the bound target, so the screen has to be bound until the read is
    // done.
    SDL_Texture* saved = SDL_GetRenderTarget(r_);
    if (saved) SDL_SetRenderTarget(r_, nullptr);
    Vec2 size = ScreenSize();
    width = static_cast<int>(size.x);
    height = static_cast<int>(size.y);
    // Four bytes per pixel with no row padding, which is why the pitch passed below is width * 4.
    rgba.assign(static_cast<size_t>(width) * height * 4, 0);
    SDL_RenderSetClipRect(r_, nullptr);
    int rc = SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4);
    if (saved) SDL_SetRenderTarget(r_, saved);
    if (rc != 0) slog::Warn(std::string("[render] cannot read pixels: ") + SDL_GetError());
    return rc == 0;
  }

 private:
  SDL_Renderer* r_;
  // Owned, and set for the offscreen driver; null for a window, where ScreenSize asks SDL instead.
  SDL_Surface* surface_;
  const char* name_;
  // Not owned; null means the screen. TargetSize dereferences it, so a target must outlive its
  // binding.
  Texture* target_ = nullptr;
  // Kept between calls so that DrawTriangles reuses its capacity.
  std::vector<SDL_Vertex> verts_;
};

}  // namespace

std::unique_ptr<Renderer> CreateOffscreenRenderer(int width, int height) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) {
    slog::Error(std::string("[render] cannot create offscreen surface: ") + SDL_GetError());
    return nullptr;
  }
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
  if (!r) {
    slog::Error(std::string("[render] cannot create software renderer: ") + SDL_GetError());
    // Nothing else owns the surface until SdlRenderer is built, so this path has to free it.
    SDL_FreeSurface(s);
    return nullptr;
  }
  return std::make_unique<SdlRenderer>(r, s, "offscreen");
}

std::unique_ptr<Renderer> CreateWindowRenderer(SDL_Window* window) {
  if (!window) return nullptr;
  SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
  // Software is the fallback when no accelerated driver starts. Both attempts ask for target
  // textures, which SetTarget relies on.
  if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  if (!r) {
    slog::Error(std::string("[render] cannot create a renderer for the window: ") + SDL_GetError());
    return nullptr;
  }
  return std::make_unique<SdlRenderer>(r, nullptr, "window");
}

}  // namespace engine::render
