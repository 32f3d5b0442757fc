#pragma once
// The receiving side of a networked match: registers one receiver per call name on the relay
// client, decodes each packet, checks it (sender, side, ranges, ids) and only then hands it to
// the match's handler; after the handler the completion registry runs for the kinds that have
// one. A refused packet is logged and dropped, and the match goes on. Lives as long as the
// match scene's presenter; destroying it unregisters every receiver, and leaves the relay
// manager alone when that went first.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client/net/relay/packet_checks.h"
#include "client/rules/const_match.h"
#include "client/rules/packets/relay_packets.h"
#include "platform/engine/object.h"
#include "platform/relay/client.h"

class NetworkRelayManager;

class MatchLink {
 public:
  struct Handlers {
    // The opponent's announcement, once per match: its character is the local chart row of the
    // announced id, the level is clamped and the nickname escaped for rich text.
    std::function<void(const InitInGamePacket&)> initInGame;
    // The manager is already in PlayGame; the match clock's start (see SharedStartTick).
    std::function<void(int64_t startTick)> startInGame;
    std::function<void(const UseCardPacket&)> useCard;
    std::function<void(const UseSlotPacket&)> useSlot;
    std::function<void(const UseSkillPacket&)> useSkill;
    std::function<void(const EndSkillPacket&)> endSkill;
    std::function<void(const EmoticonPacket&)> emoticon;  // the path rebuilt from the local chart
    std::function<void(const MiniGamePacket&)> miniGame;
    std::function<void(const PlayRunPacket&)> playRun;
    std::function<void(const RemoveRunnerSlotPacket&)> removeRunnerSlot;
    std::function<void(const ReverseSpawnPacket&)> reverseSpawn;
    std::function<void(const PassCreaturePacket&)> passCreature;
    std::function<void(const BattlePassPacket&)> battlePass;
    std::function<void(const PingPacket&)> ping;  // after the watchdog's count
    std::function<void()> closeInGame;
    // The match ends with this side as the winner (a give-up, the opponent gone or silent).
    std::function<void(RacesType winner)> netVictory;
    // The relay connection was lost while the match loaded or ran.
    std::function<void(const std::string& message)> errorExit;
    // After each packet was applied (and its completion ran): the call's name.
    std::function<void(const std::string& callName)> applied;

    // What the checks need of the match.
    std::function<const CardData*(int64_t)> findCard;
    std::function<const CharacterData*(int64_t)> findCharacter;
    std::function<std::optional<RacesType>(int64_t)> skillSide;
    // The mini-game pictures this client offered; a pick of any other is refused.
    std::function<bool(const std::string&)> isOfferedPicture;
  };

  // How far the master's start tick may lie behind or ahead of this client's match clock
  // (the call's latency, the two clocks' corrections); a tick beyond is taken as forged.
  static constexpr int64_t kStartTickBehind = 10 * Const::TICK_SEC;
  static constexpr int64_t kStartTickAhead = 2 * Const::TICK_SEC;
  // The start both clients count the match clock from: the tick the master sent with its
  // start call, or `now` when it sent none or one too far from `now`.
  static int64_t SharedStartTick(std::optional<int64_t> sent, int64_t now);

  // The emoticon asset of a character's sprite and a choice.
  static std::string EmoticonPath(const std::string& spriteName, int choiceIndex);

  MatchLink(NetworkRelayManager& manager, Handlers handlers);
  ~MatchLink();
  MatchLink(const MatchLink&) = delete;
  MatchLink& operator=(const MatchLink&) = delete;

  // Called by the manager.
  void ConnectionLost(const std::string& message);
  void DeclareLocalWin();

  int DroppedCount() const { return dropped_; }
  bool Announced() const { return announced_; }

 private:
  template <class T>
  void Receive(const char* callName, std::function<void(const T&)> MatchLink::Handlers::*handler, bool completes);
  void ReceiveBare(const char* callName, std::function<void(const relay::RpcCall&)> run);
  void OnStart(const relay::RpcCall& call);
  void Drop(const std::string& callName, const std::string& why);
  bool Apply(InitInGamePacket& p, const relay::RpcCall& call);
  bool Apply(EmoticonPacket& p, const relay::RpcCall& call);
  bool Apply(MiniGamePacket& p, const relay::RpcCall& call);
  bool Apply(PingPacket& p, const relay::RpcCall& call);
  template <class T>
  bool Apply(T&, const relay::RpcCall&) { return true; }
  PacketCheckContext Context(const relay::RpcCall& call) const;
  // The manager, for code that runs only from its receivers (checked where they enter).
  NetworkRelayManager& M() const;

  // Weak: the receivers run from the manager's service, but the link may outlive it.
  engine::Weak<NetworkRelayManager> manager_;
  Handlers handlers_;
  std::vector<relay::ReceiverToken> tokens_;
  bool announced_ = false;
  int dropped_ = 0;
};
