#pragma once
// One lane: its server, up to three firewall creatures in stage order, the avatar's position
// on it during a run and the lane's buffs.
#include <cstdint>
#include <memory>
#include <vector>

#include "client/rules/board/buff_container_data.h"
#include "client/rules/board/slot_data.h"
#include "platform/rx/subject.h"

class FieldLineData {
 public:
  // `changes` hears the lane's index whenever its server or its firewalls change through the
  // methods below (the board's views follow them by it).
  explicit FieldLineData(int lineIndex, rx::Subject<int> changes = {});

  bool AddCard(const CardData& card, int64_t instantId, const CardData* defaultCard = nullptr);
  bool AddServer(const CardData& card, int64_t instantId, const CardData* defaultCard = nullptr);
  bool AddFirewall(const CardData& card, int64_t instantId, const CardData* defaultCard = nullptr);
  bool RemoveCreature(const std::shared_ptr<CreatureSlotData>& creature);
  // Takes the server or a firewall off the lane, as it is; false when it is not on this lane.
  bool RemoveUnit(const CreatureSlotData& unit);
  void Renumber();

  void ReadyRun();
  // The instance id of the unit a run starting now meets first; kNoUnit when it goes straight
  // to the castle.
  static constexpr int64_t kNoUnit = -1;
  int64_t FirstUnitOfRun() const;
  // A run meets `firstUnit` first, as the client that started it saw the lane: a unit placed
  // here since (it reached this client first) stays behind the run. 0: this lane as it is.
  void StartRunAt(int64_t firstUnit);
  std::shared_ptr<CreatureSlotData> GetAccessSlot() const;
  int NextAccessSlot();
  void EndAccessSlot() { AccessIndex = -1; }
  void CrashFirewall();
  std::vector<std::shared_ptr<CreatureSlotData>> GetLineSlots() const;
  void ShowObject(bool show);
  void CreatureResetSkill();

  int LineIndex;
  std::shared_ptr<CreatureSlotData> Treasure;
  std::vector<std::shared_ptr<CreatureSlotData>> Creatures;
  int AccessIndex = -1;
  std::shared_ptr<BuffContainerData> Buffs;

 private:
  void Changed() const { changes_.OnNext(LineIndex); }
  rx::Subject<int> changes_;
};
