/*
 * Plays both sides of the harness's match in turn: each lane is built and then run to its end
 * before the next one is built, and the first step that is refused or takes too long ends the
 * script with false.
 */
#include "tests/support/scripted_match.h"

namespace {

using namespace harness_cards;

bool BuildLane(MatchHarness& h, int lane, int64_t creature, bool withCore = true) {
  auto& demon = h.Main().Demon();
  if (withCore && !demon.ActionUseCard(kCore, lane, -1)) return false;
  if (creature == 0) return true;
  if (!demon.ActionUseCard(creature, lane, -1)) return false;
  // The count is read after the card was used, so the last slot is looked up: a count of 1 gives
  // index 0.
  auto unit = h.Board().GetCreature(lane, h.Board().CountFirewall(lane) - 1);
  return demon.ActiveObject(unit.get());
}

bool Run(MatchHarness& h, int lane) {
  if (!h.Main().Runner().ActionStartRun(lane)) return false;
  // Game over also ends the wait, as a run may finish the match.
  if (!h.RunUntil([&] { return h.Board().LockLineIndex() == BattleFieldModel::kNoLine || h.Main().IsGameOver(); }, 60))
    return false;
  h.StepSeconds(0.1);
  return true;
}

}  // namespace

bool PlayScriptedMatch(MatchHarness& h) {
  h.Start();
  if (!h.Main().Runner().ActionUseCard(kFire, -1, -1)) return false;
  h.StepSeconds(0.1);
  if (!BuildLane(h, 0, kFireWall) || !Run(h, 0)) return false;
  if (!BuildLane(h, 1, kWaterWall) || !Run(h, 1)) return false;  // no element matches: fails
  if (!BuildLane(h, 2, kFireWall) || !Run(h, 2)) return false;
  if (!BuildLane(h, 3, 0) || !Run(h, 3)) return false;
  return h.RunUntil([&] { return h.Main().IsGameOver(); }, 10);
}
