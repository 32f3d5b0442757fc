/*
 * Plays music and effects through separate audio sources, with clips loaded asynchronously by
 * coroutines. An effect name goes through the sound chart to a file name, then to a clip that
 * stays in the cache until Clear. Music is not cached; a request counter decides which load may
 * still start playing. The coroutines can outlive the manager, so they hold it weakly and test it
 * after a wait. Init must run before anything can be heard, as it creates the sources.
 */
#include "client/framework/sound_manager.h"

#include <array>

#include "client/data/const.h"
#include "client/data/meta_data_manager.h"
#include "client/data/pref.h"
#include "client/framework/UI/pointer_trigger.h"
#include "client/framework/assets/g_resource_manager.h"
#include "client/data/debugb.h"
#include "client/framework/facade_manager.h"
#include "platform/engine/ui/image.h"

namespace {
// Indexed by SfxName, so the order must match the enum entry for entry: lobby_done is 33 and picks
// the last of the 34 names.
constexpr std::array<std::string_view, 34> kSfxNames = {
    "ingame_card_use", "ingame_card_get", "ingame_emoji_use", "ingame_core_get", "ingame_element_equip",
    "ingame_element_broken", "ingame_tool_equip", "ingame_tool_broken", "ingame_runner_warning", "ingame_timer",
    "ingame_creature_broken", "ingame_mana_get", "ingame_card_ready", "ingame_cardlist_open", "ingame_result_core",
    "ingame_end", "ingame_start", "ingame_result_win", "ingame_result_lose", "ingame_battle_giveup",
    "ingame_play_double", "ingame_ready", "ingame_time_limit", "ingame_time_over", "lobby_get_trophy",
    "lobby_randombox_open", "lobby_randombox_shake", "lobby_randombox_effect", "lobby_card_whick",
    "lobby_dailycheck_receive", "lobby_dailycheck_receive_all", "lobby_buy_character_blink", "lobby_card_slide",
    "lobby_done"};

// Takes the key by value because the coroutine still needs it after the caller's string may be
// gone. A missing file gives null, which LoadSFX uses to try its second path.
task::Task<engine::audio::ClipPtr> LoadClip(std::string key) {
  assets::AudioClipPtr file = co_await GResourceManager::LoadAssetAsync<assets::AudioClipPtr>(key, true);
  if (!file) co_return nullptr;
  co_return SoundManager::OpenClip(file->path.string());
}
}  // namespace

std::string_view SfxNameText(SfxName name) {
  const auto i = static_cast<size_t>(name);
  // A negative value turns into a huge size_t, so this one test rejects both ends of the range and
  // returns an empty name.
  return i < kSfxNames.size() ? kSfxNames[i] : std::string_view{};
}

engine::audio::ClipPtr SoundManager::OpenClip(const std::string& path) { return engine::audio::Audio::Load(path); }

void SoundManager::Init() {
  BGMPlayer = Owner()->AddComponent<engine::audio::AudioSource>();
  BGMAuxPlayer = Owner()->AddComponent<engine::audio::AudioSource>();
  SFXPlayer = Owner()->AddComponent<engine::audio::AudioSource>();
  BGMPlayer->SetLoop(true);
  BGMAuxPlayer->SetLoop(false);
  SFXPlayer->SetLoop(false);
  // Only a preference that reads false mutes a source here; MuteBGM and MuteSFX change it
  // afterwards.
  if (!Pref::GetBool(Const::PREF_BGM, true)) BGMPlayer->SetMute(true);
  if (!Pref::GetBool(Const::PREF_SOUND, true)) SFXPlayer->SetMute(true);
}

void SoundManager::MuteBGM(bool mute) {
  if (BGMPlayer) BGMPlayer->SetMute(mute);
}

void SoundManager::MuteSFX(bool mute) {
  if (SFXPlayer) SFXPlayer->SetMute(mute);
}

void SoundManager::Clear() {
  for (auto* s : {BGMPlayer, BGMAuxPlayer, SFXPlayer})
    if (s) {
      s->Stop();
      s->SetClip(nullptr);
    }
  ++bgmRequest_;  // a music load still under way must not start after the clear
  clips.clear();
}

task::Task<engine::audio::ClipPtr> SoundManager::LoadSFX(std::string soundName) {
  engine::Weak<SoundManager> self(this);
  std::optional<std::string> file;
  if (FacadeManager::Meta && FacadeManager::Meta->Sound) file = FacadeManager::Meta->Sound->GetFileName(soundName);
  // A name the chart doesn't know, or a chart that isn't loaded, ends here without touching the
  // disk.
  if (!file) co_return nullptr;
  // The .wav under WAV_PATH wins; the .mp3 under SFX_PATH is tried only when that gives no clip.
  engine::audio::ClipPtr clip = co_await LoadClip(std::string(WAV_PATH) + *file + ".wav");
  if (!clip) clip = co_await LoadClip(std::string(SFX_PATH) + *file + ".mp3");
  if (!clip || !self.Alive()) co_return nullptr;
  // Another load of the same name may have finished during the wait. Its clip is returned, so that
  // callers share the cached one.
  if (auto it = self->clips.find(soundName); it != self->clips.end()) co_return it->second;
  self->clips.emplace(soundName, clip);
  co_return clip;
}

void SoundManager::PlaySFX(SfxName name) { PlaySFX(std::string(SfxNameText(name))); }

void SoundManager::PlaySFX(const std::string& soundName) {
  // A cached effect starts within this call; otherwise it starts once its load ends, so the first
  // play can lag unless PreLoadSFX ran.
  if (auto it = clips.find(soundName); it != clips.end()) {
    if (SFXPlayer) SFXPlayer->PlayOneShot(it->second);
    return;
  }
  // The manager and the name are passed as parameters, not captured: the closure dies at the end
  // of this statement, while the coroutine frame keeps its own copies of parameters.
  [](engine::Weak<SoundManager> self, std::string name) -> task::Task<> {
    engine::audio::ClipPtr clip = co_await self->LoadSFX(name);
    if (clip && self.Alive() && self->SFXPlayer) self->SFXPlayer->PlayOneShot(clip);
  }(engine::Weak<SoundManager>(this), soundName)
                                          .Forget();
}

void SoundManager::PlaySFX(const engine::audio::ClipPtr& clip) {
  if (clip && SFXPlayer) SFXPlayer->PlayOneShot(clip);
}

task::Task<> SoundManager::PreLoadSFX(SoundLoad kind) {
  if (kind == SoundLoad::None) {
    Clear();
    co_return;
  }
  engine::Weak<SoundManager> self(this);
  // A copy of the chart rows, so the loop does not depend on the chart staying unchanged while a
  // load is awaited.
  std::vector<SoundData> rows;
  if (FacadeManager::Meta && FacadeManager::Meta->Sound) rows = FacadeManager::Meta->Sound->GetSoundDatas();
  for (const SoundData& row : rows) {
    if (row.LoadType != kind) continue;
    // The manager may have gone during the previous row's load. Rows are loaded one after another,
    // not in parallel.
    if (!self.Alive()) co_return;
    co_await self->LoadSFX(row.SoundName);
  }
}

void SoundManager::PlayBGM(const std::string& name) {
  lastBgmKey_ = std::string(BGM_PATH) + name + ".mp3";
  // Each request takes a new number. If A gets 1 and B gets 2, A's load finishing late compares 1
  // with 2 and gives up, so B keeps playing.
  const uint64_t request = ++bgmRequest_;
  [](engine::Weak<SoundManager> self, std::string key, uint64_t req) -> task::Task<> {
    engine::audio::ClipPtr clip = co_await LoadClip(key);
    if (!self.Alive() || self->bgmRequest_ != req || !self->BGMPlayer) co_return;  // a newer request won
    if (clip) {
      self->BGMPlayer->SetClip(clip);
      self->BGMPlayer->Play();
    } else {
      // A track that cannot be loaded silences the old music instead of letting it run on.
      self->BGMPlayer->Stop();
    }
  }(engine::Weak<SoundManager>(this), lastBgmKey_, request)
                                                        .Forget();
}

void SoundManager::PlayBGM(const engine::audio::ClipPtr& clip) {
  if (!BGMPlayer) return;
  // Outdates a load by name still under way, which would otherwise replace this clip when it
  // finishes.
  ++bgmRequest_;
  BGMPlayer->SetClip(clip);
  BGMPlayer->Play();
}

// Theme 2 asks for the key "Sounds/BGM/ingame_thema_2.mp3".
void SoundManager::ThemaSongPlay(int theme) { PlayBGM("ingame_thema_" + std::to_string(theme)); }

void SoundManager::StopBGM() {
  if (BGMPlayer) BGMPlayer->Stop();
}

void SoundManager::PauseBGM(bool pause) {
  if (!BGMPlayer) return;
  if (pause)
    BGMPlayer->Pause();
  else
    BGMPlayer->UnPause();
}

void TouchSound::Start() {
  OnClick(Owner()->GetComponent<engine::ui::Image>() ? Owner() : nullptr, this, [this] {
    // The name is read at the click, so changing soundFileName after Start takes effect.
    if (FacadeManager::Sound) FacadeManager::Sound->PlaySFX(soundFileName);
  });
}

void TouchSoundClip::Start() {
  OnClick(Owner()->GetComponent<engine::ui::Image>() ? Owner() : nullptr, this, [this] {
    // The clip is played directly, without the chart or the name cache; a null clip is ignored by
    // PlaySFX.
    if (FacadeManager::Sound) FacadeManager::Sound->PlaySFX(clip);
  });
}
