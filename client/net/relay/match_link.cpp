/*
 * Stands between the relay and a running match: named remote calls arrive here, and the game's
 * handlers see only what passed the checks. A typed packet is read, checked by PacketChecks, then
 * adjusted or refused by an Apply overload, and only then handed on. Refused packets go to Drop,
 * which counts and logs them. StartInGame has its own path because it also moves the match state
 * from StartGame to PlayGame. The receivers can outlive the manager, so they test manager_ before
 * using M().
 */
#include "client/net/relay/match_link.h"

#include <algorithm>

#include "client/data/debugb.h"
#include "client/net/relay/network_relay_manager.h"
#include "client/net/relay/network_relay_util.h"
#include "client/data/const.h"
#include "platform/engine/ui/rich_text.h"

// Sprite name "fox" with choice 2 gives "InGame/Emoticon/emoticon_fox_2.png".
std::string MatchLink::EmoticonPath(const std::string& spriteName, int choiceIndex) {
  return "InGame/Emoticon/emoticon_" + spriteName + "_" + std::to_string(choiceIndex) + ".png";
}

MatchLink::MatchLink(NetworkRelayManager& manager, Handlers handlers)
    : manager_(&manager), handlers_(std::move(handlers)) {
  manager.SetLink(this);
  Receive<InitInGamePacket>("InitInGame", &Handlers::initInGame, false);
  // The last argument is true for the kinds whose arrival also runs the completion action stored
  // in dictResponse under the packet's type name.
  Receive<UseCardPacket>("UseCardResponse", &Handlers::useCard, true);
  Receive<UseSlotPacket>("UseSlotRelay", &Handlers::useSlot, true);
  Receive<UseSkillPacket>("UseSkillResponse", &Handlers::useSkill, true);
  Receive<PlayRunPacket>("PlayRunResponse", &Handlers::playRun, true);
  Receive<EndSkillPacket>("EndSkillResponse", &Handlers::endSkill, false);
  Receive<EmoticonPacket>("EmoticonResponse", &Handlers::emoticon, false);
  Receive<MiniGamePacket>("MiniGameCard", &Handlers::miniGame, false);
  Receive<RemoveRunnerSlotPacket>("RemoveRunnerSlotResponse", &Handlers::removeRunnerSlot, false);
  Receive<ReverseSpawnPacket>("ReverseSpawnResponse", &Handlers::reverseSpawn, false);
  Receive<PassCreaturePacket>("PassCreatureResponse", &Handlers::passCreature, false);
  Receive<BattlePassPacket>("BattlePassResponse", &Handlers::battlePass, false);
  Receive<PingPacket>("SendPing", &Handlers::ping, false);

  // Registered directly because neither helper fits: ReceiveBare refuses an argument and Receive
  // demands a readable one, while a start is valid with or without it.
  if (relay::Client* client = manager.Client())
    tokens_.push_back(client->RegisterReceiver("StartInGame", [this](const relay::RpcCall& call) {
      if (manager_) OnStart(call);
    }));
  ReceiveBare("CloseInGame", [this](const relay::RpcCall& call) {
    // Each client closes its own match; another's call to close this one is refused.
    if (!M().IsOwnCall(call)) return Drop(call.name, "not this client's own call");
    if (handlers_.closeInGame) handlers_.closeInGame();
  });
  ReceiveBare("NetVictoryInGame", [this](const relay::RpcCall& call) {
    if (M().IsGameEnd) return;
    // A victory call normally comes from the opponent, so the local side wins. If the local player
    // is the Runner and has just left, its own echo names the Demon instead.
    RacesType winner = M().LocalRaces();
    // The own echo of a give-up: the quitter loses.
    if (M().IsOwnCall(call) && M().LastGameOutCause() == GameOutCause::Leave)
      winner = winner == RacesType::Runner ? RacesType::Demon : RacesType::Runner;
    if (handlers_.netVictory) handlers_.netVictory(winner);
  });
  ReceiveBare("ResultExit", [this](const relay::RpcCall& call) { Drop(call.name, "nothing sends it"); });
}

int64_t MatchLink::SharedStartTick(std::optional<int64_t> sent, int64_t now) {
  if (!sent || *sent <= 0) return now;  // a peer that sends no start: the clock starts here
  // Both limits are inclusive. If now were 1000 with 300 allowed behind and 50 ahead, 700 to 1050
  // would be kept and 699 would become 1000. The sent value is compared with bounds, not
  // subtracted, so an extreme one cannot overflow.
  if (*sent < now - kStartTickBehind || *sent > now + kStartTickAhead) {
    Debugb::Warn("[net] StartInGame: start tick " + std::to_string(*sent) + " too far from " + std::to_string(now) +
               ", the clock starts at arrival");
    return now;
  }
  return *sent;
}

void MatchLink::OnStart(const relay::RpcCall& call) {
  const relay::Room* room = M().Client() ? M().Client()->CurrentRoom() : nullptr;
  if (!room || call.sender_actor_id != room->master_actor_id) return Drop(call.name, "not from the master client");
  // This also refuses a repeated start: after the first one the state is PlayGame, so the clock is
  // not set again.
  if (M().State() != StateMatchType::StartGame) return Drop(call.name, "not every player has loaded");
  std::optional<int64_t> sent;
  if (call.argument) {
    // A start packet that does not read still starts the match: only its tick is lost.
    std::string error;
    if (auto p = NetworkRelayUtil::GetPacket<StartInGamePacket>(*call.argument, RelayPacket{}, &error))
      sent = p->tick;
    else
      Debugb::Warn("[net] StartInGame: unreadable start (" + error + "), the clock starts at arrival");
  }
  // The state changes before the handler runs, so code started by the handler already finds the
  // match in play.
  M().SetState(StateMatchType::PlayGame);
  if (handlers_.startInGame) handlers_.startInGame(SharedStartTick(sent, NetworkRelayManager::MatchTick()));
}

// The receivers capture this, so their tokens are released first, while the object is still whole.
// The manager's link is cleared only if it still points here, so a newer link that took its place
// is left alone.
MatchLink::~MatchLink() {
  tokens_.clear();
  // The relay manager may be gone first (a process torn down while a match ran).
  if (NetworkRelayManager* m = manager_.Get(); m && m->Link() == this) m->SetLink(nullptr);
}

// Does not test for a missing manager, so callers must know it is alive. The receivers check
// manager_ first, and code that may run later uses Get() instead.
NetworkRelayManager& MatchLink::M() const { return *manager_.Get(); }

void MatchLink::Drop(const std::string& callName, const std::string& why) {
  ++dropped_;
  // Straight to the process log, release builds included: a refused peer packet is worth a trace.
  Debugb::Warn("[net] " + callName + " dropped: " + why);
}

PacketCheckContext MatchLink::Context(const relay::RpcCall& call) const {
  PacketCheckContext c;
  c.senderRaces = M().RacesOf(call.sender_actor_id);
  // For the client's own call the local side replaces the one looked up by actor id.
  if (M().IsOwnCall(call)) c.senderRaces = M().LocalRaces();
  c.findCard = handlers_.findCard;
  c.skillSide = handlers_.skillSide;
  return c;
}

// For calls that carry no packet: an argument is itself a reason to refuse. Without a relay client
// nothing is registered.
void MatchLink::ReceiveBare(const char* callName, std::function<void(const relay::RpcCall&)> run) {
  relay::Client* client = M().Client();
  if (!client) return;
  tokens_.push_back(client->RegisterReceiver(callName, [this, run = std::move(run)](const relay::RpcCall& call) {
    if (!manager_) return;
    if (call.argument) return Drop(call.name, "an argument where none belongs");
    run(call);
  }));
}

template <class T>
void MatchLink::Receive(const char* callName, std::function<void(const T&)> Handlers::*handler, bool completes) {
  relay::Client* client = M().Client();
  if (!client) return;
  tokens_.push_back(client->RegisterReceiver(callName, [this, handler, completes](const relay::RpcCall& call) {
    if (!manager_) return;
    if (!call.argument) return Drop(call.name, "no packet");
    std::string error;
    std::optional<T> packet = NetworkRelayUtil::GetPacket<T>(*call.argument, M().Defaults(), &error);
    if (!packet) return Drop(call.name, "malformed: " + error);
    // Checked before Apply, so Apply works on a packet that has passed the general rules and adds
    // those that need match data.
    const std::string refused = PacketChecks::Check(*packet, Context(call));
    if (!refused.empty()) return Drop(call.name, refused);
    // No Drop here: false means that Apply has logged its refusal or has ignored an own echo on
    // purpose.
    if (!Apply(*packet, call)) return;
    if (handlers_.*handler) (handlers_.*handler)(*packet);
    // Runs after the handler, so the completion action finds the packet already applied. It runs
    // even when no handler is set.
    if (completes) M().dictResponse.InvokeAndRemove<T>();
    if (handlers_.applied) handlers_.applied(call.name);
  }));
}

bool MatchLink::Apply(InitInGamePacket& p, const relay::RpcCall& call) {
  // The own echo is known by its sender, not its nickname: two players may share one.
  if (M().IsOwnCall(call)) return false;
  const CharacterData* local = handlers_.findCharacter ? handlers_.findCharacter(p.characterData->num) : nullptr;
  if (!local || local->races != p.racesType) {
    Drop(call.name, "character " + std::to_string(p.characterData->num) + " is not one of the sender's side");
    return false;
  }
  // Tested after the character check, so a refused announcement does not use up the opponent's
  // single turn.
  if (announced_) {
    Drop(call.name, "the opponent has announced itself already");
    return false;
  }
  // Only the character number is taken from the peer; all other character data comes from the
  // local chart.
  p.characterData = *local;
  // A level of 0 becomes 1, and one above the maximum becomes MAX_CARD_LEVEL, so an odd level does
  // not cost the whole announcement.
  p.level = std::clamp(p.level, 1, Const::MAX_CARD_LEVEL);
  // Escaped so that markup typed into a nickname is shown as text instead of styling the label.
  p.nickName = engine::ui::EscapeRichText(*p.nickName);
  announced_ = true;
  return true;
}

bool MatchLink::Apply(EmoticonPacket& p, const relay::RpcCall& call) {
  // The asset key is never the peer's text: it is rebuilt from the sender's chart character.
  const CharacterData* sender = nullptr;
  if (M().IsOwnCall(call)) {
    if (handlers_.findCharacter) sender = handlers_.findCharacter(M().Identity().character.num);
  } else {
    // Each step can fail: no room, the player gone, the property absent or not a 64-bit integer.
    // In all these cases sender stays null and the packet is dropped below.
    if (relay::Client* client = M().Client())
      if (const relay::Room* room = client->CurrentRoom())
        if (const relay::Player* player = room->Find(call.sender_actor_id))
          if (const relay::PropertyValue* id = player->Find("character_ID"))
            if (const int64_t* num = std::get_if<int64_t>(id))
              if (handlers_.findCharacter) sender = handlers_.findCharacter(*num);
  }
  if (!sender) {
    Drop(call.name, "the sender's character is unknown");
    return false;
  }
  p.emoticonPath = EmoticonPath(sender->spriteName, p.choiceIndex);
  return true;
}

bool MatchLink::Apply(MiniGamePacket& p, const relay::RpcCall& call) {
  // A result may carry the decider's pick for the reveal; a pick always carries one.
  if (p.result != 0 && (!p.path || p.path->empty())) return true;
  // Without an isOfferedPicture handler nothing can confirm the picture, so it is refused.
  if (!handlers_.isOfferedPicture || !handlers_.isOfferedPicture(*p.path)) {
    Drop(call.name, "a picture that was not offered");
    return false;
  }
  return true;
}

bool MatchLink::Apply(PingPacket&, const relay::RpcCall& call) {
  // Own pings count up; each of the opponent's starts the count again.
  if (M().IsOwnCall(call)) M().pingCount.SetValue(M().pingCount.Value() + 1);
  else M().pingCount.SetValue(0);
  return true;
}

void MatchLink::ConnectionLost(const std::string& message) {
  if (handlers_.errorExit) handlers_.errorExit(message);
}

// Reports a local win without any relay call. It reads the manager through Get() because it can be
// called after the manager is gone. IsGameEnd is only read here; setting it is left to others.
void MatchLink::DeclareLocalWin() {
  NetworkRelayManager* m = manager_.Get();
  if (!m || m->IsGameEnd) return;
  if (handlers_.netVictory) handlers_.netVictory(m->LocalRaces());
}
