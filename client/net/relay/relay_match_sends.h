#pragma once
// The rules model's remote calls over the in-match link: each goes to both clients through the
// relay client manager, the sender's own receiver running inside the call.
#include "client/rules/match_relay.h"

class NetworkRelayManager;

class RelayMatchSends final : public MatchRelay {
 public:
  explicit RelayMatchSends(NetworkRelayManager& manager) : manager_(manager) {}
  void UseCard(const UseCardPacket& packet, std::function<void()> action) override;
  void UseSlot(RacesType side, ActionSlotType type, const CreatureSlotData& object, std::function<void()> action) override;
  void PlayRun(const PlayRunPacket& packet, std::function<void()> action) override;
  void PassCreatureNotActive() override;
  void BattlePass(int passResult, int isCreature, int isSkill, int runnerMp, int runnerSp) override;
  void RemoveRunnerSlot(const std::vector<int64_t>& ids) override;
  void UseSkill(const UseSkillPacket& packet, std::function<void()> action) override;
  void EndSkill(const EndSkillPacket& packet) override;

 private:
  NetworkRelayManager& manager_;
};
