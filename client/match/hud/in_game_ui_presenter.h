#pragma once
// The heads-up layer of the match screen: it owns the top bar, the hand, the castle panel, the
// firewall battle dialog, the flying sprites, the core notice, the draw mini-game and the result
// screen; runs the match clock and its time phases and the castle pick; turns its widgets'
// input into calls on the match presenter and the rules model; and shows the result once.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/board/hand/hand_links.h"
#include "client/board/hand/hand_presenter.h"
#include "client/board/presenter/match_services.h"
#include "client/match/hud/match_view_links.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/widgets/button.h"
#include "platform/rx/disposable.h"
#include "platform/task/task.h"

class AIBattleDialog;
class CastleCardView;
class CoreNoticePresenter;
class CreatureBattleView;
class DrawGamePresenter;
class EaseCreditComponent;
class HandPresenter;
class InGameUITopView;
class IngameResultView;
struct MiniGamePacket;
class SkylatchMain;
class SkylatchPresenter;
class WinPointReactions;

class InGameUIPresenter : public engine::Component, public HudLink, public HandHudLink, public HudScoreLink {
 public:
  const char* TypeName() const override { return "InGameUIPresenter"; }
  InGameUIPresenter();
  ~InGameUIPresenter() override;

  static constexpr double kClockTick = 0.2;  // seconds between clock updates
  static constexpr int kDrawPointLimit = 4;  // time over goes to the mini-game up to these points

  engine::Weak<engine::GameObject> PlayerHandDeck, IngameDebugConsole;
  engine::Weak<InGameUITopView> TopView;
  engine::Weak<CastleCardView> CastleView;
  engine::Weak<DrawGamePresenter> DrawGame;
  EaseCreditComponent* EaseMana = nullptr;
  EaseCreditComponent* EaseCore = nullptr;
  IngameResultView* ResultView = nullptr;
  CreatureBattleView* BattleView = nullptr;
  CoreNoticePresenter* CoreNotice = nullptr;
  engine::Weak<engine::widgets::Button> LogoutButton, APButton, CPButton, ResultButton;
  engine::Weak<engine::ui::Text> FpsText;

  // Where the widgets go (a path under the HUD's object).
  std::string widgetParent;

  bool onceGuide = false;
  bool onceExtraPick = false;
  bool isTouch = false;
  bool resultShown = false;
  int64_t prevTick = 0;

  // ---- set-up, start, run states, end ----
  void Init(SkylatchMain* mainGame, SkylatchPresenter* manager);
  task::Task<HandPresenter*> Load(RacesType type);
  // The views library's widgets, made from their templates under the HUD and set up (before
  // the hand loads).
  task::Task<> LoadWidgets();
  // The local player's emoticon picker, at the board's place for it.
  task::Task<> LoadEmoticons(engine::GameObject* place);
  static constexpr const char* kResultKey = "InGame/HUD/IngameResultView.prefab";
  static constexpr const char* kBattleKey = "InGame/HUD/CreatureBattleView.prefab";
  static constexpr const char* kCoreNoticeKey = "InGame/HUD/CoreNotice.prefab";
  static constexpr const char* kMessagesKey = "InGame/HUD/InGameUIMsgView.prefab";
  static constexpr const char* kEaseCreditKey = "Animation/EaseCredit.prefab";
  static constexpr const char* kAssetBarKey = "InGame/HUD/AssetBar.prefab";
  static constexpr const char* kEmoticonKey = "InGame/HUD/EmoticonHandView.prefab";
  static constexpr const char* kEmoticonPlace = "HUD/EmoticonPlace";
  // `clockStart`: the match clock's start tick shared by both clients; none starts it now.
  void StartGame(std::optional<int64_t> clockStart = std::nullopt);
  void SetStateRun(StateRun state);
  void EndGame();
  void ResultExit();
  // The top bar's exit: asks whether to give up, and gives up on the player's yes.
  void AskGiveUp();
  bool IsAskingGiveUp() const { return askingGiveUp_; }
  void LogOut();
  void OnAccessFirewallResult(bool run);
  HandPresenter* Hand() const { return hand_.Get(); }
  BattleDialogLink* BattleDialog() const;
  AIBattleDialog* AIDialog() const;
  // The game-over reaction: the result screen, once.
  void OnGameOver(bool isGameOver);

  // ---- the match clock and its phases ----
  void StartTimer(std::optional<int64_t> clockStart = std::nullopt);
  void ClockTick();
  void CheckNextPhase();
  void ObservableTimePhase();
  void TimeLimit();
  void TimeOver();
  // Stops the match here and starts the draw mini-game (time over, or the deciding client's
  // result arriving first); once per match.
  void StartDrawGame();
  int shownPhaseReactions = 0;

  // ---- the castle pick ----
  void ShowAccessHand();
  void SelectAccessHand(int index);
  void OpenAccessHand(int selectIndex, const std::vector<int>& cardNumbers, bool badPickResult, bool isExtraChance);
  rx::Disposable disposableAccessHand;

  // ---- the draw mini-game's calls ----
  void MiniGamePick(RacesType races, const std::string& path);
  void MiniGameShowResult(const MiniGamePacket& result);
  bool IsOfferedMiniGamePicture(const std::string& picture) const;

  // ---- HudLink / HandHudLink ----
  void ShowAccessFirewallView(bool isShow, AccessCamLink* accessCam, ObjectCameraLink* objectCamera,
                              engine::GameObject* backgroundCamera, std::function<void()> closeAction) override;
  void GiveUpFirewall() override;
  void ShowHandCardHelp(const std::string& title, const std::string& desc, engine::GameObject* target) override;
  void CloseHandCardHelp() override;
  void PlayCreditFlight(engine::GameObject* from, int amount) override;
  void GuideActionMana() override;
  // ---- HudScoreLink ----
  void SetHomeScore(int score) override;
  void SetAwayScore(int score) override;
  engine::GameObject* FocusScore() const override;

  SkylatchMain* MainGame() const { return m_MainGame; }
  // Where credit flights land: the hand's credit anchor, else the hand itself.
  static engine::GameObject* CreditTargetOf(HandPresenter* hand);

 protected:
  void Awake() override;
  void Start() override;

 private:
  void Keep(rx::Disposable d) { keep_.push_back(std::move(d)); }
  bool IsTrainingOrSolo() const;
  SkylatchPresenter* m_Presenter = nullptr;
  SkylatchMain* m_MainGame = nullptr;
  engine::Weak<HandPresenter> hand_;
  std::vector<rx::Disposable> dispose;  // the clock (ended by EndGame)
  std::vector<rx::Disposable> keep_;    // watches for the HUD's life
  std::unique_ptr<WinPointReactions> winPoints_;
  bool overtimeDeferred_ = false;
  bool askingGiveUp_ = false;
};
