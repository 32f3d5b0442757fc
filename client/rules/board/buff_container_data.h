#pragma once
// The buffs on one slot or lane: applied when added, reverted when removed, with a record per
// card play (the root list) that limits how many card plays stack on one target, and chain
// links to buffs this container caused on other containers.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "client/data/enums.h"

class SlotData;
class SkillBaseModel;

enum class BuffType : int32_t {
  None = 0,
  PowerUp = 1,
  PowerDown = 2,
  DeActive = 3,
  ReverseSpawn = 4,
  AddRunEnd = 5,
  KeepBuff = 6,
  ActiveCostDown = 7,
  PowerMultiplyUp = 8,
  PowerMultiplyDown = 9
};

struct BuffData {
  int64_t buffID = 0;  // instance id of the skill that laid it
  int64_t rootID = 0;  // that skill's card play
  int32_t buffer = 0;
  RacesType castRacesType = RacesType::None;
  BuffType buffType = BuffType::None;
  CardCategory buffCategory = CardCategory::None;
  SlotData* target = nullptr;  // the container's target; the container lives inside it
  bool canDuplicatedBuff = false;
  int64_t skillID = 0;
  int64_t useCardID = 0;

  void ApplyBuff() const;
  void RevertBuff() const;
};

class BuffContainerData;

struct ChainBuffData {
  std::weak_ptr<BuffContainerData> target;
  std::vector<int64_t> chainBuffID;
};

class BuffContainerData {
 public:
  // Card number whose buffs stack freely, like potions.
  static constexpr int64_t kFreeStackCard = 21000035;

  void Init(SlotData* target, int lineIndex);
  // Returns the displaced buffs; nullopt when the buff joined its own card play's record.
  std::optional<std::vector<BuffData>> AddBuff(const SkillBaseModel& skill, int amount, BuffType type, bool isSubBuff);
  BuffData CreateBuffData(const SkillBaseModel& skill, int amount, BuffType type, bool isSubBuff) const;
  static bool CanDuplicateBuff(const BuffData& buff);
  void RemoveBuff(int64_t skillInstantID);
  void RemoveAllBuff();
  void ClearBuff();
  void AddChainBuff(const std::shared_ptr<BuffContainerData>& other, int64_t buffID);
  void RemoveChainBuff(int64_t buffID);
  bool HasBuff(int64_t skillInstantID) const;
  std::vector<BuffData> GetBuffs() const { return buffList_; }
  std::vector<int64_t> GetBuffIDs() const;
  bool IsDuplicatedKeepBuff(int64_t cardNum) const;
  bool IsSameCardBuff(const BuffData& buff) const;
  std::optional<std::vector<BuffData>> RemoveDuplicatedBuff(const BuffData& buff);
  bool SetCommonBuffList(const BuffData& buff, bool isApplyBuff);

  const std::vector<BuffData>& RootList() const { return buffRootList_; }
  const std::vector<ChainBuffData>& ChainBuffs() const { return chainBuffs_; }
  SlotData* GetBuffTarget() const { return buffTarget_; }
  int GetBuffLine() const { return line_; }

  // Root-list events (the board shows one buff icon per record).
  std::function<void(const BuffData&)> onRootAdd;
  std::function<void(const BuffData&)> onRootRemove;

 private:
  void Withdraw(const BuffData& buff);

  std::vector<ChainBuffData> chainBuffs_;
  SlotData* buffTarget_ = nullptr;
  int line_ = -1;
  std::vector<BuffData> buffList_;
  std::vector<BuffData> buffRootList_;
  int64_t rootID_ = 0;
  bool isRootBuffAdd_ = false;
  // Buffs in force per card play that counts against the limit: a record stays while any
  // of its buffs does, whatever order they are added and removed in.
  std::map<int64_t, int> rootCounts_;
};
