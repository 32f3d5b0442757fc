#pragma once
// Fonts for Text: NanumGothic (regular and bold) from the font folder, which is
// $SKYLATCH_FONT_DIR, a folder set by the game, or Debian's fonts-nanum location. Fonts open
// once per size; glyph advances are cached. Works without a display.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

struct _TTF_Font;

namespace engine::ui {

class Font {
 public:
  Font(_TTF_Font* font, int size);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  _TTF_Font* Native() const { return font_; }
  int Size() const { return size_; }
  float LineSkip() const { return line_skip_; }
  float Ascent() const { return ascent_; }
  // Horizontal advance of a code point in pixels (cached).
  float Advance(uint32_t codepoint);

 private:
  _TTF_Font* font_;
  int size_;
  float line_skip_;
  float ascent_;
  std::unordered_map<uint32_t, float> advances_;
};

class FontLibrary {
 public:
  static FontLibrary& Get();
  static constexpr const char* kDefaultDir = "/usr/share/fonts/truetype/nanum";

  // Overrides the folder (the game's setting); empty restores the default lookup.
  void SetDirectory(std::string dir);
  std::string Directory() const;
  // The font of a pixel size; nullptr (logged once) when the font file cannot be opened.
  Font* Get(int size, bool bold);

 private:
  FontLibrary();
  ~FontLibrary();
  std::string dir_;
  bool ttf_ready_ = false;
  bool warned_ = false;
  std::unordered_map<int, std::unique_ptr<Font>> fonts_;  // key: size * 2 + bold
};

}  // namespace engine::ui
