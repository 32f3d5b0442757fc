#pragma once
// Rasterised SVGs kept on disk, so a start that has drawn an image before reads its pixels
// back instead of rasterising the SVG again. An entry is keyed by the SVG file's content hash
// and byte size and by the raster size asked for: a changed file gets a new key, never a
// stale picture. One file per entry, <directory>/<hash>-<bytes>-<w>x<h>.rgba: "SKYR", width
// and height (32-bit little-endian), then the RGBA rows, top row first. Entries are written
// to a temporary file and renamed, so processes sharing the folder never read half a file.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

struct SDL_Surface;

namespace engine::render {

// What names an SVG's bytes in an entry: their content hash and length.
struct RasterKey {
  uint64_t hash = 0;
  size_t bytes = 0;
};

class RasterCache {
 public:
  // Where entries live; an empty path (the default) keeps nothing.
  static void SetDirectory(std::filesystem::path directory);
  static const std::filesystem::path& Directory();
  // $XDG_CACHE_HOME/skylatch/raster, or ~/.cache/skylatch/raster.
  static std::filesystem::path DefaultDirectory();

  // The entry's file for these SVG bytes at this raster size (0 x 0: the SVG's own size), or
  // an empty path when the cache is off.
  static std::filesystem::path EntryFor(std::string_view svg, int width, int height);
  static std::filesystem::path EntryFor(const RasterKey& key, int width, int height);
  // The content hash entries are keyed by (FNV-1a, 64 bits: a key, not a defence).
  static uint64_t Hash(std::string_view bytes);
  // The size stored in an entry; false when there is none or it is broken.
  static bool ReadSize(const std::filesystem::path& entry, int& width, int& height);
  // The entry's pixels as a new RGBA32 surface; nullptr when missing or broken.
  static SDL_Surface* ReadPixels(const std::filesystem::path& entry);
  // Stores an RGBA32 surface; a failure only means the next start rasterises again.
  static void Write(const std::filesystem::path& entry, const SDL_Surface* rgba);
};

}  // namespace engine::render
