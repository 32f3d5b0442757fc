#pragma once
// A list of every texture alive with the pixels it holds against the size it is drawn at on
// the reference screen, for debug dumps and the memory benchmark (never the player's path).
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace engine::render {

struct TextureRow {
  std::string name;
  int width = 0, height = 0;              // layout
  int held_width = 0, held_height = 0;    // pixels held now (0: none)
  int drawn_width = 0, drawn_height = 0;  // largest drawn on the reference screen (0: never)
  uint64_t bytes = 0;                     // of the pixels held
  // "fits" (held at most a rounding step above drawn), "above" (held larger than drawn, or
  // held and never drawn), "none" (no pixels held), "made" (pixels made at a size of their own:
  // text runs, render targets, copies handed in).
  std::string state;
};

struct TextureSummary {
  int textures = 0, holding = 0, above = 0;
  uint64_t bytes = 0, above_bytes = 0;
  uint64_t beyond_drawn_bytes = 0;  // what the held pixels of file textures take beyond their drawn size
};

std::vector<TextureRow> TextureRows();
TextureSummary Summarise(const std::vector<TextureRow>& rows);
// One line a texture, largest first, then a "summary" line the benchmark reads.
void WriteTextureReport(std::ostream& out);

}  // namespace engine::render
