#pragma once
// A label: UTF-8 text (Hangul included) in NanumGothic, laid out in the object's rect with
// wrapping, alignment, '\n' breaks, colour and <sprite=N> tags from a sprite sheet (see
// rich_text.h). Layout and the rasterised lines are kept until a property changes, so an
// unchanged label costs nothing to draw again.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/render/sprite.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/text_layout.h"

namespace engine::ui {

class Text : public Graphic {
 public:
  using Alignment = TextAlignment;

  Text();
  const char* TypeName() const override { return "Text"; }

  const std::string& GetText() const { return text_; }
  void SetText(std::string text);
  int FontSize() const { return settings_.font_size; }
  void SetFontSize(int size);
  bool Bold() const { return settings_.bold; }
  void SetBold(bool on);
  Alignment GetAlignment() const { return settings_.alignment; }
  void SetAlignment(Alignment a);
  bool Wrap() const { return settings_.wrap; }
  void SetWrap(bool on);
  float LineSpacing() const { return settings_.line_spacing; }
  void SetLineSpacing(float s);
  bool RichText() const { return settings_.rich; }
  void SetRichText(bool on);
  // Sprites for <sprite=N>; when empty, the default sheet.
  void SetSpriteSheet(std::vector<render::Sprite> sheet);
  static void SetDefaultSpriteSheet(std::vector<render::Sprite> sheet);
  static const std::vector<render::Sprite>& DefaultSpriteSheet();

  // Width of the text on one line per '\n' (no wrapping), and its height wrapped at the
  // rect's current width.
  float PreferredWidth();
  float PreferredHeight();
  // The layout at the current rect size.
  const TextLayout& Layout();

  void Paint(Painter& painter) override;

  // Lines rasterised since start (tests check that unchanged text is not redrawn).
  static uint64_t RasterisedLineCount();
  // Forgets the rasterised lines shared by every label and the default sprite sheet.
  static void ForgetSharedLines();

 private:
  struct Piece {
    render::TexturePtr texture;  // null for a sprite piece
    render::Sprite sprite;
    Rect rect;  // from the rect's top-left, y down, in canvas units
    bool has_color = false;
    Color color;
  };
  void Invalidate();
  const std::vector<render::Sprite>& Sheet() const;
  void BuildPieces();

  std::string text_;
  TextSettings settings_;
  std::vector<render::Sprite> sheet_;
  std::vector<RichItem> items_;
  bool items_dirty_ = true;
  TextLayout layout_;
  Vec2 layout_size_{-1, -1};
  bool layout_dirty_ = true;
  std::vector<Piece> pieces_;
  bool pieces_dirty_ = true;
  uint64_t sheet_version_ = 0;
};

}  // namespace engine::ui
