/*
 * Adapts the rules model's MatchRelay interface to the relay manager by passing each call to the
 * manager method of the same name. It keeps only a reference, so the manager must outlive it, and
 * sending and completion handling stay in the manager.
 */
#include "client/net/relay/relay_match_sends.h"

#include "client/net/relay/network_relay_manager.h"

// The manager takes the packet by value, so a side it fills in before sending never shows in the
// caller's packet.
void RelayMatchSends::UseCard(const UseCardPacket& packet, std::function<void()> action) {
  manager_.UseCard(packet, std::move(action));
}
void RelayMatchSends::UseSlot(RacesType side, ActionSlotType type, const CreatureSlotData& object,
                              std::function<void()> action) {
  manager_.UseSlot(side, type, object, std::move(action));
}
void RelayMatchSends::PlayRun(const PlayRunPacket& packet, std::function<void()> action) {
  manager_.PlayRun(packet, std::move(action));
}
void RelayMatchSends::PassCreatureNotActive() { manager_.PassCreatureNotActive(); }
void RelayMatchSends::BattlePass(int passResult, int isCreature, int isSkill, int runnerMp, int runnerSp) {
  manager_.BattlePass(passResult, isCreature, isSkill, runnerMp, runnerSp);
}
void RelayMatchSends::RemoveRunnerSlot(const std::vector<int64_t>& ids) { manager_.RemoveRunnerSlot(ids); }
void RelayMatchSends::UseSkill(const UseSkillPacket& packet, std::function<void()> action) {
  manager_.UseSkill(packet, std::move(action));
}
void RelayMatchSends::EndSkill(const EndSkillPacket& packet) { manager_.EndSkill(packet); }
