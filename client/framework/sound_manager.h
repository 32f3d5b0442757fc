#pragma once
// Background music and sound effects. Music is loaded by name on each request and loops on
// one source; effects are looked up in the sound chart, loaded on first use (or preloaded per
// scene kind), cached by sound name until the next scene change and played as one-shots on
// a second source so that they overlap.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "client/data/chart_enums.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/component.h"
#include "platform/task/task.h"

enum class SfxName : int32_t {
  ingame_card_use, ingame_card_get, ingame_emoji_use, ingame_core_get, ingame_element_equip,
  ingame_element_broken, ingame_tool_equip, ingame_tool_broken, ingame_runner_warning, ingame_timer,
  ingame_creature_broken, ingame_mana_get, ingame_card_ready, ingame_cardlist_open, ingame_result_core,
  ingame_end, ingame_start, ingame_result_win, ingame_result_lose, ingame_battle_giveup, ingame_play_double,
  ingame_ready, ingame_time_limit, ingame_time_over, lobby_get_trophy, lobby_randombox_open,
  lobby_randombox_shake, lobby_randombox_effect, lobby_card_whick, lobby_dailycheck_receive,
  lobby_dailycheck_receive_all, lobby_buy_character_blink, lobby_card_slide, lobby_done,
};
std::string_view SfxNameText(SfxName name);

class SoundManager : public engine::Component {
 public:
  static constexpr std::string_view BGM_PATH = "Sounds/BGM/";
  static constexpr std::string_view SFX_PATH = "Sounds/SFX/";
  static constexpr std::string_view WAV_PATH = "Sounds/Effect/";

  const char* TypeName() const override { return "SoundManager"; }

  void Init();
  void MuteBGM(bool mute);
  void MuteSFX(bool mute);
  void Clear();
  task::Task<> PreLoadSFX(SoundLoad kind);
  void PlaySFX(SfxName name);
  void PlaySFX(const std::string& soundName);
  void PlaySFX(const engine::audio::ClipPtr& clip);
  // The clip of a sound name (cached), or null.
  task::Task<engine::audio::ClipPtr> LoadSFX(std::string soundName);
  void PlayBGM(const std::string& name);
  void PlayBGM(const engine::audio::ClipPtr& clip);
  void ThemaSongPlay(int theme);
  void StopBGM();
  void PauseBGM(bool pause);
  // Declared for screens that call them; they have no effect.
  void FadeOutBGM() {}
  void FadeInBGM() {}
  void CrossFadePlayBGM(const std::string& path) { (void)path; }
  void SetVolumn(float volume) { (void)volume; }
  void SetPitch(float pitch) { (void)pitch; }

  engine::audio::AudioSource* BGMPlayer = nullptr;
  engine::audio::AudioSource* BGMAuxPlayer = nullptr;
  engine::audio::AudioSource* SFXPlayer = nullptr;
  const std::map<std::string, engine::audio::ClipPtr>& Clips() const { return clips; }
  // The music key last requested (tests and diagnostics).
  const std::string& LastBgmKey() const { return lastBgmKey_; }

  // Turns a loaded clip file into a playable clip (replaceable for tests).
  static engine::audio::ClipPtr OpenClip(const std::string& path);

 private:
  std::map<std::string, engine::audio::ClipPtr> clips;
  std::string lastBgmKey_;
  uint64_t bgmRequest_ = 0;
};

// Plays the effect `soundFileName` (a sound name) on a click of the own image.
class TouchSound : public engine::Component {
 public:
  const char* TypeName() const override { return "TouchSound"; }
  std::string soundFileName;

 protected:
  void Start() override;
};

// Plays its own clip on a click of the own image.
class TouchSoundClip : public engine::Component {
 public:
  const char* TypeName() const override { return "TouchSoundClip"; }
  engine::audio::ClipPtr clip;

 protected:
  void Start() override;
};
