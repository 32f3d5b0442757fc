#pragma once
// The match packets as the rules model fills them. Plain records; the relay's encoding and the
// remaining packet kinds live with the networking code.
#include <cstdint>
#include <vector>

#include "client/data/enums.h"

struct RelayPacket {
  int64_t tick = 0;  // the match clock when the sender is the room master, else 0
  RacesType racesType = RacesType::None;  // the sender's side
};

struct UseCardPacket : RelayPacket {
  int64_t instantId = 0;
  int64_t cardId = 0;
  int32_t lineIndex = 0;
  int32_t lineSlotIndex = 0;
  int64_t itemId = 0;  // the device slot a card is played onto (0: none)
};

struct PlayRunPacket : RelayPacket {
  StateRun stateRun = StateRun::None;
  int32_t lineIndex = 0;
  int32_t stageIndex = 0;
  int64_t creatureId = 0;
  int64_t itemId = 0;
  int32_t result = 0;
  std::vector<int64_t> crashSkills;
  int64_t instantId = 0;
  int32_t lineSlotIndex = 0;
  int64_t cardId = 0;
  int32_t selectAccessHandIndex = 0;
  std::vector<int32_t> accessHands;
};

struct UseSlotPacket : RelayPacket {
  int64_t instantId = 0;
  int32_t stageIndex = 0;
  int32_t lineIndex = 0;
  int64_t itemId = 0;
  ActionSlotType actionSlotType = ActionSlotType::None;
};

struct BattlePassPacket : RelayPacket {
  int32_t passResult = 0;
  int32_t isCreature = 0;
  int32_t isSkill = 0;
  int32_t runnerMp = 0;
  int32_t runnerSp = 0;
};

struct PassCreaturePacket : RelayPacket {
  int32_t isPass = 0;
};

struct RemoveRunnerSlotPacket : RelayPacket {
  std::vector<int64_t> crashSkills;  // instance ids of the Runner slots to destroy
};

struct ReverseSpawnPacket : RelayPacket {
  int32_t lineIndex = 0;
  int32_t stageIndex = 0;
};

struct UseSkillPacket : RelayPacket {
  int64_t skillInstanceID = 0;
  int32_t lineIndex = 0;
  int32_t slotIndex = 0;
  int32_t amount = 0;
  int32_t result = 0;
};

struct EndSkillPacket : RelayPacket {
  int32_t temp = 0;
};
