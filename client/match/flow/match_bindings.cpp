/*
 * Answers the rules model's questions by forwarding each one to a process-wide manager, and keeps
 * no copy of the answers. A missing manager or chart gives a neutral value, such as 0, false, None
 * or a null pointer, so callers must be ready for those at any time. One object serves as charts,
 * session, audio and clock together; only the relay and account services are separate objects,
 * handed over at construction.
 */
#include "client/match/flow/match_bindings.h"

#include <chrono>

#include "client/data/card_meta_data.h"
#include "client/data/character_meta_data.h"
#include "client/data/config_meta_data.h"
#include "client/data/const.h"
#include "client/data/meta_data_manager.h"
#include "client/data/skill_meta_data.h"
#include "client/data/small_meta_data.h"
#include "client/data/str_meta.h"
#include "client/framework/facade_manager.h"
#include "client/framework/sound_manager.h"
#include "client/net/backend/network_be_manager.h"
#include "client/net/relay/network_relay_manager.h"

MatchBindings::MatchBindings(std::unique_ptr<MatchRelay> relay, std::unique_ptr<MatchAccount> account)
    : relay_(std::move(relay)), account_(std::move(account)) {}

MatchBindings::~MatchBindings() = default;

// The environment holds plain pointers to this object and to the two services it owns, so the
// bindings must outlive whatever keeps the returned value.
MatchEnv MatchBindings::Env() {
  MatchEnv env;
  env.charts = this;
  env.session = this;
  env.relay = relay_.get();
  env.audio = this;
  env.clock = this;
  env.account = account_.get();
  return env;
}

// A result of 0 may be a configured 0 or charts that are not there; HasConfig tells the two apart.
int64_t MatchBindings::ConfigNumber(std::string_view key) const {
  const MetaDataManager* meta = FacadeManager::Meta;
  return meta && meta->Config ? meta->Config->GetInt(key) : 0;
}

bool MatchBindings::HasConfig(std::string_view key) const {
  const MetaDataManager* meta = FacadeManager::Meta;
  return meta && meta->Config && meta->Config->Has(key);
}

std::string MatchBindings::Text(std::string_view id) const { return StrMeta::Get(id); }

const CardData* MatchBindings::GetCardData(int64_t id) const {
  const MetaDataManager* meta = FacadeManager::Meta;
  return meta && meta->Card ? meta->Card->Get(id) : nullptr;
}

const CardData* MatchBindings::GetDefaultCard(int64_t id) const {
  const MetaDataManager* meta = FacadeManager::Meta;
  return meta && meta->Card ? meta->Card->GetDefaultCard(id) : nullptr;
}

const SkillData* MatchBindings::GetSkillData(int64_t id) const {
  const MetaDataManager* meta = FacadeManager::Meta;
  return meta && meta->Skill ? meta->Skill->Get(id) : nullptr;
}

// The character only supplies the theme. An unknown character keeps the theme None and the
// dialogue table is still asked; without that table the row carries nothing but its type.
IngameDialogueData MatchBindings::DialogueRow(DialogueType type, int64_t characterId) {
  const MetaDataManager* meta = FacadeManager::Meta;
  ThemaType theme = ThemaType::None;
  if (meta && meta->Character)
    if (const CharacterData* c = meta->Character->GetCharacter(characterId)) theme = c->thema;
  if (meta && meta->Dialogue) return meta->Dialogue->GetDialogue(type, theme);
  IngameDialogueData row;
  row.DialogueType = type;
  return row;
}

RacesType MatchBindings::LocalRaces() const {
  NetworkRelayManager* relay = NetworkRelayManager::Instance();
  return relay ? relay->LocalRaces() : RacesType::None;
}

bool MatchBindings::IsTraining() const {
  NetworkRelayManager* relay = NetworkRelayManager::Instance();
  return relay && relay->IsTraining;
}

bool MatchBindings::IsSolo() const {
  NetworkRelayManager* relay = NetworkRelayManager::Instance();
  return relay && relay->IsSolo;
}

bool MatchBindings::IsMatching() const {
  NetworkRelayManager* relay = NetworkRelayManager::Instance();
  return relay && relay->IsMatching;
}

bool MatchBindings::IsAIAutoMatch() const {
  NetworkRelayManager* relay = NetworkRelayManager::Instance();
  return relay && relay->IsAIAutoMatch;
}

// The flag lives on the relay client, so without one the end is not remembered and IsGameEnd keeps
// answering false. Nothing in this class clears it again.
void MatchBindings::SetGameEnd() {
  if (NetworkRelayManager* relay = NetworkRelayManager::Instance()) relay->IsGameEnd = true;
}

bool MatchBindings::IsGameEnd() const {
  NetworkRelayManager* relay = NetworkRelayManager::Instance();
  return relay && relay->IsGameEnd;
}

void MatchBindings::PlaySfx(std::string_view name) {
  if (SoundManager* sound = FacadeManager::Sound.Get()) sound->PlaySFX(std::string(name));
}

// The answer may never come: without a backend, or when the backend returns no time, done is not
// called. A caller must not wait on it to go on.
void MatchBindings::RequestServerTicks(std::function<void(int64_t)> done) {
  NetworkBEManager* backend = FacadeManager::NetBE.Get();
  if (!backend || !done) return;
  backend->ServerTime(life_.Get(), [done = std::move(done)](std::optional<Const::SystemTime> now) {
    if (!now) return;
    using namespace std::chrono;
    // A tick is 100 ns, so one second is 10,000,000 ticks, counted from the time point's own epoch
    // with no offset added.
    done(duration_cast<nanoseconds>(now->time_since_epoch()).count() / 100);
  });
}
