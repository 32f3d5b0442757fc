/*
 * Decides whether a received packet may be applied, with one Check overload per packet type. Each
 * overload combines small helpers that return an empty string for a pass or the reason for a
 * refusal, and First picks the reason to report. The context supplies the sender's side in the
 * room and the lookups for cards and skills. Nothing is stored or changed here, so the checks can
 * run in any order.
 */
#include "client/net/relay/packet_checks.h"
#include "client/rules/const_match.h"


namespace PacketChecks {

namespace {

bool IsSide(RacesType r) { return r == RacesType::Runner || r == RacesType::Demon; }

// The IsSide test comes first because a sender whose side is unknown is also None: a packet
// claiming None would otherwise match it and pass.
std::string Side(const RelayPacket& p, const PacketCheckContext& c) {
  if (!IsSide(p.racesType)) return "racesType " + std::to_string(static_cast<int>(p.racesType)) + " is no side";
  if (p.racesType != c.senderRaces) return "racesType is not the sender's side";
  return {};
}

// Judges by the side the room gives the sender, not by the one written in the packet.
std::string SenderIs(RacesType side, const PacketCheckContext& c) {
  if (c.senderRaces != side) return "sent by the wrong side";
  return {};
}

// Both ends are included. The int64_t parameters take 32-bit and 64-bit members alike without
// narrowing.
std::string Range(const char* name, int64_t v, int64_t lo, int64_t hi) {
  if (v < lo || v > hi) return std::string(name) + " " + std::to_string(v) + " out of range";
  return {};
}

// Lane, Stage and Slot let -1 through as well as the real indexes. A packet that must name a real
// place calls Range from 0 instead.
std::string Lane(int32_t v) { return Range("lineIndex", v, -1, Const::MAX_BATTLEFIELD_LINE - 1); }
std::string Stage(int32_t v) { return Range("stageIndex", v, -1, Const::MAX_FIREWALL - 1); }
std::string Slot(const char* name, int32_t v) { return Range(name, v, -1, Const::MAX_FIREWALL - 1); }
std::string Flag(const char* name, int32_t v) { return Range(name, v, 0, 1); }

// A missing lookup refuses every card, the opposite of skillSide below, whose absence refuses
// nothing.
std::string Card(int64_t id, const PacketCheckContext& c) {
  if (!c.findCard || !c.findCard(id)) return "card " + std::to_string(id) + " is not in the chart";
  return {};
}

// The first refusal of a list of checks.
template <class... R>
std::string First(R&&... reasons) {
  // The fold runs left to right, so argument order decides which reason wins. All arguments are
  // evaluated before the call, so a check must not rely on an earlier one having passed.
  std::string out;
  ((out.empty() ? (void)(out = reasons) : (void)0), ...);
  return out;
}

}  // namespace

std::string Check(const UseCardPacket& p, const PacketCheckContext& c) {
  return First(Side(p, c), Lane(p.lineIndex), Slot("lineSlotIndex", p.lineSlotIndex), Card(p.cardId, c),
               Range("itemId", p.itemId, 0, INT64_MAX));
}

std::string Check(const UseSlotPacket& p, const PacketCheckContext& c) {
  // The lane must be real here, but the stage may still be -1.
  return First(Side(p, c), SenderIs(RacesType::Demon, c), Range("lineIndex", p.lineIndex, 0, Const::MAX_BATTLEFIELD_LINE - 1),
               Stage(p.stageIndex), Range("actionSlotType", static_cast<int64_t>(p.actionSlotType), 0, 6));
}

std::string Check(const UseSkillPacket& p, const PacketCheckContext& c) {
  std::string owner;
  // Only a skill known to belong to the other side is refused; one the match does not know passes
  // this test.
  if (c.skillSide)
    if (auto side = c.skillSide(p.skillInstanceID); side && *side != c.senderRaces) owner = "the skill is the other side's";
  return First(Side(p, c), owner, Lane(p.lineIndex), Slot("slotIndex", p.slotIndex), Flag("result", p.result));
}

std::string Check(const EndSkillPacket& p, const PacketCheckContext& c) {
  // The end of a run's skills is the Demon's to send.
  return First(Side(p, c), SenderIs(RacesType::Demon, c));
}

std::string Check(const EmoticonPacket& p, const PacketCheckContext& c) {
  return First(Side(p, c), Range("choiceIndex", p.choiceIndex, 0, kEmoticonChoices - 1));
}

std::string Check(const MiniGamePacket& p, const PacketCheckContext& c) {
  // The result selects what else is required: 0 needs a path, 1 needs a winner that is a side.
  // Other values meet neither condition and are refused by Flag.
  return First(Side(p, c), Flag("result", p.result), p.result == 0 && !p.path ? "a pick without a picture" : "",
               p.result == 1 && !IsSide(p.winner) ? "a result without a winner" : "");
}

std::string Check(const RemoveRunnerSlotPacket& p, const PacketCheckContext& c) {
  std::string ids;
  // Each bad id overwrites the last, so for 0 and -3 the reason names -3.
  for (int64_t id : p.crashSkills)
    if (id <= 0) ids = "slot id " + std::to_string(id) + " out of range";
  return First(Side(p, c), SenderIs(RacesType::Runner, c), ids);
}

std::string Check(const ReverseSpawnPacket& p, const PacketCheckContext& c) {
  return First(Side(p, c), SenderIs(RacesType::Demon, c),
               Range("lineIndex", p.lineIndex, 0, Const::MAX_BATTLEFIELD_LINE - 1),
               Range("stageIndex", p.stageIndex, 0, Const::MAX_FIREWALL - 1));
}

std::string Check(const PlayRunPacket& p, const PacketCheckContext& c) {
  std::string state = Range("stateRun", static_cast<int64_t>(p.stateRun), 0, 29);
  std::string hand;
  if (p.stateRun == StateRun::SelectAccessIndex) {
    // A null hand has its own reason. A hand of three accepts 0 to 2, and an empty one gives the
    // range 0 to -1, which refuses every index. The cast before the subtraction keeps that -1
    // signed.
    if (p.accessHands.IsNull()) hand = "an access pick without its hand";
    else hand = Range("selectAccessHandIndex", p.selectAccessHandIndex, 0, static_cast<int64_t>(p.accessHands.size()) - 1);
  }
  std::string winner;
  // The result is looked at only for GameOver; other run states may carry any value.
  if (p.stateRun == StateRun::GameOver) winner = Range("result", p.result, 1, 2);
  // Card id 0 skips the chart lookup, so a run step without a card passes.
  return First(Side(p, c), state, Lane(p.lineIndex), Stage(p.stageIndex), Slot("lineSlotIndex", p.lineSlotIndex),
               hand, winner, p.cardId != 0 ? Card(p.cardId, c) : std::string());
}

std::string Check(const PassCreaturePacket& p, const PacketCheckContext& c) {
  // Only 1 is accepted, so a packet whose isPass is 0 is refused.
  return First(Side(p, c), SenderIs(RacesType::Runner, c), Range("isPass", p.isPass, 1, 1));
}

std::string Check(const BattlePassPacket& p, const PacketCheckContext& c) {
  // With INT32_MAX as the upper end, the two points checks refuse negative values only.
  return First(Side(p, c), SenderIs(RacesType::Runner, c), Flag("passResult", p.passResult),
               Flag("isCreature", p.isCreature), Flag("isSkill", p.isSkill), Range("runnerMp", p.runnerMp, 0, INT32_MAX),
               Range("runnerSp", p.runnerSp, 0, INT32_MAX));
}

std::string Check(const PingPacket& p, const PacketCheckContext& c) {
  return First(Side(p, c), Range("time", p.time, 0, INT64_MAX));
}

std::string Check(const InitInGamePacket& p, const PacketCheckContext& c) {
  // The decoder accepts null for both members, so their presence has to be tested here.
  return First(Side(p, c), p.characterData ? "" : "no character", p.nickName ? "" : "no nickname");
}

}  // namespace PacketChecks
