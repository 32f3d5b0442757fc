/*
 * Opens font faces through SDL_ttf on demand and measures their glyphs. The library keeps one Font
 * per size and weight and owns it, and each Font closes its native handle, so callers only borrow
 * the pointers.
 */
#include "platform/engine/ui/font.h"

#include <SDL_ttf.h>

#include <cstdlib>

#include "platform/log/log.h"

namespace engine::ui {

Font::Font(TTF_Font* font, int size) : font_(font), size_(size) {
  line_skip_ = static_cast<float>(TTF_FontLineSkip(font));
  ascent_ = static_cast<float>(TTF_FontAscent(font));
}

Font::~Font() { TTF_CloseFont(font_); }

float Font::Advance(uint32_t cp) {
  auto it = advances_.find(cp);
  if (it != advances_.end()) return it->second;
  int minx, maxx, miny, maxy, advance = 0;
  // A glyph without metrics advances by half the size, rounded down: 12 for size 25. The fallback
  // is cached like a real advance.
  if (TTF_GlyphMetrics32(font_, cp, &minx, &maxx, &miny, &maxy, &advance) != 0) advance = size_ / 2;
  return advances_[cp] = static_cast<float>(advance);
}

FontLibrary& FontLibrary::Get() {
  static FontLibrary lib;
  return lib;
}

FontLibrary::FontLibrary() {
  if (TTF_WasInit() || TTF_Init() == 0)
    ttf_ready_ = true;
  else
    slog::Error(std::string("[ui] cannot start the font library: ") + TTF_GetError());
}

FontLibrary::~FontLibrary() {
  // Fonts must close while SDL_ttf is still running, so they go before TTF_Quit.
  fonts_.clear();
  if (ttf_ready_) TTF_Quit();
}

void FontLibrary::SetDirectory(std::string dir) {
  dir_ = std::move(dir);
  // Frees every Font handed out so far; callers must fetch theirs again after a change of folder.
  fonts_.clear();
  warned_ = false;
}

std::string FontLibrary::Directory() const {
  if (!dir_.empty()) return dir_;
  if (const char* env = std::getenv("SKYLATCH_FONT_DIR"); env && *env) return env;
  return kDefaultDir;
}

Font* FontLibrary::Get(int size, bool bold) {
  if (!ttf_ready_ || size <= 0) return nullptr;
  size = std::min(size, 512);
  // Size 24 gives 48 for regular and 49 for bold. Requests above 512 share the entry for 512.
  int key = size * 2 + (bold ? 1 : 0);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second.get();
  std::string base = Directory() + "/";
  TTF_Font* f = TTF_OpenFont((base + (bold ? "NanumGothicBold.ttf" : "NanumGothic.ttf")).c_str(), size);
  if (!f && bold) {
    // No bold file: the regular face with a synthetic bold.
    f = TTF_OpenFont((base + "NanumGothic.ttf").c_str(), size);
    if (f) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
  }
  if (!f) {
    if (!warned_) slog::Error("[ui] cannot open NanumGothic in " + Directory() + ": " + TTF_GetError());
    warned_ = true;
    // A failure is not cached: later calls try the file again but stay silent until SetDirectory
    // resets the flag.
    return nullptr;
  }
  auto& slot = fonts_[key];
  slot = std::make_unique<Font>(f, size);
  return slot.get();
}

}  // namespace engine::ui
