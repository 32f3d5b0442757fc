/*
 * Plays whole headless matches with skills on the harness cards, once by a fixed script and once
 * by random moves. Both ways first write the skill rows and hang them on the cards, then start the
 * match and act through the same player models, stepping the harness in between so that queued
 * actions can run. The script stops at the first step that fails and reports its number. The
 * random match ignores refused moves and ends at game over or at a time limit, with the result in
 * an Outcome.
 */
#include "tests/rules/skills/skill_match.h"

#include <cstdio>
#include <random>

#include "client/data/const.h"
#include "client/rules/const_match.h"

namespace skill_match {

using namespace harness_cards;

namespace {
// The row is returned by reference so that the caller can set one more value in the same
// statement; further values go through env.skills afterwards.
SkillData& Row(HarnessEnv& env, int64_t num, SkillType type, int style) {
  SkillData& r = env.skills[num];
  r.num = num;
  r.skillType = type;
  r.style = style;
  return r;
}
}  // namespace

void FillSkills(HarnessEnv& env) {
  // Runner.
  Row(env, 31000001, SkillType::Element, 4).amount = 1;                         // Power on a double
  Row(env, 31000002, SkillType::Element, 6).defaultDice = 101;                  // battle gamble (always)
  env.skills[31000002].amount = 2;
  Row(env, 31000003, SkillType::Element, 11).defaultDice = 50;                  // counter MP
  Row(env, 31000011, SkillType::Tool, 1).coolTime = 4000;                       // production
  env.skills[31000011].amount = 1;
  env.skills[31000011].defaultToken = 2;
  Row(env, 31000012, SkillType::Tool, 2).token = 1;                             // defence
  Row(env, 31000021, SkillType::Tool, 3).amount = 1;                            // element cost
  env.skills[31000021].token = 1;
  Row(env, 31000031, SkillType::ElementEvent, 1).amount = 2;                    // potion
  Row(env, 31000041, SkillType::Event, 2).defaultDice = 60;                     // bypass
  Row(env, 31000042, SkillType::Event, 26).amount = 1;                          // run success MP
  // Demon.
  Row(env, 32000001, SkillType::Core, 0).amount = 1;                            // the win point
  Row(env, 32000002, SkillType::Core, 5).defaultDice = 20;                      // SP speed
  Row(env, 32000011, SkillType::Trap, 1).token = 1;                             // element destroy
  env.skills[32000011].amount = 1;
  Row(env, 32000021, SkillType::Treasure, 10).coolTime = 5000;                  // production
  env.skills[32000021].amount = 1;
  Row(env, 32000031, SkillType::Creature, 6).amount = 1;                        // SP drain
  Row(env, 32000032, SkillType::CreaturePassive, 5).defaultDice = 50;           // MP through
  Row(env, 32000033, SkillType::Creature, 7).amount = 1;                        // element debuff
  Row(env, 32000034, SkillType::CreaturePassive, 3).defaultDice = 50;           // battle gamble
  env.skills[32000034].amount = 1;
  Row(env, 32000041, SkillType::Event, 35).amount = 2;                          // MP
  Row(env, 32000042, SkillType::KeepEvent, 8).amount = 1;                       // lane power-up
  Row(env, 32000043, SkillType::Event, 13).defaultDice = 20;                    // (Runner side uses too)

  // The card's skill list is replaced, not extended. Several cards may name the same row, as kFire
  // and kLight do with 31000001.
  auto give = [&](int64_t card, std::vector<int64_t> ids) { env.cards[card].skillIds = std::move(ids); };
  give(kFire, {31000001, 31000002});
  give(kWater, {31000003});
  give(kLight, {31000001});
  give(kTool, {31000011, 31000021});
  give(kFood, {31000012});
  give(kPotion, {31000031});
  give(kRunCard, {31000041, 31000042});
  give(kCore, {32000001, 32000002});
  give(kTrap, {32000011});
  give(kTreasure, {32000021});
  give(kFireWall, {32000031, 32000032});
  give(kWaterWall, {32000033});
  give(kEarthWall, {32000034});
  give(kEvent, {32000041});
  give(kKeepBuff, {32000042});
  env.cards[kKeepBuff].fieldType = FieldType::KeepBuff;
}

namespace {

bool Fail(int step) {
  std::fprintf(stderr, "[scripted] step %d did not happen\n", step);
  return false;
}

// A run counts as done when the lane lock is released or the match is over, so true does not mean
// that play can go on. The short wait afterwards lets follow-up actions finish before the next
// step.
bool Run(MatchHarness& h, int lane) {
  if (!h.Main().Runner().ActionStartRun(lane)) return false;
  if (!h.RunUntil([&] { return h.Board().LockLineIndex() == BattleFieldModel::kNoLine || h.Main().IsGameOver(); }, 90))
    return false;
  h.StepSeconds(0.2);
  return true;
}

// An id of 0 skips that part. The new creature is taken from the last place in the lane, count -
// 1, right after the card is used: no frame is stepped in between, so it must already be on the
// board.
bool Lane(MatchHarness& h, int lane, int64_t server, int64_t creature) {
  auto& demon = h.Main().Demon();
  if (server && !demon.ActionUseCard(server, lane, -1)) return false;
  if (!creature) return true;
  if (!demon.ActionUseCard(creature, lane, -1)) return false;
  auto unit = h.Board().GetCreature(lane, h.Board().CountFirewall(lane) - 1);
  return demon.ActiveObject(unit.get());
}

}  // namespace

bool PlayScripted(MatchHarness& h) {
  FillSkills(h.Env());
  h.Start();
  auto& runner = h.Main().Runner();
  auto& demon = h.Main().Demon();
  auto& d = demon.Data();
  auto& r = runner.Data();
  r.credit = d.credit = 30;
  // Both sides equip and play events.
  if (!runner.ActionUseCard(kFire, -1, -1) || !runner.ActionUseCard(kTool, -1, -1)) return Fail(1);
  h.StepSeconds(0.3);
  if (!runner.ActionUseCard(kFire, -1, -1)) return Fail(2);  // a double
  h.StepSeconds(0.3);
  if (!demon.ActionUseCard(kEvent, 0, -1)) return Fail(3);
  h.StepSeconds(0.3);
  if (!Lane(h, 0, kCore, kFireWall)) return Fail(4);
  if (!demon.ActionUseCard(kKeepBuff, 0, -1)) return Fail(5);
  h.StepSeconds(0.3);
  if (!Lane(h, 1, kTreasure, 0) || !Lane(h, 2, kTrap, 0)) return Fail(6);
  auto trap = h.Board().GetLine(2)->Treasure;
  // The trap's row has token 1, so this single raise is enough for it to destroy one element in
  // step 12.
  if (!demon.RaiseUpObject(trap.get())) return Fail(7);
  if (!demon.ActiveObject(h.Board().GetLine(1)->Treasure.get())) return Fail(8);
  h.StepSeconds(0.3);
  r.actionPoint = r.actionPointMax;
  if (!Run(h, 0)) return Fail(9);  // core behind a fire creature: a battle, a win point
  // The flag is on for this one run only; the later runs go back to the harness's other way of
  // handling creature skills.
  h.script.keepCreatureSkills = true;
  if (!Lane(h, 3, kCore, kFireWall)) return Fail(10);
  r.actionPoint = r.actionPointMax;
  if (!Run(h, 3)) return Fail(11);  // the creature's skills stand and fire
  h.script.keepCreatureSkills = false;
  r.actionPoint = r.actionPointMax;
  if (!Run(h, 2)) return Fail(12);  // the trap fires
  if (!runner.ActionUseCard(kWater, -1, -1) || !runner.ActionUseCard(kRunCard, 1, -1)) return Fail(13);
  // The run card starts a run of its own, so there is no call to Run here. Besides the free lane,
  // cards must be playable again, which the next steps need.
  if (!h.RunUntil([&] { return h.Board().LockLineIndex() == BattleFieldModel::kNoLine && h.Main().CanUseCard(); }, 90))
    return Fail(14);
  h.StepSeconds(0.3);
  for (int lane : {4, 0, 3}) {
    if (h.Main().IsGameOver()) break;
    // A lane that still has its server is run as it is, and an emptied one gets a new core first.
    // The match may be won before the third lane, hence the check at the top of the loop.
    if (!h.Board().GetLine(lane)->Treasure && !Lane(h, lane, kCore, 0)) return Fail(15);
    r.actionPoint = r.actionPointMax;
    if (!Run(h, lane)) return Fail(16);
  }
  return h.RunUntil([&] { return h.Main().IsGameOver(); }, 20);
}

Outcome PlayRandom(MatchHarness& h, uint32_t seed, double maxSeconds) {
  FillSkills(h.Env());
  // Two generators take the same seed: this one feeds the draws of the rules, rng below chooses
  // the moves.
  Const::SeedRandom(seed);
  std::mt19937 rng(seed);
  // Gives 0 to n - 1, and 0 for an empty choice, which also avoids a modulo by zero.
  auto pick = [&](int n) { return n <= 0 ? 0 : static_cast<int>(rng() % static_cast<uint32_t>(n)); };
  h.Start();
  auto& main = h.Main();
  auto& runner = main.Runner();
  auto& demon = main.Demon();
  Outcome out;
  while (!main.IsGameOver() && h.MatchSeconds() < maxSeconds) {
    if (main.CanUseCard() && main.GetStateRun() != StateRun::GameOver) {
      // The Demon: a card from its deck on a random lane, or an action on a random object.
      const auto& deck = demon.Data().battleDeck.deckCards;
      // If several servers can be completed, the last lane wins, as each hit overwrites the one
      // before.
      std::shared_ptr<CreatureSlotData> ripe;
      for (auto& line : h.Board().BattleFieldLines)
        if (line.Treasure && line.Treasure->CanComplete()) ripe = line.Treasure;
      if (ripe && pick(2) == 0) {
        demon.CompleteObject(ripe.get());  // a raised server: cash it in
      } else if (pick(2) == 0 && !deck.empty()) {
        // Lanes run from 0 to 4 and the slot from -1 to 1. The result is not looked at: a refused
        // card just means that the Demon does nothing this turn.
        demon.ActionUseCard(deck[pick(static_cast<int>(deck.size()))]->num, pick(5), pick(3) - 1);
      } else {
        // Mostly its servers (raising them is how the Demon scores), sometimes a creature.
        std::vector<std::shared_ptr<CreatureSlotData>> units;
        for (auto& line : h.Board().BattleFieldLines)
          if (line.Treasure) units.push_back(line.Treasure);
        if (units.empty() || pick(3) == 0) units = h.Board().GetAllCreature();
        if (!units.empty()) {
          auto u = units[pick(static_cast<int>(units.size()))];
          // A creature can only be activated. A server gets 1 or 2 with equal chance: raise it, or
          // complete it if it is ready.
          switch (u->Card.fieldType == FieldType::Creature ? 0 : 1 + pick(2)) {
            case 0: demon.ActiveObject(u.get()); break;
            case 1: demon.RaiseUpObject(u.get()); break;
            default:
              if (u->CanComplete()) demon.CompleteObject(u.get());
              break;
          }
        }
      }
      // The Runner: a hand card, or a run on a lane that holds a server.
      if (pick(3) != 0) {
        auto hand = runner.GetHandDeckCards();
        if (!hand.empty()) {
          auto card = hand[pick(static_cast<int>(hand.size()))];
          int64_t item = 0;
          if (card->fieldType == FieldType::PotionElement && !main.RunnerSlot().GetAllElementSlot().empty())
            item = main.RunnerSlot().GetAllElementSlot()[0]->InstantId;
          // A potion needs a target element, and ActionUseCard takes no item, so the packet is
          // built by hand and sent straight to the environment. An item of 0 means no target, and
          // the card takes the normal way.
          if (item != 0) {
            UseCardPacket p;
            p.racesType = RacesType::Runner;
            p.cardId = card->num;
            p.instantId = Const::GetInstantId(1);
            p.itemId = item;
            h.Env().UseCard(p, nullptr);
          } else {
            runner.ActionUseCard(card->num, pick(5), -1);
          }
        }
      } else if (main.CanUseCard() && main.GetStateRun() != StateRun::GameOver) {
        std::vector<int> lanes;
        for (auto& line : h.Board().BattleFieldLines)
          if (line.Treasure) lanes.push_back(line.LineIndex);
        // Only runs that were accepted are counted.
        if (!lanes.empty() && runner.ActionStartRun(lanes[pick(static_cast<int>(lanes.size()))])) ++out.runs;
      }
    }
    h.StepSeconds(0.1 + 0.1 * pick(8));
  }
  h.RunUntil([&] { return main.IsGameOver(); }, 5);
  // Stays false if the time limit came first and the extra wait brought no end either.
  out.ended = main.IsGameOver();
  out.winner = main.WinnerType();
  out.seconds = h.MatchSeconds();
  return out;
}

}  // namespace skill_match
