// The raster cache: an SVG drawn once is read back on later loads, never a stale picture.
#include "platform/engine/render/raster_cache.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/render/texture.h"

namespace fs = std::filesystem;
using engine::render::RasterCache;
using engine::render::Texture;

namespace {

const char* kBlue =
    "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='20'><rect width='40' height='20' fill='#31a4df'/></svg>";
const char* kRed =
    "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='20'><rect width='40' height='20' fill='#d43d4f'/></svg>";

class RasterCacheTest : public ::testing::Test {
 protected:
  // The folder name carries the process id, so test processes running side by side don't share
  // files; remove_all clears what an earlier run with the same id left behind. The "cache"
  // subfolder is only named here, not created, and WithNoFolderNothingIsStored relies on that.
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("skylatch_raster_test_" + std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
    RasterCache::SetDirectory(root_ / "cache");
  }
  void TearDown() override {
    // The cache folder is a static setting that outlives the fixture, so it is cleared before the
    // folder it names is deleted.
    RasterCache::SetDirectory({});
    fs::remove_all(root_);
  }
  // Writes to the same art.svg on each call, so a second call replaces the content under an
  // unchanged path. The temporary stream closes at the end of its statement, which puts the text
  // on disk before the path is returned.
  std::string Svg(const char* text) {
    const auto p = root_ / "art.svg";
    std::ofstream(p) << text;
    return p.string();
  }
  // Packs the first three bytes of a 4-byte pixel as 0xRRGGBB and drops alpha: bytes 31 a4 df give
  // 0x31a4df. Rows are stepped by pitch because a surface may pad them. A missing surface gives 0,
  // the same as black, so the tests compare against other colours.
  static uint32_t PixelAt(const Texture& t, int x, int y) {
    SDL_Surface* s = t.Surface();
    if (!s) return 0;
    const auto* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
    return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
  }
  size_t Entries() const {
    size_t n = 0;
    std::error_code ec;
    // With the error_code overload a missing folder yields an end iterator, so the count is 0
    // instead of an exception.
    for (const auto& e : fs::directory_iterator(root_ / "cache", ec)) n += e.path().extension() == ".rgba";
    return n;
  }
  fs::path root_;
};

TEST_F(RasterCacheTest, LaterLoadsReadTheStoredPixelsInsteadOfRasterising) {
  const std::string path = Svg(kBlue);
  auto first = Texture::Load(path);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(PixelAt(*first, 5, 5), 0x31a4dfu);
  // The entry is looked up by the SVG text and requested size, not by the file's path; 0, 0
  // matches a load at the art's own size.
  const fs::path entry = RasterCache::EntryFor(kBlue, 0, 0);
  ASSERT_TRUE(fs::exists(entry));

  // Paint the stored entry green: a load that shows green read the entry, not the SVG.
  {
    // Opening for both in and out keeps the existing bytes, so the 12 bytes before the pixels and
    // the file length stay valid while 40 * 20 * 4 = 3200 bytes are overwritten.
    std::fstream f(entry, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(12);
    for (int i = 0; i < 40 * 20; ++i) f.write("\x00\xff\x00\xff", 4);
  }
  auto second = Texture::Load(path);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->Width(), 40);
  EXPECT_EQ(second->Height(), 20);
  EXPECT_EQ(PixelAt(*second, 5, 5), 0x00ff00u);
  EXPECT_FLOAT_EQ(second->AlphaAt(39, 19), 1);
}

TEST_F(RasterCacheTest, AChangedFileOrAnotherSizeIsRasterisedAfresh) {
  const std::string path = Svg(kBlue);
  auto blue = Texture::Load(path);
  ASSERT_NE(blue, nullptr);
  EXPECT_EQ(Entries(), 0u);  // pixels, and entries, are made when first needed
  EXPECT_EQ(PixelAt(*blue, 5, 5), 0x31a4dfu);
  Svg(kRed);  // the same path, new content
  auto red = Texture::Load(path);
  ASSERT_NE(red, nullptr);
  EXPECT_EQ(PixelAt(*red, 5, 5), 0xd43d4fu);
  // Height 0 follows the aspect ratio: 80 / 40 * 20 = 40. The pixel at (70, 30) lies outside the
  // 40x20 picture, so only a larger raster can supply it.
  auto large = Texture::LoadSvg(path, 80, 0);
  ASSERT_NE(large, nullptr);
  EXPECT_EQ(large->Width(), 80);
  EXPECT_EQ(large->Height(), 40);
  EXPECT_EQ(PixelAt(*large, 70, 30), 0xd43d4fu);
  // One entry each for blue at its own size, red at its own size and red at 80 wide.
  EXPECT_EQ(Entries(), 3u);
  auto again = Texture::LoadSvg(path, 80, 0);
  EXPECT_EQ(again->Width(), 80);
  EXPECT_EQ(PixelAt(*again, 70, 30), 0xd43d4fu);
}

TEST_F(RasterCacheTest, ABrokenOrVanishedEntryFallsBackToTheSvg) {
  const std::string path = Svg(kBlue);
  auto first = Texture::Load(path);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(PixelAt(*first, 5, 5), 0x31a4dfu);
  const fs::path entry = RasterCache::EntryFor(kBlue, 0, 0);
  // What remains is the 12 leading bytes and 88 of the 3200 pixel bytes, so the start of the file
  // still looks whole and only its length gives it away.
  fs::resize_file(entry, 100);  // cut short
  auto fromSvg = Texture::Load(path);
  ASSERT_NE(fromSvg, nullptr);
  EXPECT_EQ(PixelAt(*fromSvg, 5, 5), 0x31a4dfu);
  EXPECT_EQ(fs::file_size(entry), 12u + 40 * 20 * 4);  // written again

  // The size was read from the entry; the pixels are read later, and the entry is gone by then.
  auto lazy = Texture::Load(path);
  fs::remove(entry);
  EXPECT_EQ(PixelAt(*lazy, 5, 5), 0x31a4dfu);
}

TEST_F(RasterCacheTest, WithNoFolderNothingIsStored) {
  RasterCache::SetDirectory({});
  EXPECT_TRUE(RasterCache::EntryFor(kBlue, 0, 0).empty());
  auto t = Texture::Load(Svg(kBlue));
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(PixelAt(*t, 5, 5), 0x31a4dfu);
  EXPECT_FALSE(fs::exists(root_ / "cache"));
}

}  // namespace
