#pragma once
// The root of one match's rules model: the run-state machine, both sides, the board, the
// Runner's slots, the skill registry, the card-action queue, the messages, game over and the
// match clock. Both clients hold one and keep them identical by applying the same echoes.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "client/rules/action_card_model.h"
#include "client/rules/cooltime_model.h"
#include "client/rules/enterprise_model.h"
#include "client/rules/in_game_msg_model.h"
#include "client/rules/match_env.h"
#include "client/rules/model_timers.h"
#include "client/rules/runner_model.h"
#include "client/rules/skill_registry.h"
#include "platform/engine/lifetime.h"

class BattleFieldModel;
class RunnerSlotModel;

class SkylatchMain {
 public:
  // Every binding of `env` must be set (std::invalid_argument names the missing ones) and
  // outlive the match root.
  explicit SkylatchMain(const MatchEnv& env);
  ~SkylatchMain();
  SkylatchMain(const SkylatchMain&) = delete;
  SkylatchMain& operator=(const SkylatchMain&) = delete;

  // Before Init: the skill registry of the match (SkillModel when none is given).
  void SetSkillRegistry(std::unique_ptr<SkillRegistry> registry) { skill_ = std::move(registry); }

  void Init();
  void LoadPlayer(const std::vector<CardData>& enterpriseCards, const std::vector<CardData>& runnerCards,
                  int64_t p_runID, int64_t p_enterID, const AvatarData& runnerAvatar, bool noShuffle);
  void Play();
  void Stop();
  void SetTutorial(bool isTutorial) { isTutorial_ = isTutorial; }
  bool IsTutorial() const { return isTutorial_; }

  // Run state.
  StateRun GetStateRun() const { return stateRun_; }
  bool SetStateRun(StateRun next);
  void SetPauseStateRun(StateRun state, std::function<void()> action);
  void SetResumeStateRun();
  bool CanUseCard() const;

  PlayerData& GetPlayerData(RacesType side);
  RacesType GetHomeInfluence() const { return Session().LocalRaces(); }
  RacesType GetAwayInfluence() const {
    return Session().LocalRaces() == RacesType::Demon ? RacesType::Runner : RacesType::Demon;
  }
  PlayerModel& UserPlayerModel();

  // Match clock, in ticks of 100 ns: local UTC now minus the offset to the backend's clock.
  void InitTick(std::function<void(int64_t)> callback = nullptr);
  int64_t GetTick() const;
  static int64_t UtcNowTicks();
  static int64_t playTick;

  // End of the match.
  void GameOver(RacesType winner);
  bool IsGameOver() const { return isGameOver_; }
  // The winner is known (GameOver ran), whether or not the result shows yet.
  bool IsDecided() const { return gameOverCalled_; }
  RacesType WinnerType() const { return winnerType_; }
  // The tutorial names its winner without a game over (nothing is recorded for it).
  void SetWinnerType(RacesType winner) { winnerType_ = winner; }
  int GetMyGetRankScore() const { return rankingResultScore; }

  const MatchEnv& Env() const { return env_; }
  MatchCharts& Charts() const { return *env_.charts; }
  MatchSession& Session() const { return *env_.session; }
  MatchRelay& Relay() const { return *env_.relay; }
  MatchAudio& Audio() const { return *env_.audio; }
  MatchClock& Clock() const { return *env_.clock; }
  MatchAccount& Account() const { return *env_.account; }
  // Whether this client decides effects of `side`: its own side, or every side in a solo,
  // training or AI match.
  bool IsMyPacket(RacesType side) const;
  RunnerModel& Runner() { return *runner_; }
  EnterpriseModel& Demon() { return *demon_; }
  BattleFieldModel& BattleField() { return *battleField_; }
  RunnerSlotModel& RunnerSlot() { return *runnerSlot_; }
  SkillRegistry& Skill() { return *skill_; }
  ActionCardModel& ActionCard() { return *actionCard_; }
  InGameMsgModel& Message() { return *message_; }

  // Applied SP speed changes of the run-state rules, in percent (for tests and the HUD).
  float RunnerRunSpeedReduction() const { return reducedRunner_; }

  int rankingResultScore = 0;
  // What the end of the match granted the account (the result screen shows exactly these).
  int RewardCoin = 0;
  int RewardExp = 0;
  bool RewardBox = false;
  std::vector<float> timeLines;
  int TimePhase = 0;
  float time = 0;
  bool IsMinigame = false;
  bool IsNetworkWin = false;
  StateRun PauseStateRun = StateRun::None;
  StateRun ResumeStateRun = StateRun::None;
  std::function<void()> PauseRunAction;
  bool isPause = false;
  bool isRecord = false;
  bool isRunSpIncreaseAvatarState = false;
  bool isBattleSpIncrease = false;

 private:
  void AdjustSpForState(StateRun state);
  void ReduceSpeed();
  void RestoreSpeed();
  void PauseClocks(bool pause);
  void RunEntryStep(StateRun state);
  void SetStatistic(bool amIWin);
  void SetUserScore(RacesType winner);
  void SendReward(std::function<void(bool)> callback);
  bool GetReward(ThemaType thema);

  const MatchEnv env_;
  StateRun stateRun_ = StateRun::None;
  bool isTutorial_ = false;
  bool isGameOver_ = false;
  bool gameOverCalled_ = false;
  RacesType winnerType_ = RacesType::None;
  std::unique_ptr<RunnerModel> runner_;
  std::unique_ptr<EnterpriseModel> demon_;
  std::unique_ptr<BattleFieldModel> battleField_;
  std::unique_ptr<RunnerSlotModel> runnerSlot_;
  std::unique_ptr<SkillRegistry> skill_;
  std::unique_ptr<ActionCardModel> actionCard_;
  std::unique_ptr<InGameMsgModel> message_;
  // SP speed reductions in force (percent), so a restore gives back exactly what was taken.
  float reducedRunner_ = 0, reducedDemon_ = 0;
  ModelTimers timers_;
  ModelTimers::Id speedDown_ = 0;  // the 2.9 s wait after a run starts
  ModelTimers endTimers_;          // the wait before game over is shown (outlives Stop)
  engine::LifetimeScope life_;  // ends first in the destructor: late replies are dropped
};
