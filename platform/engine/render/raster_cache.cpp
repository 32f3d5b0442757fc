/*
 * Stores rasterised pictures as small files, each a 12-byte header followed by tightly packed RGBA
 * rows. EntryFor turns content and requested size into a path, Write fills that path, and ReadSize
 * and ReadPixels both go through OpenEntry, which rejects a file whose header and length disagree.
 * The directory is the one piece of shared state: while it is empty EntryFor returns an empty
 * path, which the read and write calls treat as nothing to do.
 */
#include "platform/engine/render/raster_cache.h"

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <system_error>

namespace engine::render {
namespace fs = std::filesystem;

namespace {

constexpr std::array<char, 4> kMagic = {'S', 'K', 'Y', 'R'};
constexpr size_t kHeader = 12;
constexpr int kMaxSide = 16384;

fs::path& DirectoryRef() {
  static fs::path directory;
  return directory;
}

// Assembled byte by byte, so the file format stays little-endian whatever the host's byte order:
// 00 01 00 00 reads as 256.
uint32_t ReadU32(const unsigned char* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void PutU32(unsigned char* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Opens an entry and checks its header against its length.
File OpenEntry(const fs::path& entry, int& width, int& height) {
  File f(std::fopen(entry.c_str(), "rb"));
  if (!f) return nullptr;
  unsigned char header[kHeader];
  if (std::fread(header, 1, kHeader, f.get()) != kHeader || std::memcmp(header, kMagic.data(), 4) != 0) return nullptr;
  const uint32_t w = ReadU32(header + 4), h = ReadU32(header + 8);
  // Bounding the sides before they are used keeps the int conversions and the size arithmetic
  // below in range.
  if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) return nullptr;
  std::error_code ec;
  const auto size = fs::file_size(entry, ec);
  // The length must match exactly, which catches truncated files: a 2 x 3 picture needs 12 + 2 * 3
  // * 4 = 36 bytes. The outputs are set only after this check, so a failed open leaves them
  // untouched.
  if (ec || size != kHeader + uint64_t(w) * h * 4) return nullptr;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return f;
}

}  // namespace

void RasterCache::SetDirectory(fs::path directory) { DirectoryRef() = std::move(directory); }

const fs::path& RasterCache::Directory() { return DirectoryRef(); }

fs::path RasterCache::DefaultDirectory() {
  // A relative XDG_CACHE_HOME is ignored and HOME is tried instead. With neither usable the result
  // is empty, which as a directory turns the cache off.
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/') return fs::path(xdg) / "skylatch" / "raster";
  if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".cache" / "skylatch" / "raster";
  return {};
}

uint64_t RasterCache::Hash(std::string_view bytes) {
  // The folder is the player's own: the hash tells contents apart, it guards nothing.
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

fs::path RasterCache::EntryFor(std::string_view svg, int width, int height) {
  return EntryFor(RasterKey{Hash(svg), svg.size()}, width, height);
}

fs::path RasterCache::EntryFor(const RasterKey& key, int width, int height) {
  if (DirectoryRef().empty()) return {};
  // The rasteriser's version is part of the key: a new SDL_image draws its own pictures.
  char name[128];
  // The name carries the size asked for, not the size drawn: a 0 x 0 request stays 0x0 here, and
  // the real size comes from the header.
  std::snprintf(name, sizeof name, "%016llx-%zu-%dx%d-img%d.%d.%d.rgba", static_cast<unsigned long long>(key.hash),
                key.bytes, width, height, SDL_IMAGE_MAJOR_VERSION, SDL_IMAGE_MINOR_VERSION, SDL_IMAGE_PATCHLEVEL);
  return DirectoryRef() / name;
}

bool RasterCache::ReadSize(const fs::path& entry, int& width, int& height) {
  return !entry.empty() && OpenEntry(entry, width, height) != nullptr;
}

SDL_Surface* RasterCache::ReadPixels(const fs::path& entry) {
  int w = 0, h = 0;
  File f = entry.empty() ? nullptr : OpenEntry(entry, w, h);
  if (!f) return nullptr;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  const size_t row = size_t(w) * 4;
  for (int y = 0; y < h; ++y) {
    // Rows are placed by pitch, since a surface row may be longer than its w * 4 bytes of pixels.
    // OpenEntry has left the file position just past the header.
    if (std::fread(static_cast<unsigned char*>(s->pixels) + size_t(y) * s->pitch, 1, row, f.get()) != row) {
      SDL_FreeSurface(s);
      return nullptr;
    }
  }
  return s;
}

void RasterCache::Write(const fs::path& entry, const SDL_Surface* rgba) {
  if (entry.empty() || !rgba || rgba->format->format != SDL_PIXELFORMAT_RGBA32) return;
  std::error_code ec;
  fs::create_directories(entry.parent_path(), ec);
  // The process id keeps two processes writing the same entry from sharing a temporary file. It
  // sits beside the entry, so the rename stays within one folder.
  const fs::path temp = entry.string() + ".tmp" + std::to_string(getpid());
  {
    // The inner scope closes the file before it is renamed.
    File f(std::fopen(temp.c_str(), "wb"));
    if (!f) return;
    unsigned char header[kHeader];
    std::memcpy(header, kMagic.data(), 4);
    PutU32(header + 4, static_cast<uint32_t>(rgba->w));
    PutU32(header + 8, static_cast<uint32_t>(rgba->h));
    bool ok = std::fwrite(header, 1, kHeader, f.get()) == kHeader;
    const size_t row = size_t(rgba->w) * 4;
    for (int y = 0; ok && y < rgba->h; ++y)
      ok = std::fwrite(static_cast<const unsigned char*>(rgba->pixels) + size_t(y) * rgba->pitch, 1, row, f.get()) == row;
    // fwrite may only have filled the stdio buffer, so a late error such as a full disk can
    // surface here, while the temporary file can still be dropped.
    ok = ok && std::fflush(f.get()) == 0;
    if (!ok) {
      f.reset();
      fs::remove(temp, ec);
      return;
    }
  }
  fs::rename(temp, entry, ec);
  if (ec) fs::remove(temp, ec);
}

}  // namespace engine::render
