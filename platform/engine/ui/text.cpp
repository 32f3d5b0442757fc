/*
 * Draws a label in stages, each cached until something it depends on changes: text to items, items
 * to lines, lines to placed pieces, pieces to quads. Setters only mark stages stale. Layout redoes
 * the first two on demand, and Paint calls it before BuildPieces because a new layout makes the
 * pieces stale as well. Glyph runs are cached across labels, and labels without a sheet of their
 * own share a default one.
 */
#include "platform/engine/ui/text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <list>
#include <unordered_map>

#include "platform/engine/game_object.h"
#include "platform/engine/ui/font.h"
#include "platform/engine/ui/painter.h"

namespace engine::ui {
namespace {

std::vector<render::Sprite>& DefaultSheet() {
  static std::vector<render::Sprite> sheet;
  return sheet;
}
// Raised whenever the default sheet is replaced. Layout compares it with the version the label
// last saw, so no list of labels has to be kept.
uint64_t default_sheet_version = 1;
uint64_t rasterised = 0;

// Rasterised glyph runs shared by every label: (size, bold, text) -> white texture, least
// recently used dropped first.
class LineCache {
 public:
  static LineCache& Get() {
    static LineCache c;
    return c;
  }
  // Gives null when the font or the rasterising fails and doesn't store that, so the next call
  // tries again. Colour isn't part of the key because runs are white and tinted when drawn.
  render::TexturePtr Find(int size, bool bold, const std::string& utf8) {
    // Size 24 with text Hi gives 24:Hi, in bold 24b:Hi. The size ends at the first non-digit, so
    // no text can imitate another size or weight.
    std::string key = std::to_string(size) + (bold ? "b:" : ":") + utf8;
    auto it = map_.find(key);
    if (it != map_.end()) {
      // Splicing moves the node without invalidating the iterator stored in the map.
      order_.splice(order_.begin(), order_, it->second.second);
      return it->second.first;
    }
    Font* f = FontLibrary::Get().Get(size, bold);
    if (!f) return nullptr;
    SDL_Surface* s = TTF_RenderUTF8_Blended(f->Native(), utf8.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) return nullptr;
    ++rasterised;
    render::TexturePtr t = render::Texture::FromSurface(s, "text");
    order_.push_front(key);
    map_[key] = {t, order_.begin()};
    while (map_.size() > kCapacity) {
      // The map entry goes first, since the list node holds the key needed to find it.
      map_.erase(order_.back());
      order_.pop_back();
    }
    return t;
  }
  void Clear() {
    map_.clear();
    order_.clear();
  }

 private:
  static constexpr size_t kCapacity = 2048;
  std::list<std::string> order_;
  std::unordered_map<std::string, std::pair<render::TexturePtr, std::list<std::string>::iterator>> map_;
};

}  // namespace

Text::Text() = default;

uint64_t Text::RasterisedLineCount() { return rasterised; }

void Text::ForgetSharedLines() {
  LineCache::Get().Clear();
  SetDefaultSpriteSheet({});
}

void Text::Invalidate() {
  layout_dirty_ = true;
  pieces_dirty_ = true;
  if (Owner()) Owner()->MarkLayoutChanged();  // the preferred size may have changed
}

void Text::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  items_dirty_ = true;
  Invalidate();
}
void Text::SetFontSize(int size) {
  size = std::clamp(size, 1, 512);
  if (size == settings_.font_size) return;
  settings_.font_size = size;
  Invalidate();
}
void Text::SetBold(bool on) {
  if (on == settings_.bold) return;
  settings_.bold = on;
  // The parser stamps bold on each item, so the text has to be parsed again, not just laid out.
  items_dirty_ = true;
  Invalidate();
}
void Text::SetAlignment(Alignment a) {
  if (a == settings_.alignment) return;
  settings_.alignment = a;
  Invalidate();
}
void Text::SetWrap(bool on) {
  if (on == settings_.wrap) return;
  settings_.wrap = on;
  Invalidate();
}
void Text::SetLineSpacing(float s) {
  // The negated test refuses NaN along with zero and negative values.
  if (s == settings_.line_spacing || !(s > 0)) return;
  settings_.line_spacing = s;
  Invalidate();
}
void Text::SetRichText(bool on) {
  if (on == settings_.rich) return;
  settings_.rich = on;
  items_dirty_ = true;
  Invalidate();
}
void Text::SetSpriteSheet(std::vector<render::Sprite> sheet) {
  sheet_ = std::move(sheet);
  // Items hold sheet indices, not sprites, so a new sheet needs a new layout but no new parse.
  Invalidate();
}
void Text::SetDefaultSpriteSheet(std::vector<render::Sprite> sheet) {
  DefaultSheet() = std::move(sheet);
  ++default_sheet_version;
}
const std::vector<render::Sprite>& Text::DefaultSpriteSheet() { return DefaultSheet(); }

const std::vector<render::Sprite>& Text::Sheet() const { return sheet_.empty() ? DefaultSheet() : sheet_; }

const TextLayout& Text::Layout() {
  if (items_dirty_) {
    items_ = ParseRichText(text_, settings_.rich, settings_.bold);
    items_dirty_ = false;
  }
  Vec2 size = Owner() ? GetTransform().Size() : Vec2{0, 0};
  // Has to come before the layout test below, which picks up the flag Invalidate sets.
  if (sheet_.empty() && sheet_version_ != default_sheet_version) {
    sheet_version_ = default_sheet_version;
    Invalidate();
  }
  if (layout_dirty_ || size != layout_size_) {
    std::vector<float> aspects;
    for (const render::Sprite& s : Sheet()) {
      Vec2 p = s.PixelSize();
      aspects.push_back(p.y > 0 ? p.x / p.y : 0);
    }
    layout_ = LayoutText(items_, settings_, size.x, size.y, aspects);
    layout_size_ = size;
    layout_dirty_ = false;
    pieces_dirty_ = true;
  }
  return layout_;
}

float Text::PreferredWidth() {
  // Called to bring items_ up to date for the separate unwrapped layout below; layout_ keeps the
  // result for the real rect.
  const TextLayout& l = Layout();
  (void)l;
  TextSettings one_line = settings_;
  one_line.wrap = false;
  std::vector<float> aspects;
  for (const render::Sprite& s : Sheet()) {
    Vec2 p = s.PixelSize();
    aspects.push_back(p.y > 0 ? p.x / p.y : 0);
  }
  return LayoutText(items_, one_line, 0, 0, aspects).width;
}

// Laid out at the rect's current size, so with wrapping on, settle the width before asking.
float Text::PreferredHeight() { return Layout().height; }

void Text::BuildPieces() {
  pieces_.clear();
  const TextLayout& l = layout_;
  const auto& sheet = Sheet();
  float sprite_h = static_cast<float>(settings_.font_size);
  for (size_t i = 0; i < l.lines.size(); ++i) {
    const TextLine& line = l.lines[i];
    float top = l.top + l.line_height * static_cast<float>(i);
    for (const TextSegment& seg : line.segments) {
      Piece p;
      p.has_color = seg.has_color;
      p.color = seg.color;
      if (seg.is_sprite) {
        // A skipped sprite leaves a gap in the line, as later segments carry their own x.
        if (seg.sprite < 0 || seg.sprite >= static_cast<int>(sheet.size()) || !sheet[seg.sprite].Valid()) continue;
        p.sprite = sheet[seg.sprite];
        // Sits on the baseline like a capital letter.
        float y = top + l.ascent - sprite_h * 0.9f;
        // At font size 20 the box starts 18 above the baseline and ends 2 below it.
        p.rect = {line.x + seg.x, y, seg.width, sprite_h};
        pieces_.push_back(std::move(p));
        continue;
      }
      // Without trailing spaces, runs that differ only there share one cached texture.
      std::string trimmed = seg.utf8;
      while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
      if (trimmed.empty()) continue;
      p.texture = LineCache::Get().Find(settings_.font_size, seg.bold, trimmed);
      if (!p.texture) continue;
      // Takes the texture's own size, not the segment's width, so the glyphs aren't stretched.
      p.rect = {line.x + seg.x, top, static_cast<float>(p.texture->Width()), static_cast<float>(p.texture->Height())};
      pieces_.push_back(std::move(p));
    }
  }
  pieces_dirty_ = false;
}

void Text::Paint(Painter& painter) {
  Layout();
  if (pieces_dirty_) BuildPieces();
  Color c = EffectiveColor();
  if (c.a <= 0) return;
  render::BlendMode blend = material_ ? material_->Blend() : render::BlendMode::Blend;
  Rect r = GetTransform().LocalRect();
  Mat4 w = GetTransform().WorldMatrix();
  float top = r.y + r.h;
  for (const Piece& p : pieces_) {
    // Piece rects run down from the rect's top-left corner.
    float x0 = r.x + p.rect.x, x1 = x0 + p.rect.w;
    // With the rect's top at 50, a piece at y 10 that is 20 high spans 20 to 40.
    float y1 = top - p.rect.y, y0 = y1 - p.rect.h;
    Vec3 corners[4] = {w.TransformPoint({x0, y0, 0}), w.TransformPoint({x0, y1, 0}), w.TransformPoint({x1, y1, 0}),
                       w.TransformPoint({x1, y0, 0})};
    Color tint = c;
    // A colour tag replaces the label's colour, but its alpha is multiplied by the label's, so
    // tagged runs fade along with the rest.
    if (p.has_color) tint = {p.color.r, p.color.g, p.color.b, p.color.a * c.a};
    if (p.texture) {
      painter.NoteDrawn(p.texture.get(), corners[0], corners[3], corners[1],
                        {static_cast<float>(p.texture->Width()), static_cast<float>(p.texture->Height())});
      painter.DrawQuad(p.texture.get(), corners, {0, 0, 1, 1}, tint, blend);
    } else {
      // BuildPieces keeps only pieces with a texture or a valid sprite, so a piece without a
      // texture is a sprite here.
      Rect s = p.sprite.SourceRect();
      painter.NoteDrawn(p.sprite.texture.get(), corners[0], corners[3], corners[1], {s.w, s.h});
      float tw = static_cast<float>(p.sprite.texture->Width()), th = static_cast<float>(p.sprite.texture->Height());
      // Sprites keep their own colours; only the alpha follows the label.
      Color st{1, 1, 1, c.a};
      painter.DrawQuad(p.sprite.texture.get(), corners, {s.x / tw, s.y / th, s.w / tw, s.h / th}, st, blend);
    }
  }
}

}  // namespace engine::ui
