/*
 * Builds a small asset tree on disk for each test and checks how the shared catalogue finds,
 * loads, counts and releases what is in it. A load only starts in the call: its status, result and
 * callback arrive in a later Step, so the tests look once before stepping and again after. The
 * catalogue outlives each test, which is why the tests hand their references back or use keys that
 * fail where they check the counts.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/assets/catalogue.h"
#include "platform/log/log.h"
#include "tests/platform/engine/input/ui_fixture.h"

using assets::Catalogue;
using assets::Status;
using engine::GameObject;
namespace fs = std::filesystem;

namespace {

class CatalogueTest : public uitest::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    // The process id keeps test processes that run at the same time out of each other's files.
    root_ = fs::temp_directory_path() / ("skylatch_assets_" + std::to_string(getpid()));
    fs::create_directories(root_ / "InGame/FieldObject");
    fs::create_directories(root_ / "UI/Ingame");
    fs::create_directories(root_ / "Cards");
    std::ofstream(root_ / "InGame/FieldObject/RunnerFieldDummy.prefab.json")
        << R"({"name": "Dummy", "children": [{"name": "Model"}]})";
    WritePng(root_ / "Cards/22000011.png", 64, 32);
    WritePng(root_ / "UI/Ingame/ingame_sheet.png", 128, 128);
    // The second "icon" repeats a name, and "outside" does not fit the 128 by 128 image: 120 + 64
    // is 184. Of the four entries, two are left after loading.
    std::ofstream(root_ / "UI/Ingame/ingame_sheet.sheet.json") << R"({"sprites": [
        {"name": "icon", "rect": [0, 0, 32, 32]},
        {"name": "frame", "rect": [32, 0, 64, 64], "border": [8, 8, 8, 8]},
        {"name": "icon", "rect": [64, 64, 16, 16]},
        {"name": "outside", "rect": [120, 120, 64, 64]}]})";
    Catalogue::Get().SetRoot(root_);
  }
  void TearDown() override {
    fs::remove_all(root_);
    UiFixture::TearDown();
  }
  // Fills the image with one opaque colour; the tests look only at its size.
  static void WritePng(const fs::path& path, int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 40, 40, 255));
    IMG_SavePNG(s, path.string().c_str());
    SDL_FreeSurface(s);
  }
  fs::path root_;
};

TEST_F(CatalogueTest, KeysMapToFilesAndUnsafeKeysNeverExist) {
  auto& c = Catalogue::Get();
  EXPECT_TRUE(c.Exists("InGame/FieldObject/RunnerFieldDummy.prefab"));
  EXPECT_TRUE(c.Exists("Cards/22000011.png"));
  EXPECT_FALSE(c.Exists("Cards/99999999.png"));
  // This path leaves the root and comes back to a file that does exist, so the refusal comes from
  // the form of the key and not from a missing file.
  EXPECT_FALSE(c.Exists("../" + root_.filename().string() + "/Cards/22000011.png"));
  EXPECT_FALSE(c.Exists("/etc/passwd"));
  // An image key falls back to the SVG of the same name.
  std::ofstream(root_ / "Cards/slot_dummy.svg") << "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'/>";
  // Only the SVG was written, so the .png key has to resolve to it.
  EXPECT_EQ(c.Locate("Cards/slot_dummy.png"), root_ / "Cards/slot_dummy.svg");
}

TEST_F(CatalogueTest, LoadsCompleteOnALaterFrameWithOneReferencePerHandle) {
  auto& c = Catalogue::Get();
  std::vector<assets::LoadHandle<engine::render::TexturePtr>> handles;
  int completed = 0;
  for (int i = 0; i < 3; ++i) {
    // Three loads of one key before any frame: they share one texture, but each handle counts as
    // its own reference.
    handles.push_back(c.LoadTexture("Cards/22000011.png"));
    handles.back().OnCompleted([&](const auto&) { ++completed; });
  }
  EXPECT_EQ(completed, 0);  // never inside the call
  EXPECT_FALSE(handles[0].IsDone());
  Step();
  EXPECT_EQ(completed, 3);
  ASSERT_TRUE(handles[0].Succeeded());
  EXPECT_EQ(handles[0].Result()->Width(), 64);
  EXPECT_EQ(handles[0].Result(), handles[2].Result());  // one asset, three references
  EXPECT_EQ(c.ReferenceCount("Cards/22000011.png"), 3);

  handles[0].Release();
  handles[0].Release();  // a second release of the same handle gives nothing back
  EXPECT_EQ(c.ReferenceCount("Cards/22000011.png"), 2);
  // A released handle no longer gives its result, even though two other handles still keep the
  // texture loaded.
  EXPECT_EQ(handles[0].Result(), nullptr);
  handles[1].Release();
  handles[2].Release();
  EXPECT_EQ(c.ReferenceCount("Cards/22000011.png"), 0);
  // The last release unloads the asset; it is not kept for a later load.
  EXPECT_EQ(c.LoadedCount(), 0u);

  // Released before it completes: no callback, no reference left behind.
  auto early = c.LoadTexture("Cards/22000011.png");
  bool called = false;
  early.OnCompleted([&](const auto&) { called = true; });
  // Releasing while the load is pending also drops the callback, so captured variables are not
  // touched by a late completion.
  early.Release();
  Step(2);
  EXPECT_FALSE(called);
  EXPECT_EQ(c.ReferenceCount("Cards/22000011.png"), 0);
}

TEST_F(CatalogueTest, MissingKeysFailWithAnEmptyResult) {
  auto& c = Catalogue::Get();
  auto tex = c.LoadTexture("Cards/nope.png");
  auto tmpl = c.LoadTemplate("InGame/Nope.prefab");
  auto sheet = c.LoadSpriteSheet("UI/Ingame/emotion_x_sheet.png");
  // A key that climbs out of the root fails like a missing file, through the handle's status on a
  // later frame.
  auto text = c.LoadText("../../etc/passwd");
  Step();
  EXPECT_EQ(tex.GetStatus(), Status::Failed);
  EXPECT_EQ(tex.Result(), nullptr);
  EXPECT_EQ(tmpl.Result(), nullptr);
  EXPECT_EQ(sheet.Result(), nullptr);
  EXPECT_EQ(text.GetStatus(), Status::Failed);
  // Failed loads leave no entry behind, even while their handles are still held.
  EXPECT_EQ(c.LoadedCount(), 0u);
  tex.Release();  // harmless

  // Starts as a real object, so the null seen below proves that the callback ran and passed null.
  GameObject* got = canvas_;
  c.InstantiateAsync("InGame/Nope.prefab", canvas_, [&](GameObject* g) { got = g; });
  Step();
  EXPECT_EQ(got, nullptr);
}

TEST_F(CatalogueTest, SpriteSheetKeepsTheFirstOfTwoNamesAndSkipsBadRects) {
  // Captures the log from before the load, since the warning about the repeated name is written
  // while the sheet is read.
  slog::Capture log;
  auto h = Catalogue::Get().LoadSpriteSheet("UI/Ingame/ingame_sheet.png");
  Step();
  ASSERT_TRUE(h.Succeeded());
  const assets::SpriteSheet& sheet = *h.Result();
  ASSERT_TRUE(sheet.Find("icon"));
  // The first "icon" has its corner at 0, 0 and the second at 64, 64, so the rect tells which one
  // was kept.
  EXPECT_EQ(sheet.Find("icon")->rect, (engine::Rect{0, 0, 32, 32}));
  EXPECT_TRUE(sheet.Find("frame")->border.has_value());
  EXPECT_EQ(sheet.Find("outside"), nullptr);
  EXPECT_EQ(sheet.Find("Icon"), nullptr);  // names are case-sensitive
  EXPECT_EQ(sheet.sprites.size(), 2u);
  EXPECT_TRUE(log.Contains("'icon' appears again"));

  // Templates name sheet sprites as "key#name".
  engine::render::Sprite s;
  EXPECT_TRUE(Catalogue::Get().ResolveSprite("UI/Ingame/ingame_sheet.png#frame", s));
  // The frame's rect is 64 wide inside a 128 wide image, so this is the sprite's own area and not
  // the whole sheet.
  EXPECT_EQ(s.rect.w, 64);
  EXPECT_FALSE(Catalogue::Get().ResolveSprite("UI/Ingame/ingame_sheet.png#none", s));
}

TEST_F(CatalogueTest, InstantiatesUnderAParentOnALaterFrame) {
  auto& c = Catalogue::Get();
  GameObject* parent = Box("Pool", {0, 0}, {10, 10});
  GameObject* got = nullptr;
  int calls = 0;
  // Counts the calls as well as keeping the object, so a callback that ran twice would show.
  c.InstantiateAsync("InGame/FieldObject/RunnerFieldDummy.prefab", parent, [&](GameObject* g) { got = g, ++calls; });
  EXPECT_EQ(calls, 0);
  Step();
  ASSERT_EQ(calls, 1);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->Parent(), parent);
  EXPECT_TRUE(got->Find("Model"));
  EXPECT_EQ(c.ReferenceCount("InGame/FieldObject/RunnerFieldDummy.prefab"), 0);  // instances are not listed

  // A parent destroyed before the load completes: no instance.
  GameObject* doomed = Box("Doomed", {0, 0}, {10, 10});
  // Set to a non-null object again, so that only a callback with null can pass the check below.
  got = canvas_;
  c.InstantiateAsync("InGame/FieldObject/RunnerFieldDummy.prefab", doomed, [&](GameObject* g) { got = g; });
  // Destroyed after the request but before the frame that completes it. The callback still runs,
  // so a caller waiting for it is not left hanging.
  GameObject::Destroy(doomed);
  Step();
  EXPECT_EQ(got, nullptr);

  bool ready = false;
  // Initialize follows the same rule as loads: its callback waits for a later frame.
  c.Initialize([&] { ready = true; });
  EXPECT_FALSE(ready);
  Step();
  EXPECT_TRUE(ready);
  EXPECT_TRUE(c.IsInitialized());
}

}  // namespace
