// The sound manager: preferences at creation, file fallbacks, the effect cache and music.
#include <gtest/gtest.h>

#include <fstream>

#include "client/data/const.h"
#include "client/data/pref.h"
#include "client/framework/const_scene.h"
#include "client/framework/sound_manager.h"
#include "tests/framework/framework_fixture.h"

namespace {

class SoundTest : public fw_test::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    root_ = data_ / "assets";
    // The name "both" exists as a wav and as an mp3 in different folders, which shows which one
    // the manager tries first; "mp3only" forces the fallback.
    Touch("Sounds/Effect/both.wav");
    Touch("Sounds/SFX/both.mp3");
    Touch("Sounds/SFX/mp3only.mp3");
    Touch("Sounds/BGM/bgm_lobby.mp3");
    Touch("Sounds/BGM/ingame_thema_2.mp3");
    assets::Catalogue::Get().SetRoot(root_);
  }
  void TearDown() override {
    // The catalogue is process-wide, and its root would otherwise keep pointing into a folder that
    // is about to be deleted.
    assets::Catalogue::Get().SetRoot(fw_test::ContentDir() / "assets");
    FrameworkTest::TearDown();
  }
  void Touch(const std::string& rel) {
    std::filesystem::create_directories((root_ / rel).parent_path());
    // The content is only a marker. The tests look at paths, cache entries and player state, not
    // at decoded audio.
    std::ofstream(root_ / rel) << "RIFF";
  }
  void Start() {
    StartAt("SceneIntro");
    // The chart can be loaded only after the scene has started, because that is when the Meta
    // manager is created. The row "gone" has no file behind it, and "fight" is the single InGame
    // row.
    FacadeManager::Meta->LoadChartSoundMeta(nlohmann::json::parse(R"({"rows":[
      {"SoundName":"tap","FileName":"both","Type":"SFX","LoadType":"Lobby"},
      {"SoundName":"old","FileName":"mp3only","Type":"SFX","LoadType":"Lobby"},
      {"SoundName":"gone","FileName":"nofile","Type":"SFX","LoadType":"Lobby"},
      {"SoundName":"fight","FileName":"both","Type":"SFX","LoadType":"InGame"}]})"));
  }
  SoundManager& Sound() { return *FacadeManager::Sound.Get(); }
  engine::audio::ClipPtr Load(const std::string& name) {
    auto t = Sound().LoadSFX(name);
    // Loading finishes over several frames, so the engine is stepped while waiting. The limit of
    // ten frames keeps a stuck load from hanging the test.
    for (int i = 0; i < 10 && !t.IsDone(); ++i) Step();
    return t.Result();
  }
  std::filesystem::path root_;
};

TEST_F(SoundTest, PreferencesMuteTheSourcesAtCreation) {
  // Written before Start, since the manager reads the preference when it is created. Later changes
  // go through MuteSFX, as below.
  Pref::SetBool(Const::PREF_SOUND, false);
  Start();
  EXPECT_TRUE(Sound().SFXPlayer->Mute());
  EXPECT_FALSE(Sound().BGMPlayer->Mute());
  Sound().MuteSFX(false);
  EXPECT_FALSE(Sound().SFXPlayer->Mute());
}

TEST_F(SoundTest, EffectsPreferWavThenMp3AndCacheByName) {
  Start();
  auto wav = Load("tap");
  ASSERT_NE(wav, nullptr);
  EXPECT_EQ(std::filesystem::path(wav->Path()).filename(), "both.wav");
  auto mp3 = Load("old");
  ASSERT_NE(mp3, nullptr);
  EXPECT_EQ(std::filesystem::path(mp3->Path()).filename(), "mp3only.mp3");
  // Two different misses: this name has a row but no file, the next has no row at all.
  EXPECT_EQ(Load("gone"), nullptr);
  EXPECT_EQ(Load("not-in-chart"), nullptr);
  EXPECT_EQ(Sound().Clips().size(), 2u) << "misses leave no cache entry";
  EXPECT_EQ(Load("tap"), wav);
}

TEST_F(SoundTest, PreloadTakesOnlyItsKindAndAClearEmptiesTheCache) {
  Start();
  auto t = Sound().PreLoadSFX(SoundLoad::InGame);
  for (int i = 0; i < 10 && !t.IsDone(); ++i) Step();
  EXPECT_EQ(Sound().Clips().size(), 1u);
  EXPECT_TRUE(Sound().Clips().count("fight"));

  Sound().PlayBGM("bgm_lobby");
  Step(3);
  EXPECT_TRUE(Sound().BGMPlayer->IsPlaying());
  // Preloading None loads nothing and serves as a full clear. It takes effect within the call,
  // with no frame in between, and also stops the music and drops its clip.
  auto none = Sound().PreLoadSFX(SoundLoad::None);
  EXPECT_TRUE(Sound().Clips().empty());
  EXPECT_FALSE(Sound().BGMPlayer->IsPlaying());
  EXPECT_EQ(Sound().BGMPlayer->Clip(), nullptr);
}

TEST_F(SoundTest, SceneChangeEmptiesTheCacheAndStopsMusic) {
  Start();
  Load("tap");
  Sound().PlayBGM("bgm_lobby");
  Step(3);
  Const::LoadScene("SceneMain");
  // Checked without a step: the cache is emptied and the music stopped inside LoadScene itself.
  EXPECT_TRUE(Sound().Clips().empty());
  EXPECT_FALSE(Sound().BGMPlayer->IsPlaying());
  EXPECT_EQ(GResourceManager::StaticHandleCount(), 0u) << "the scene's clips are released with it";
}

TEST_F(SoundTest, MusicKeysAndMissingMusic) {
  Start();
  // The number becomes part of the file name, so 2 selects ingame_thema_2.mp3.
  Sound().ThemaSongPlay(2);
  EXPECT_EQ(Sound().LastBgmKey(), "Sounds/BGM/ingame_thema_2.mp3");
  Step(3);
  EXPECT_TRUE(Sound().BGMPlayer->IsPlaying());
  Sound().PlayBGM("no_such_song");
  Step(3);
  EXPECT_FALSE(Sound().BGMPlayer->IsPlaying()) << "a missing file stops the music";
}

TEST_F(SoundTest, EverySoundOfTheChartHasAGeneratedFile) {
  StartAt("SceneIntro");
  // This test checks the real assets, so the temporary root from SetUp is replaced. The chart is
  // loaded after StartAt because LoadSoundChart needs the Meta manager.
  assets::Catalogue::Get().SetRoot(fw_test::ContentDir() / "assets");
  LoadSoundChart();
  for (const SoundData& row : FacadeManager::Meta->Sound->GetSoundDatas())
    EXPECT_TRUE(GResourceManager::AssetExists("Sounds/Effect/" + row.FileName + ".wav")) << row.FileName;
}

}  // namespace
