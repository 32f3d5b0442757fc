/*
 * Builds a behaviour tree and its blackboard for one side and drives them from a repeating timer.
 * Init stores the bindings and calls CreateAI, ExecuteAI starts the timer, and each Tick runs the
 * tree once until a match is found or Dispose is called. The nodes hold references to the
 * blackboard, so the tree is always released first.
 */
#include "client/ai/training_ai.h"

#include <stdexcept>

#include "client/ai/action_nodes.h"
#include "client/ai/check_nodes.h"
#include "client/ai/demon_priority_node.h"
#include "client/ai/run_priority_nodes.h"
#include "client/ai/runner_priority_node.h"
#include "client/data/debugb.h"
#include "client/rules/board/runner_slot_model.h"
#include "client/rules/skylatch_main.h"

namespace {
// A braced initializer list would copy its elements, which unique_ptr forbids, so the nodes are
// moved in one by one. Argument order becomes child order.
template <class... N>
BTNodeList List(std::unique_ptr<N>... nodes) {
  BTNodeList list;
  (list.push_back(std::move(nodes)), ...);
  return list;
}
}  // namespace

void TrainingAI::Init(SkylatchMain& main, PlayerModel& model, Bindings bindings) {
  // Checked before anything is stored, so a failed Init leaves the driver as it was.
  if (!bindings.actions) throw std::invalid_argument("TrainingAI: no player actions bound");
  mainGame = &main;
  aiModel = &model;
  bindings_ = std::move(bindings);
  exit = false;
  Debugb::Debug("[AI] AI Races Type = " + std::to_string(static_cast<int>(model.Data().racesType)));
  CreateAI();
}

void TrainingAI::CreateAI() {
  AIContext context{mainGame, aiModel, bindings_.actions, bindings_.random ? bindings_.random : &constRandom_};
  // With no side given, the AI takes the one opposite the local player: a local Runner makes it
  // the Demon. An explicit side is used as it is.
  demon_ = bindings_.side == RacesType::None ? mainGame->Session().LocalRaces() == RacesType::Runner
                                             : bindings_.side == RacesType::Demon;
  if (demon_) {
    auto board = std::make_unique<BTTrainingDemonAIBlackBoard>(context);
    auto& b = *board;
    Debugb::Debug("[AI] Demon AI Create = BTTrainingDemonAIBlackBoard");
    auto run = std::make_unique<BTSequence>(List(
        std::make_unique<RunCheckNode>(b), std::make_unique<KeepCheckNode>(b), std::make_unique<AccessCheckNode>(b),
        std::make_unique<FortressCheckNode>(b), std::make_unique<RunPriorityCheckNode>(b),
        std::make_unique<RunActionNode>(b)));
    auto normal = std::make_unique<BTSequence>(
        List(std::make_unique<NormalCheckNode>(b), std::make_unique<KeepCheckNode>(b),
             std::make_unique<FortressCheckNode>(b), std::make_unique<DemonNormalSafePriorityCheckNode>(b),
             std::make_unique<DemonNormalActionNode>(b)));
    // The two point checks stand ahead of the branches, and the run branch is listed before the
    // normal one.
    mainAI = std::make_unique<BTSequence>(List(std::make_unique<SPCheckNode>(b), std::make_unique<MPCheckNode>(b),
                                               std::make_unique<BTSelector>(List(std::move(run), std::move(normal)))));
    // Moving the pointer leaves the board at the same address, so the nodes' references stay
    // valid. Assigning mainAI first also means an older tree goes before its board.
    blackBoard = std::move(board);
  } else {
    // The dialog is dereferenced while the tree is built below. The Demon's tree does not use it,
    // so only this side demands it.
    if (!bindings_.battleDialog) throw std::invalid_argument("TrainingAI: the Runner AI needs the battle dialog");
    auto board = std::make_unique<BTTrainingRunnurAIBlackBoard>(context);
    auto& b = *board;
    Debugb::Debug("[AI] Runner AI Create = BTTrainingRunnurAIBlackBoard");
    auto run = std::make_unique<BTSequence>(List(std::make_unique<RunCheckNode>(b), std::make_unique<BattleCheckNode>(b),
                                                 std::make_unique<BattlePriorityCheckNode>(b, *bindings_.battleDialog)));
    auto normal = std::make_unique<BTSequence>(
        List(std::make_unique<NormalCheckNode>(b), std::make_unique<KeepCheckNode>(b),
             std::make_unique<FortressCheckNode>(b), std::make_unique<RunnerNormalSafePriorityCheckNode>(b),
             std::make_unique<RunnerNormalActionNode>(b)));
    mainAI = std::make_unique<BTSequence>(List(std::make_unique<SPCheckNode>(b), std::make_unique<MPCheckNode>(b),
                                               std::make_unique<BTSelector>(List(std::move(run), std::move(normal)))));
    blackBoard = std::move(board);
  }
}

void TrainingAI::ExecuteAI() {
  if (!blackBoard || exit) return;
  blackBoard->PreCaching();
  // Cancelling first keeps a repeated call from leaving two timers running.
  timers_.Cancel(dispose);
  dispose = timers_.Interval(aiExecuteInterval, [this] { Tick(); });
}

void TrainingAI::Tick() {
  // The callback is optional, and calling an empty std::function would throw.
  const bool matched = bindings_.isMatchSuccess && bindings_.isMatchSuccess();
  if (mainAI && !exit && !matched) {
    Debugb::Debug("AI Execute?");
    mainAI->Execute();
    return;
  }
  // Stops only the timer; the tree and board stay until Dispose.
  timers_.Cancel(dispose);
}

void TrainingAI::Dispose() {
  if (mainAI) mainAI->Dispose();
  if (blackBoard) blackBoard->Dispose();
  // The timer's callback captures this, so it must be cancelled before the driver goes away. A
  // second Dispose finds null pointers and has nothing left to release.
  timers_.CancelAll();
  dispose = 0;
  mainAI.reset();
  blackBoard.reset();
  exit = true;
}
