// The in-match side of the relay client manager: entering the match scene, the sends, the
// keep-alive ping and its watchdog.
#include "client/data/debugb.h"
#include "client/net/relay/network_relay_extensions.h"
#include "client/net/relay/network_relay_manager.h"
#include "client/rules/board/slot_data.h"
#include "client/rules/skylatch_main.h"
#include "platform/rx/timers.h"
#include "platform/rx/watch.h"

namespace ext = NetworkRelayExtensions;

// The common head for packets built here. Callers assign it through a RelayPacket reference, which
// fills the base part and leaves the derived packet's own fields alone. A client that is not the
// master sends tick 0.
RelayPacket NetworkRelayManager::Defaults() const {
  RelayPacket p;
  p.racesType = LocalRaces();
  p.tick = IsMasterClient() ? MatchTick() : 0;
  return p;
}

// A difference from playTick, so it is meaningful once playTick is set for this match: playTick
// 1000 and a current tick of 1250 give 250.
int64_t NetworkRelayManager::MatchTick() { return SkylatchMain::UtcNowTicks() - SkylatchMain::playTick; }

// False means the call was not handed to a view. Until InitIngame or InitRelayView sets a view,
// the default one is used.
bool NetworkRelayManager::Send(const std::string& name, std::optional<std::string> argument) {
  relay::NetworkView* view = view_ ? view_ : &defaultView_;
  relay::Client* through = view->GetClient();
  // A plain network view reaches the room through the relay client; a local view always runs.
  if (through && (!through->IsConnected() || !through->InRoom())) {
    Debugb::Log("[net] not in a room: ", name, " dropped");
    return false;
  }
  // The default view without a client has nowhere to deliver, whereas a view set by the match may
  // run without one.
  if (!through && view == &defaultView_) return false;
  view->RPC(name, relay::RpcTarget::All, std::move(argument));
  return true;
}

void NetworkRelayManager::InitIngame(relay::NetworkView* view) {
  // Stored before the announcement below, because Send picks its view from this field.
  view_ = view;
  gameOutCause_ = GameOutCause::None;
  StateMatch.SetValue(StateMatchType::LoadScene);
  // Replaces an End left from an earlier match, which could otherwise satisfy the both-loaded
  // check in OnPlayerPropertiesUpdate before this scene is ready.
  if (client_) ext::SetIngameLoad(*client_, PlayerLoadType::Init);
  const RelayIdentity me = Identity();
  InitInGamePacket p;
  static_cast<RelayPacket&>(p) = Defaults();
  p.nickName = me.nickname;
  p.characterData = me.character;
  p.level = me.level;
  Send("InitInGame", NetworkRelayUtil::ToJSon(p));
  // Old timers go first and the count returns to 0 before StartPing; a count left at the limit
  // would let the new watchdog end this match at once.
  DisposePing();
  pingCount.SetValue(0);
  if (!(IsSolo && IsTraining)) StartPing();
}

void NetworkRelayManager::InitRelayView(relay::NetworkView* view) { view_ = view; }

void NetworkRelayManager::LoadedIngame() {
  // OnPlayerPropertiesUpdate waits for End from both players before it moves to StartGame.
  if (client_) ext::SetIngameLoad(*client_, PlayerLoadType::End);
}

void NetworkRelayManager::ResultExit() { DisposePing(); }

// The list must stay usable afterwards, since InitIngame clears it and StartPing then adds to it
// again.
void NetworkRelayManager::DisposePing() { listDisposable.Clear(); }

// Two subscriptions share listDisposable: one sends a ping every kPingSeconds, the other ends the
// match when pingCount reaches kWatchdogPings. DisposePing stops both together.
void NetworkRelayManager::StartPing() {
  engine::Weak<NetworkRelayManager> self(this);
  listDisposable.Add(rx::Interval(kPingSeconds, this).Subscribe([self](const int64_t& n) {
    NetworkRelayManager* m = self.Get();
    if (!m) return;
    if (!m->client_ || !m->client_->IsConnected()) {
      Debugb::Log("[net] ping not sent: not connected; the match goes on");
      return;
    }
    // Skips this ping but keeps the timer, so sending resumes by itself once IsMatching is true.
    if (!m->IsMatching) return;
    PingPacket p;
    static_cast<RelayPacket&>(p) = m->Defaults();
    p.time = n;
    m->Send("SendPing", NetworkRelayUtil::ToJSon(p));
  }).AddTo(this));
  listDisposable.Add(rx::Watch(this, [self] { return self ? self->pingCount.Value() : 0; })
                         .Subscribe([self](const int32_t& count) {
                           NetworkRelayManager* m = self.Get();
                           // The state check keeps a count that goes on rising after GameOut from
                           // replacing the stored cause, for example Leave with Watchdog.
                           if (m && count >= kWatchdogPings && m->State() != StateMatchType::GameOut) {
                             Debugb::Warn("[net] no ping from the opponent for " + std::to_string(count) + " pings");
                             m->GameOut(GameOutCause::Watchdog);
                           }
                         })
                         .AddTo(this));
}

// ---- sends ----

void NetworkRelayManager::UseCard(UseCardPacket packet, std::function<void()> action) {
  // The packet goes out as the caller filled it, head included; Defaults is not applied here, nor
  // in UseSkill and PlayRun.
  SendWithCompletion("UseCardResponse", std::move(packet), std::move(action));
}

void NetworkRelayManager::UseSlot(RacesType side, ActionSlotType type, const CreatureSlotData& object,
                                  std::function<void()> action) {
  UseSlotPacket p;
  static_cast<RelayPacket&>(p) = Defaults();
  // Must follow the Defaults assignment, which would otherwise overwrite the requested side with
  // the local one.
  p.racesType = side;
  p.actionSlotType = type;
  p.instantId = object.InstantId;
  p.stageIndex = object.StageIndex;
  p.lineIndex = object.LineIndex;
  SendWithCompletion("UseSlotRelay", std::move(p), std::move(action));
}

void NetworkRelayManager::UseSkill(UseSkillPacket packet, std::function<void()> action) {
  SendWithCompletion("UseSkillResponse", std::move(packet), std::move(action));
}

void NetworkRelayManager::PlayRun(PlayRunPacket packet, std::function<void()> action) {
  SendWithCompletion("PlayRunResponse", std::move(packet), std::move(action));
}

void NetworkRelayManager::EndSkill(EndSkillPacket packet) { SendPacket("EndSkillResponse", std::move(packet)); }
void NetworkRelayManager::UseEmoticon(EmoticonPacket packet) { SendPacket("EmoticonResponse", std::move(packet)); }
void NetworkRelayManager::PickMiniGameCard(MiniGamePacket packet) { SendPacket("MiniGameCard", std::move(packet)); }

void NetworkRelayManager::RemoveRunnerSlot(const std::vector<int64_t>& skillIds) {
  RemoveRunnerSlotPacket p;
  static_cast<RelayPacket&>(p) = Defaults();
  p.crashSkills = skillIds;
  SendPacket("RemoveRunnerSlotResponse", std::move(p));
}

void NetworkRelayManager::ReverseSpawn(int lineIndex, int stageIndex) {
  ReverseSpawnPacket p;
  static_cast<RelayPacket&>(p) = Defaults();
  p.lineIndex = lineIndex;
  p.stageIndex = stageIndex;
  SendPacket("ReverseSpawnResponse", std::move(p));
}

void NetworkRelayManager::PassCreatureNotActive() {
  PassCreaturePacket p;
  static_cast<RelayPacket&>(p) = Defaults();
  p.isPass = 1;
  SendPacket("PassCreatureResponse", std::move(p));
}

void NetworkRelayManager::BattlePass(int passResult, int isCreature, int isSkill, int runnerMp, int runnerSp) {
  BattlePassPacket p;
  static_cast<RelayPacket&>(p) = Defaults();
  p.passResult = passResult;
  p.isCreature = isCreature;
  p.isSkill = isSkill;
  p.runnerMp = runnerMp;
  p.runnerSp = runnerSp;
  SendPacket("BattlePassResponse", std::move(p));
}
