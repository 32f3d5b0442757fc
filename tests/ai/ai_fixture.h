#pragma once
// The AI over the headless rules model: its actions go straight to the side models (where the
// match flow goes through the presenters), a scripted random source, and a recording battle
// dialog.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <vector>

#include "client/ai/ai_actions.h"
#include "client/ai/ai_random.h"
#include "client/ai/bt_training_black_board.h"
#include "client/rules/board/battle_field_model.h"
#include "client/rules/board/runner_slot_model.h"
#include "tests/support/match_harness.h"

// Rolls and picks come from the queues; an empty queue fails the roll and picks the minimum.
class ScriptedRandom : public AIRandom {
 public:
  bool GambleResult(int chance) override {
    chances.push_back(chance);
    if (gambles.empty()) return false;
    const bool r = gambles.front();
    gambles.pop_front();
    return r;
  }
  int RandomPick(int min, int max) override {
    if (picks.empty()) return min;
    const int r = picks.front();
    picks.pop_front();
    return r < min || r >= max ? min : r;
  }
  std::deque<bool> gambles;
  std::deque<int> picks;
  std::vector<int> chances;  // every roll asked for, in order
};

class RulesAIActions : public AIPlayerActions {
 public:
  RulesAIActions(SkylatchMain& main, PlayerModel& model) : main_(main), model_(model) {}
  bool ActionUseCard(int64_t id, int line, int slot) override {
    ++useCardCalls;
    return model_.ActionUseCard(id, line, slot);
  }
  bool CanUseCard(int64_t id, int line, int slot) override { return main_.Runner().CanUseCard(id, line, slot); }
  void SendUseCard(const UseCardPacket& packet) override {
    sent.push_back(packet);
    main_.Relay().UseCard(packet, nullptr);
  }
  bool ActionStartRun(int line) override {
    runs.push_back(line);
    return main_.Runner().ActionStartRun(line);
  }
  bool ActiveObject(CreatureSlotData& o) override {
    activated.push_back(o.InstantId);
    return main_.Demon().ActiveObject(&o);
  }
  bool RaiseUpObject(CreatureSlotData& o) override {
    raised.push_back(o.InstantId);
    return main_.Demon().RaiseUpObject(&o);
  }
  bool CompleteObject(CreatureSlotData& o) override {
    completed.push_back(o.InstantId);
    return main_.Demon().CompleteObject(&o);
  }
  int useCardCalls = 0;
  std::vector<UseCardPacket> sent;
  std::vector<int> runs;
  std::vector<int64_t> activated, raised, completed;

 private:
  SkylatchMain& main_;
  PlayerModel& model_;
};

class RecordingBattleDialog : public AIBattleDialog {
 public:
  bool IsActive() const override { return active; }
  void ActivateHidden() override { active = hiddenActivated = true; }
  void SetAllCheck(bool all) override { allChecks.push_back(all); }
  void OnResult(bool run) override {
    results.push_back(run);
    active = false;
  }
  bool active = false, hiddenActivated = false;
  std::vector<bool> allChecks, results;
};

// Board set-up without packets (the model's own placement, as an echo would do it).
inline std::shared_ptr<CreatureSlotData> PutKeep(MatchHarness& h, int lane, int64_t id, int raise = 0,
                                                 bool active = false) {
  auto& line = h.Board().BattleFieldLines[lane];
  line.AddServer(h.Env().cards.at(id), 9000 + lane);
  line.Treasure->RaiseAmount = raise;
  line.Treasure->IsActive = active;
  return line.Treasure;
}
inline std::shared_ptr<CreatureSlotData> PutCreature(MatchHarness& h, int lane, int64_t id, bool active = false) {
  auto& line = h.Board().BattleFieldLines[lane];
  static int64_t next = 8000;
  line.AddFirewall(h.Env().cards.at(id), ++next);
  line.Creatures.back()->IsActive = active;
  return line.Creatures.back();
}

// A started headless match with one AI side's blackboard over it.
template <class Board>
class AIFixtureBase : public ::testing::Test {
 protected:
  void Begin(RacesType aiSide) {
    h.Start();
    PlayerModel& model = aiSide == RacesType::Demon ? static_cast<PlayerModel&>(h.Main().Demon())
                                                    : static_cast<PlayerModel&>(h.Main().Runner());
    actions = std::make_unique<RulesAIActions>(h.Main(), model);
    board = std::make_unique<Board>(AIContext{&h.Main(), &model, actions.get(), &rnd});
    board->PreCaching();
  }
  PlayerData& Data() { return board->AIData(); }
  // A card of the table under a new id (a second copy, or a variant).
  int64_t AddCard(int64_t from, int64_t id) {
    CardData c = h.Env().cards.at(from);
    c.num = id;
    h.Env().cards[id] = c;
    return id;
  }

  MatchHarness h;
  ScriptedRandom rnd;
  std::unique_ptr<RulesAIActions> actions;
  std::unique_ptr<Board> board;
};
