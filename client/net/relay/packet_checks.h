#pragma once
// Checks of a received packet before the match uses it: the side it claims must be the
// sender's, and every lane, stage, slot, enumeration, id and list index must be one the match
// can hold. Each check gives the reason it refuses, or "" when the packet may be applied.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "client/rules/packets/relay_packets.h"

struct PacketCheckContext {
  RacesType senderRaces = RacesType::None;  // the sender's "races" in the room
  // The card chart row of an id (nullptr: unknown). Without it no card id is accepted.
  std::function<const CardData*(int64_t)> findCard;
  // The side a skill instance belongs to, when the match knows the skill.
  std::function<std::optional<RacesType>(int64_t)> skillSide;
};

namespace PacketChecks {

inline constexpr int kEmoticonChoices = 6;

std::string Check(const UseCardPacket& p, const PacketCheckContext& c);
std::string Check(const UseSlotPacket& p, const PacketCheckContext& c);
std::string Check(const UseSkillPacket& p, const PacketCheckContext& c);
std::string Check(const EndSkillPacket& p, const PacketCheckContext& c);
std::string Check(const EmoticonPacket& p, const PacketCheckContext& c);
std::string Check(const MiniGamePacket& p, const PacketCheckContext& c);
std::string Check(const RemoveRunnerSlotPacket& p, const PacketCheckContext& c);
std::string Check(const ReverseSpawnPacket& p, const PacketCheckContext& c);
std::string Check(const PlayRunPacket& p, const PacketCheckContext& c);
std::string Check(const PassCreaturePacket& p, const PacketCheckContext& c);
std::string Check(const BattlePassPacket& p, const PacketCheckContext& c);
std::string Check(const PingPacket& p, const PacketCheckContext& c);
std::string Check(const InitInGamePacket& p, const PacketCheckContext& c);

}  // namespace PacketChecks
