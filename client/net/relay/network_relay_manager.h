#pragma once
// The process's one client of the relay service: sign-in under the player's nickname,
// matchmaking (the Demon creates a room of two, the Runner joins one from the lobby's list),
// the ready and load checks, the hand-over of the room to the match scene, and in the match
// the sends, the completion registry, the keep-alive ping with its watchdog and the leave and
// victory calls. Its progress is one observable state acted on once per frame by the state
// handler. Relay reports reach it only from the relay client's Service(), once per frame.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/framework/relay_manager_base.h"
#include "client/net/relay/completion_registry.h"
#include "client/net/relay/network_relay_util.h"
#include "client/net/relay/state_match_type.h"
#include "client/rules/packets/relay_packets.h"
#include "platform/engine/frame_hook.h"
#include "platform/relay/callbacks.h"
#include "platform/relay/client.h"
#include "platform/relay/network_view.h"
#include "platform/rx/disposable.h"
#include "platform/rx/reactive_property.h"

class CreatureSlotData;
class MatchLink;

struct RelayEndpoint {
  std::string host;
  uint16_t port = 0;  // 0: no relay
  std::string app_id;
};

// Who the local player is for the relay: read at the start of a search and on entering the
// match scene (the account by default).
struct RelayIdentity {
  std::string nickname;
  RacesType races = RacesType::None;
  CharacterData character;
  int32_t level = 0;
};

// Why a match was left; the victory call means something different for each.
enum class GameOutCause { None, Leave, OpponentLeft, Watchdog, Error };

class NetworkRelayManager : public RelayManagerBase, public relay::Callbacks {
 public:
  using Endpoint = RelayEndpoint;
  static constexpr const char* PLAYER_READY = "IsPlayerReady";
  static constexpr int kRoomPlayers = 2;
  static constexpr uint32_t kPlayerTtlMs = 10000;
  static constexpr double kPingSeconds = 5.0;
  // Own pings in a row without one from the opponent that end the match.
  static constexpr int kWatchdogPings = 3;
  // Room creations retried after a failure before the search waits for the overlay.
  static constexpr int kMaxReconnects = 3;

  // Set by the game program before start-up.
  static inline Endpoint endpoint;
  // Tests: makes the relay client instead of the ENet transport to `endpoint`.
  static inline std::function<std::unique_ptr<relay::Client>()> clientFactory;
  // The signed-in user's rating score of a character, read from the backend (synchronously);
  // none when the row cannot be read. Register() sets it to BackendRatingScore.
  static inline std::function<std::optional<int32_t>(int64_t characterId)> ratingScoreReader;
  // The character row's "Score", asked of the backend client with only the two columns it needs.
  static std::optional<int32_t> BackendRatingScore(int64_t characterId);

  // Makes start-up attach this manager (and the legacy web client) to the global object.
  static void Register();
  // FacadeManager::NetRelay as this type (nullptr before start-up).
  static NetworkRelayManager* Instance();

  NetworkRelayManager();
  ~NetworkRelayManager() override;
  const char* TypeName() const override { return "NetworkRelayManager"; }

  // ---- connection and matchmaking ----
  void Init() override;
  void Matching(const std::string& nickname, RacesType side, int64_t characterId,
                std::function<void(const std::string&)> onError);
  bool Login(const std::string& nickname, std::function<void(bool)> done);
  std::string NickName() const;
  void SetNickName(const std::string& nickname);
  void TryMatching(RacesType side, int64_t characterId, std::function<void(const std::string&)> onError);
  void ReadyPlayer(bool ready);
  bool CheckPlayersReady();
  void SetRatingScore();
  void LoadGame(const std::string& sceneName);
  void SetState(StateMatchType state) { StateMatch.SetValue(state); }
  StateMatchType State() const { return StateMatch.Value(); }
  // The local player leaves the match (give-up, exit).
  void GameOut() { GameOut(GameOutCause::Leave); }
  void GameOut(GameOutCause cause);
  GameOutCause LastGameOutCause() const { return gameOutCause_; }
  void LogOut();
  void Reset();
  void Disconnect();
  void CancelMatching();
  size_t PlayerCount() const { return players_.size(); }

  // ---- in the match ----
  // The networked match scene is up: announce the local player and start the ping.
  void InitIngame(relay::NetworkView* view);
  // Training and tutorial: calls go to the presenter's local view only.
  void InitRelayView(relay::NetworkView* view);
  void LoadedIngame();
  void ResultExit();

  void UseCard(UseCardPacket packet, std::function<void()> action);
  void UseSlot(RacesType side, ActionSlotType type, const CreatureSlotData& object, std::function<void()> action);
  void UseSkill(UseSkillPacket packet, std::function<void()> action);
  void PlayRun(PlayRunPacket packet, std::function<void()> action);
  void EndSkill(EndSkillPacket packet);
  void UseEmoticon(EmoticonPacket packet);
  void PickMiniGameCard(MiniGamePacket packet);
  void RemoveRunnerSlot(const std::vector<int64_t>& skillIds);
  void ReverseSpawn(int lineIndex, int stageIndex);
  void PassCreatureNotActive();
  void BattlePass(int passResult, int isCreature, int isSkill, int runnerMp, int runnerSp);

  template <class T>
  void ResponseAdd(std::function<void()> action) { dictResponse.Add<T>(std::move(action)); }
  template <class T>
  void ResponseInvokeAndRemove() { dictResponse.InvokeAndRemove<T>(); }

  // A packet as this client constructs it: its tick (the match clock on the master, else 0)
  // and the local side.
  RelayPacket Defaults() const;
  // The match clock (the backend-corrected UTC time, 100 ns ticks) as this client reads it.
  static int64_t MatchTick();
  RacesType LocalRaces() const { return Identity().races; }
  RelayIdentity Identity() const;
  // Overrides the account as the local player (tests and headless drivers).
  std::function<RelayIdentity()> identity;

  relay::Client* Client() const { return client_.get(); }
  // Tests: a client made elsewhere.
  void UseClient(std::unique_ptr<relay::Client> client);
  // The room's side of a player ("races"), None when unknown.
  RacesType RacesOf(int32_t actorId) const;
  bool IsOwnCall(const relay::RpcCall& call) const;
  bool IsMasterClient() const { return client_ && client_->IsMasterClient(); }

  // The link of the match in progress (set and cleared by MatchLink).
  void SetLink(MatchLink* link) { link_ = link; }
  MatchLink* Link() const { return link_; }

  std::string AutoMatchAIName;
  rx::ReactiveProperty<int32_t> pingCount{0};
  rx::CompositeDisposable listDisposable;
  rx::ReactiveProperty<StateMatchType> StateMatch{static_cast<StateMatchType>(0)};
  rx::ReactiveProperty<std::string> ErrorMsg{std::string()};
  CompletionRegistry dictResponse;
  RacesType MatchingType = RacesType::None;
  int64_t MatchingId = 0;
  std::function<void(const std::string&)> OnErrorMsg;
  std::function<void(bool)> IsLogin;
  int initCount = 0;

 protected:
  // Registers the pump: relay reports reach the game only from it, once per frame, in the
  // frame's network phase.
  void Awake() override;
  void OnDestroy() override;

  // relay::Callbacks
  void OnConnected() override;
  void OnConnectedToMaster() override;
  void OnDisconnected(relay::DisconnectCause cause) override;
  void OnJoinedLobby() override;
  void OnRoomListUpdate(const std::vector<relay::RoomInfo>& rooms) override;
  void OnCreatedRoom() override;
  void OnCreateRoomFailed(relay::ErrorCode code, const std::string& message) override;
  void OnJoinedRoom() override;
  void OnJoinRoomFailed(relay::ErrorCode code, const std::string& message) override;
  void OnLeftLobby() override;
  void OnPlayerEnteredRoom(const relay::Player& player) override;
  void OnPlayerLeftRoom(const relay::Player& player) override;
  void OnPlayerPropertiesUpdate(const relay::Player& target, const relay::Properties& changed) override;
  void OnMasterClientSwitched(const relay::Player& newMaster) override;

 private:
  void HandleState(StateMatchType state);
  void AddPlayer(const relay::Player& player);
  const relay::Player* CurrentPlayer(int32_t actorId) const;
  void StartPing();
  void DisposePing();
  // One remote call; false when it was dropped (not connected or not in a room).
  bool Send(const std::string& name, std::optional<std::string> argument);
  template <class T>
  bool SendPacket(const std::string& name, T packet) {
    if (packet.racesType == RacesType::None) packet.racesType = LocalRaces();
    return Send(name, NetworkRelayUtil::ToJSon(packet));
  }
  // Registry step, then the call; a dropped send discards the action it stored.
  template <class T>
  void SendWithCompletion(const std::string& name, T packet, std::function<void()> action) {
    const bool stored = static_cast<bool>(action);
    dictResponse.Add<T>(std::move(action));
    if (!SendPacket(name, std::move(packet)) && stored) dictResponse.Remove<T>();
  }

  std::unique_ptr<relay::Client> client_;
  relay::NetworkView defaultView_;
  relay::NetworkView* view_ = nullptr;
  std::vector<relay::Player> players_;
  rx::Disposable stateWatch_;
  bool isSubscribeStart = false;
  GameOutCause gameOutCause_ = GameOutCause::None;
  int reconnects_ = 0;
  std::string searchNickname_;
  MatchLink* link_ = nullptr;
  engine::FrameHook pump_;  // last: removed before the client goes
};
