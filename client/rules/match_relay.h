#pragma once
// The match's remote calls to both clients. The sender's own receiver runs inside the call;
// `action` is the completion its receiver runs when the call's animation is done.
#include <cstdint>
#include <functional>
#include <vector>

#include "client/data/enums.h"
#include "client/rules/packets/relay_packets.h"

class CreatureSlotData;

class MatchRelay {
 public:
  virtual ~MatchRelay() = default;
  virtual void UseCard(const UseCardPacket& packet, std::function<void()> action) = 0;
  virtual void UseSlot(RacesType side, ActionSlotType type, const CreatureSlotData& object,
                       std::function<void()> action) = 0;
  virtual void PlayRun(const PlayRunPacket& packet, std::function<void()> action) = 0;
  virtual void PassCreatureNotActive() = 0;
  virtual void BattlePass(int passResult, int isCreature, int isSkill, int runnerMp, int runnerSp) = 0;
  virtual void RemoveRunnerSlot(const std::vector<int64_t>& ids) = 0;
  // A skill's shared random outcome, and the end-of-skill clean-up after a run.
  virtual void UseSkill(const UseSkillPacket& packet, std::function<void()> action) = 0;
  virtual void EndSkill(const EndSkillPacket& packet) = 0;
};
