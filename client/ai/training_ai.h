#pragma once
// The training opponent's driver: builds the blackboard and tree for the side it plays,
// evaluates the tree on a fixed tick and stops for good when disposed.
#include <functional>
#include <memory>

#include "client/ai/ai_actions.h"
#include "client/ai/ai_random.h"
#include "client/ai/bt_node.h"
#include "client/ai/bt_training_black_board.h"
#include "client/rules/model_timers.h"

class SkylatchMain;
class PlayerModel;

class TrainingAI {
 public:
  // What the match flow hands the driver; every pointer outlives it.
  struct Bindings {
    AIPlayerActions* actions = nullptr;
    AIBattleDialog* battleDialog = nullptr;
    AIRandom* random = nullptr;  // the match's own rolls when null
    std::function<bool()> isMatchSuccess;  // a real opponent was found: stop
    // The side the AI plays; None: the side the account does not play (a training match).
    // Set by matches where the AI plays both sides.
    RacesType side = RacesType::None;
  };

  TrainingAI() = default;
  virtual ~TrainingAI() { TrainingAI::Dispose(); }
  TrainingAI(const TrainingAI&) = delete;
  TrainingAI& operator=(const TrainingAI&) = delete;

  void Init(SkylatchMain& mainGame, PlayerModel& aiModel, Bindings bindings);
  virtual void CreateAI();
  void ExecuteAI();
  virtual void Dispose();

  // One timer fire (public for the match flow's own stepping and tests).
  void Tick();
  bool IsDemonAI() const { return demon_; }
  BTTrainingAIBlackBoard* BlackBoard() { return blackBoard.get(); }

  static constexpr double kInterval = 2.5;

 private:
  SkylatchMain* mainGame = nullptr;
  PlayerModel* aiModel = nullptr;
  std::unique_ptr<BTTrainingAIBlackBoard> blackBoard;
  std::unique_ptr<BTSequence> mainAI;
  float aiExecuteInterval = static_cast<float>(kInterval);
  bool exit = false;
  bool demon_ = false;
  Bindings bindings_;
  ConstRandom constRandom_;
  ModelTimers timers_;
  ModelTimers::Id dispose = 0;
};
