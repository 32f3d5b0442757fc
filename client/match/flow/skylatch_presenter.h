#pragma once
// The match presenter: one per match scene. It builds the match's rules model over the
// process's managers, loads the board, the card-use view, the theme map and the hand, starts the
// match on the start call, applies every match call on this client (its receivers, registered by
// call name), follows the run state and leaves the match by one of its exits.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/board/presenter/field_presenter.h"
#include "client/board/presenter/match_services.h"
#include "client/match/flow/action_use_card_presenter.h"
#include "client/match/flow/match_guidance.h"
#include "client/match/hud/in_game_ui_presenter.h"
#include "client/match/hud/match_view_links.h"
#include "client/data/records.h"
#include "client/rules/packets/relay_packets.h"
#include "platform/engine/component.h"
#include "platform/relay/network_view.h"
#include "platform/rx/disposable.h"
#include "platform/task/task.h"

namespace relay {
class NetworkView;
}
class ActionUseCardPresenter;
class FieldPresenter;
class FieldView;
class HandPresenter;
class InGameUIPresenter;
class MatchBindings;
class MatchLink;
class MatchReceivers;
class PresenterReceiverViews;
class NetworkRelayManager;
class SkylatchMain;

class SkylatchPresenter : public engine::Component, public MatchPresenterLink, public MatchViewLink {
 public:
  const char* TypeName() const override { return "SkylatchPresenter"; }
  SkylatchPresenter();
  ~SkylatchPresenter() override;

  // A receiver by call name: the call's text argument (none for calls without a packet).
  using Receiver = std::function<void(SkylatchPresenter&, const std::optional<std::string>&)>;
  // Every call name the presenter receives, with its receiver.
  static const std::map<std::string, Receiver>& Receivers();

  // Seconds a match may take to load before the error exit.
  static constexpr double kLoadTimeoutSeconds = 60.0;
  // Seconds between the start call and the match's start (the HUD, the clock, the SP clocks).
  static constexpr double kStartWaitSeconds = 1.0;

  // ---- set-up, loading and start ----
  virtual void Init();
  virtual void NetStart();
  virtual void LoadGame();
  virtual void EndGame(bool isEnd);
  virtual void SetStateRun(StateRun state);
  // Loading ended well (a networked client then waits for the start call).
  virtual void AfterLoaded();
  task::Task<bool> GameLoadAsync(std::optional<std::vector<CardData>> enterpriseCards,
                                 std::optional<std::vector<CardData>> runnerCards, bool noShuffle);
  void StartInGame();
  // `startTick`: the match clock at the start call's sending, shared by both clients; none
  // (local matches, a peer that sends none) starts the clock from this client's own start.
  void StartGame(std::optional<int64_t> startTick = std::nullopt);
  void SelectCard(int64_t id);
  // A run-state change to both clients; `action` runs on this client once it was applied.
  void NetStateRun(StateRun nextState, std::function<void()> action);

  // ---- receivers (their call names) ----
  void InitInGame(const std::string& json);
  void SendPing(const std::string& json);
  void UseCardResponse(const std::string& json);
  void UseSkillResponse(const std::string& json);
  void PassCreatureResponse(const std::string& json);
  void BattlePassResponse(const std::string& json);
  void EndSkillResponse(const std::string& json);
  void EmoticonResponse(const std::string& json);
  void UseSlotRelay(const std::string& json);
  void RemoveRunnerSlotResponse(const std::string& json);
  void MiniGameCard(const std::string& json);
  void ReverseSpawnResponse(const std::string& json);
  void PlayRunResponse(const std::string& json);
  void CloseInGame();
  void NetVictoryInGame();

  // The receivers' work on a decoded packet (the relay link hands checked packets here).
  void OnInitInGame(const InitInGamePacket& p);
  void OnPing(const PingPacket& p);
  void CountPing(const PingPacket& p);
  void OnUseCard(const UseCardPacket& p);
  void OnUseSkill(const UseSkillPacket& p);
  void OnEndSkill();
  void OnPassCreature(const PassCreaturePacket& p);
  void OnBattlePass(const BattlePassPacket& p);
  void OnEmoticon(const EmoticonPacket& p);
  void OnUseSlot(const UseSlotPacket& p);
  void OnRemoveRunnerSlot(const RemoveRunnerSlotPacket& p);
  void OnMiniGame(const MiniGamePacket& p);
  void OnReverseSpawn(const ReverseSpawnPacket& p);
  void PlayRunRelay(const PlayRunPacket& p);

  // ---- run state, end and exits ----
  void CheckEnd() override;
  task::Task<> GotoSceneMain(bool isError);
  void ErrorExit(const std::string& msg);
  // The app lost (false) or regained (true) focus.
  void OnApplicationFocus(bool focused);

  // ---- MatchViewLink ----
  engine::Vec2 LastTouchPos() const override;
  FieldPresenter* BoardPresenter() const override { return field_.Get(); }

  // ---- MatchPresenterLink ----
  void NetStateRun(StateRun state) override { NetStateRun(state, nullptr); }
  void ReverseSpawn(int lineIndex, int stageIndex) override;
  HudLink* Hud() override;
  AvatarLink* Avatar() override { return avatar_; }
  GuideLink* Guide() override { return guidance_.Guide(); }
  bool IsTraining() const override;
  bool IsSolo() const override;
  std::string CardCoverPath(CoverType cover) const override;
  std::string RunnerModelPath() const override;

  SkylatchMain* MainGame() const { return mainGame.get(); }
  FieldPresenter* Field() const { return field_.Get(); }
  InGameUIPresenter* IngameUI() const { return ingameUI_.Get(); }
  ActionUseCardPresenter* CardUse() const { return cardUse_.Get(); }
  // The in-match guide and the helper hints (none when no guidance is installed).
  MatchGuideLink* MatchGuide() const { return guidance_.Guide(); }
  MatchHelperLink* Helper() const { return guidance_.Helper(); }
  RacesType LocalRaces() const;
  // Whether this client decides shared outcomes (the match end, run follow-ups): the client of
  // a training or solo match, else the Runner's.
  bool IsAuthority() const;
  // The view every match call goes through; the scene sets it before the first frame.
  relay::NetworkView* relayView = nullptr;
  void OwnView(std::unique_ptr<relay::NetworkView> view) {
    ownedView_ = std::move(view);
    relayView = ownedView_.get();
  }
  void SetAvatar(AvatarLink* avatar) { avatar_ = avatar; }

  StateRun prevStateRun = StateRun::None;
  int32_t serverErrorCnt = 0;
  int64_t prevTick = 0;
  int32_t outCount = 0;
  bool loaded = false;
  // The theme map chosen at loading.
  std::string themaMapName;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  NetworkRelayManager* Relay() const;
  void WatchMatch();
  void RunLoad(task::Task<bool> load, bool reportLoaded);
  std::vector<CardData> CharacterCards(const CharacterData& character) const;

  std::unique_ptr<MatchBindings> bindings_;
  std::unique_ptr<SkylatchMain> mainGame;
  // What each call does to the match (after mainGame: they go before it).
  std::unique_ptr<PresenterReceiverViews> receiverViews_;
  std::unique_ptr<MatchReceivers> receivers_;
  std::unique_ptr<MatchLink> link_;
  std::unique_ptr<relay::NetworkView> ownedView_;
  engine::Weak<InGameUIPresenter> ingameUI_;
  engine::Weak<FieldPresenter> field_;
  engine::Weak<ActionUseCardPresenter> cardUse_;
  AvatarLink* avatar_ = nullptr;
  MatchGuidance guidance_;
  std::vector<rx::Disposable> watches_;
  bool ended_ = false;
  bool leaving_ = false;
};
