/*
 * Carries out events laid on one lane, chiefly in answer to steps of a run there. ActiveSkill
 * keeps the lane in bufferNumber and its container in Buff, then subscribes to the avatar's state,
 * so the base class calls RunStart, RunFail, OpenTreasure and EndAccess as the run moves on.
 * RunEnd is not among those state cases and has to be called separately. Gambles are drawn on the
 * Demon's client and sent with useSkill_syn, and NetUseSkill applies the winning ones. A spent
 * event calls RemoveStandBy, which stops its timers and takes its mark off the lane.
 */
#include "client/rules/skills/keep_event_skill_model.h"

#include <cmath>

#include "client/data/const.h"
#include "client/rules/board/battle_field_model.h"
#include "client/rules/skills/skill_model.h"
#include "client/rules/skylatch_main.h"

using K = SkillKeepEventStyle;

int KeepEventSkillModel::AvatarLane() const { return Main().BattleField().avatar.lineIndex; }

void KeepEventSkillModel::ActiveSkill(int lane, int /*slot*/, SlotData* /*eventSlot*/) {
  // bufferNumber is the lane here, and the run handlers compare against it. The base class adds
  // the same field to the cooldown, but its ActiveSkill, which starts the cooldown clock, is not
  // called.
  bufferNumber = lane;
  AvatarStateSubscribe();
  FieldLineData* line = lane >= 0 ? Main().BattleField().GetLine(lane) : nullptr;
  // Without a line Buff stays null, which is why later methods test it before use.
  if (!line) return;
  Buff = line->Buffs;
  std::optional<std::vector<BuffData>> dropped;
  switch (style()) {
    case K::RunReStart:
    case K::CostMana_KeepAccess:
    case K::ForceActiveCreatures:
    case K::CostMana_RunFail: dropped = Buff->AddBuff(*this, 0, BuffType::KeepBuff, false); break;
    case K::AddRunStopSkill: {
      dropped = Buff->AddBuff(*this, 0, BuffType::KeepBuff, false);
      for (auto& c : line->Creatures) AddRunEndSkillToCreature(*c);
      // Creatures placed on the lane later get the link too, while this skill lives.
      auto* field = &Main().BattleField();
      // The watch fires when the creature count changes and then goes over the whole lane; HasBuff
      // keeps a creature that is already linked from getting a second buff.
      Watch([field, lane] { return static_cast<int64_t>(field->GetLineCreatures(lane).size()); },
            [this, field, lane](int64_t) {
              for (auto& c : field->GetLineCreatures(lane))
                if (!c->Buff->HasBuff(InstantId)) AddRunEndSkillToCreature(*c);
            },
            false);
      break;
    }
    case K::Gamble_AddMana:
      if (IsMyPacket(RacesType::Demon)) useSkill_syn(-1, -1, Const::GambleResult(data.defaultDice) ? 1 : 0, 0);
      break;
    default: break;
  }
  // A newer keep buff that pushed older ones off the lane ends their skills at once.
  if (dropped && !dropped->empty()) {
    // A buff's buffID serves as the id of the skill to remove, so the list from AddBuff is enough
    // to find the older skills.
    std::vector<int64_t> ids;
    for (const BuffData& b : *dropped) ids.push_back(b.buffID);
    Registry().RemoveSkills(ids);
  }
}

// The run-stop link: the creature runs this skill when the Runner breaks it.
void KeepEventSkillModel::AddRunEndSkillToCreature(CreatureSlotData& creature) {
  // The link has two halves: the buff on the creature, and an entry in the lane's container naming
  // the creature's container, which DeActiveSkill gives up through RemoveChainBuff.
  creature.Buff->AddBuff(*this, 0, BuffType::AddRunEnd, true);
  if (Buff) Buff->AddChainBuff(creature.Buff, InstantId);
}

// The base call cancels the creature watch first, so no creature can be linked again once the
// chain is removed.
void KeepEventSkillModel::DeActiveSkill() {
  SkillBaseModel::DeActiveSkill();
  if (style() == K::AddRunStopSkill && Buff) Buff->RemoveChainBuff(InstantId);
}

// The base call reaches the DeActiveSkill above by virtual dispatch, so the chain is undone before
// the keep buff leaves the lane.
void KeepEventSkillModel::RemoveStandBy() {
  SkillBaseModel::RemoveStandBy();
  if (Buff) Buff->RemoveBuff(InstantId);
}

bool KeepEventSkillModel::UseSkill(SlotData* /*slot*/, RacesType /*player*/) { return style() == K::AddRunStopSkill; }

void KeepEventSkillModel::RunEnd() {
  auto& field = Main().BattleField();
  switch (style()) {
    case K::PowerDown_UntilNextRunEnd: PowerDownUntilNextRunEnd(false, true); break;
    case K::DeActive_Line_RunEnd:
      if (removeStandBy || field.GetRunLineIndex() != bufferNumber) break;
      for (auto& c : field.GetLineCreatures(bufferNumber)) c->deActiveTarget = true;
      RemoveStandBy();
      break;
    case K::Remove_Target_ThroughCreature:
      if (field.GetRunLineIndex() != bufferNumber || !IsMyPacket(RacesType::Demon)) break;
      // Each creature without active skills gets its own draw, and its lane and stage travel in
      // the packet so NetUseSkill can find it. The event is not removed, so it draws again when
      // the next run on this lane ends.
      for (auto& c : field.GetLineCreatures(bufferNumber))
        if (c->GetActiveSkillList().empty())
          useSkill_syn(c->LineIndex, c->StageIndex, Const::GambleResult(data.defaultDice) ? 1 : 0, 0);
      break;
    default: break;
  }
}

void KeepEventSkillModel::NetUseSkill(int lane, int stage, bool result, int /*other*/) {
  if (!result) return;
  if (style() == K::Gamble_AddMana) {
    DemonData().AddCredit(data.amount, true, std::max(bufferNumber, 0));
  } else if (style() == K::Remove_Target_ThroughCreature) {
    auto creatures = Main().BattleField().GetLineCreatures(lane);
    if (lane >= 0 && stage >= 0 && stage < static_cast<int>(creatures.size())) creatures[stage]->reverseSpawnTarget = true;
  }
}

void KeepEventSkillModel::RunStart(int lane) {
  if (lane != bufferNumber) return;
  if (style() == K::ForceActiveCreatures) {
    // The delay runs on this skill's own timers, so deactivating the skill within that second
    // cancels the effect.
    After(1.0, [this] {
      for (auto& c : Main().BattleField().GetLineCreatures(bufferNumber))
        if (!c->IsActive) c->IsActive = true;
      RunMsg("MSG_BATTLEGOD", RacesType::Demon);
      RemoveStandBy();
    });
  } else if (style() == K::PowerUp_Line) {
    for (auto& c : Main().BattleField().GetLineCreatures(bufferNumber))
      AddBuff(*c, data.amount, BuffType::PowerUp, true);
    RemoveStandBy();
  }
}

void KeepEventSkillModel::RunFail() {
  if (style() != K::CostMana_RunFail || AvatarLane() != bufferNumber) return;
  auto& runner = RunnerData();
  // Rounds to nearest, unlike the floor in OpenTreasure: 50 percent of 7 credits costs 4 here and
  // 3 there.
  const int cost = PercentRound(runner.credit, data.defaultDice);
  SystemMsg("MSG_SKILL_RUNNER_MANA_DECREASE");
  runner.UseCredit(cost);
  RemoveStandBy();
}

bool KeepEventSkillModel::EndAccess(int lane) {
  if (lane == bufferNumber) {
    // The keep buff must still be on the lane for a restart; RemoveStandBy then takes it off, so
    // one event restarts one run.
    if (style() == K::RunReStart && Buff && Buff->HasBuff(InstantId)) {
      auto& field = Main().BattleField();
      if (FieldLineData* line = field.GetLine(-1)) {
        line->ReadyRun();
        line->ShowObject(true);
      }
      field.avatar.ResetReady(lane);
      RemoveStandBy();
    } else if (style() == K::PowerDown_UntilNextRunEnd) {
      PowerDownUntilNextRunEnd(true, false);
    }
  }
  return style() != K::RunReStart;
}

void KeepEventSkillModel::OpenTreasure(int lane) {
  if (lane != bufferNumber) return;
  switch (style()) {
    case K::AddRunStopSkill:
    case K::Gamble_AddMana: RemoveStandBy(); break;
    case K::CostMana_KeepAccess: {
      auto& runner = RunnerData();
      const int cost = static_cast<int>(std::floor(static_cast<float>(runner.credit * data.defaultDice) * 0.01f));
      runner.UseCredit(cost);
      RunMsg("MSG_SkILL_RUNNER_MANA_GONE", RacesType::Demon);
      RemoveStandBy();
      break;
    }
    default: break;
  }
}

// Works over two runs. EndAccess on this lane sets canApply, the RunEnd that follows lays the
// power-down and sets isApply, and the next RunEnd, on whichever lane, removes it and the event.
// The removal therefore stands before the lane check, and isApply staying true keeps the same call
// from laying the buff again.
void KeepEventSkillModel::PowerDownUntilNextRunEnd(bool isAccess, bool isEndRun) {
  auto& field = Main().BattleField();
  if (isEndRun && isApply && canApply) {
    for (auto& c : field.GetLineCreatures(bufferNumber)) RemoveOwnBuff(*c);
    RemoveStandBy();
  }
  if (AvatarLane() != bufferNumber) return;
  if (isAccess && !canApply) {
    canApply = true;
    return;
  }
  if (isEndRun && canApply && !isApply) {
    // The loss is fixed from each creature's total power at this moment: 30 percent of 5 is 1.5,
    // so 1.
    for (auto& c : field.GetLineCreatures(AvatarLane()))
      AddBuff(*c, PercentFloor(c->GetTotalPower(), data.defaultDice), BuffType::PowerDown, true);
    isApply = true;
  }
}
