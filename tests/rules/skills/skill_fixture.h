#pragma once
// A headless match on the real skill registry, with helpers to define skill rows and cards,
// play them through their echo and reach the board, the slots and the live skills.
#include <gtest/gtest.h>

#include "client/data/const.h"
#include "client/rules/board/battle_field_model.h"
#include "client/rules/board/runner_slot_model.h"
#include "client/rules/skills/skill_model.h"
#include "tests/support/match_harness.h"

class SkillFixture : public ::testing::Test {
 protected:
  SkillFixture() : h(1.0 / 60.0, true) {
    Const::SeedRandom(7);
    // No SP regeneration (and so no credit from full SP): the skills' own changes show alone.
    h.Env().config["AP_REFRESH_TIMER"] = 100000000;
  }

  SkillData& Row(int64_t num, SkillType type, int style) {
    SkillData& r = h.Env().skills[num];
    r.num = num;
    r.skillType = type;
    r.style = style;
    return r;
  }
  // A card of its own carrying the given skill rows; Runner cards join the Runner's deck.
  int64_t NewCard(RacesType side, CardCategory cat, FieldType field, std::vector<int64_t> skills,
                  ElementType element = ElementType::None, int power = 0, int raiseUp = 0) {
    CardData c;
    c.num = (side == RacesType::Runner ? 21009000 : 22009000) + ++cards_;
    c.name = "c" + std::to_string(c.num);
    c.cardCategory = cat;
    c.fieldType = field;
    c.firewallType = element;
    c.power = power;
    c.credit = 1;
    c.raiseUp = raiseUp;
    c.slotSize = 1;
    c.skillIds = std::move(skills);
    h.Env().cards[c.num] = c;
    if (side == RacesType::Runner) runnerCards_.push_back(c.num);
    return c.num;
  }
  void Start() {
    h.runnerDeckIds = runnerCards_;
    for (const CardData& c : harness_cards::RunnerDeck(h.Env())) h.runnerDeckIds.push_back(c.num);
    h.Start();
  }
  // Plays a card through its echo (no request checks) and lets the queued action run.
  int64_t Play(RacesType side, int64_t card, int lane = -1, int slot = -1, int64_t item = 0) {
    UseCardPacket p;
    p.racesType = side;
    p.cardId = card;
    p.instantId = (++plays_) * 10 + static_cast<int>(side);
    p.lineIndex = lane;
    p.lineSlotIndex = slot;
    p.itemId = item;
    h.Env().UseCard(p, nullptr);
    h.Step(2);
    return p.instantId;
  }

  SkillModel& Reg() { return static_cast<SkillModel&>(h.Main().Skill()); }
  BattleFieldModel& Board() { return h.Main().BattleField(); }
  RunnerSlotModel& Slots() { return h.Main().RunnerSlot(); }
  PlayerData& R() { return h.Main().Runner().Data(); }
  PlayerData& D() { return h.Main().Demon().Data(); }
  std::shared_ptr<CreatureSlotData> Unit(int64_t instantId) { return Board().GetFieldObjectData(instantId); }
  std::shared_ptr<DeviceSlotData> Device(int64_t instantId) { return Slots().GetDeviceSlotDataById(instantId); }
  std::shared_ptr<DeviceSlotData> Element(ElementType e) { return Slots().ElementSlotDatas[static_cast<int>(e)]; }
  SkillBaseModel* SkillOf(const SlotData& slot, size_t i = 0) {
    return i < slot.SkillIds.size() ? Reg().GetSkillBaseModel(slot.SkillIds[i]) : nullptr;
  }
  // The skill of the latest play of that card (event cards hold theirs in a temporary slot).
  SkillBaseModel* LastSkillOfCard(int64_t card) {
    SkillBaseModel* found = nullptr;
    for (SkillBaseModel* s : Reg().Skills())
      if (s->usedCardID == card) found = s;
    return found;
  }
  // Puts the avatar on a lane at a stop without walking (index: 2 + stage, 1 server, 0 hand).
  void At(int lane, int accessIndex) {
    if (Board().LockLineIndex() != lane) Board().ReadyRun(lane);
    Board().GetLine(lane)->AccessIndex = accessIndex;
  }
  std::string Sys() { return h.Main().Message().InGameSystemMsg; }
  void TwoPlayer(RacesType local) {
    h.Env().solo = false;
    h.Env().localRaces = local;
  }

  MatchHarness h;

 private:
  int cards_ = 0;
  int64_t plays_ = 100;
  std::vector<int64_t> runnerCards_;
};
