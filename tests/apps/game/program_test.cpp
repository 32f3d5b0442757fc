#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <string>

namespace {

int RunGame(const std::string& args) {
  // No display at all: headless and offscreen runs must not need one. The player's data and
  // the relay port are the test's own, so parallel tests and a real game never meet.
  static const std::string data = [] {
    char tmpl[] = "/tmp/skylatch_program_XXXXXX";
    return std::string(mkdtemp(tmpl));
  }();
  std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER= " + std::string(SKYLATCH_BINARY) +
                    " --data-dir " + data + " --relay-port 27391 " + args;
  int rc = std::system(cmd.c_str());
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

TEST(Program, HeadlessRunsWithoutADisplay) {
  EXPECT_EQ(RunGame("--headless --frames 5"), 0);
  EXPECT_EQ(RunGame("--frames nope"), 2);
  EXPECT_EQ(RunGame("--bogus"), 2);
}

TEST(Program, ScreenshotWritesTheLastFrame) {
  const char* build = std::getenv("SKYLATCH_BUILD_DIR");
  std::filesystem::path dir = std::filesystem::path(build ? build : ".") / "screenshots";
  std::filesystem::create_directories(dir);
  std::string png = (dir / "skylatch_intro.png").string();
  std::filesystem::remove(png);
  ASSERT_EQ(RunGame("--headless --screenshot " + png + " --frames 3"), 0);
  SDL_Surface* s = IMG_Load(png.c_str());
  ASSERT_NE(s, nullptr) << IMG_GetError();
  EXPECT_EQ(s->w, 1080);
  EXPECT_EQ(s->h, 1920);
  SDL_FreeSurface(s);
}

}  // namespace
