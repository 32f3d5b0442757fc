/*
 * Keeps the buffs on one slot and changes the slot's values as they come and go. buffList_ holds
 * each buff, while buffRootList_ holds one entry per card play and rootCounts_ tells how many
 * buffs that play still has here. AddBuff makes room when two plays are already recorded, then
 * applies the new buff; removal takes the same values back. Chains remember which other containers
 * carry a buff with the same id, so that it can be removed there too.
 */
#include "client/rules/board/buff_container_data.h"

#include <algorithm>
#include <string>

#include "client/rules/board/slot_data.h"
#include "client/rules/skill_registry.h"

// RevertBuff must mirror each case here, or a removed buff leaves a lasting change. The amount is
// used as signed: ActiveCostDown with -2 lowers ActiveMana by 2. Without a target nothing happens.
void BuffData::ApplyBuff() const {
  if (!target) return;
  switch (buffType) {
    case BuffType::PowerUp: target->AddPowerPlus(buffer); break;
    case BuffType::PowerDown: target->AddPowerPlus(-buffer); break;
    case BuffType::AddRunEnd: target->AddSkill(buffID); break;
    case BuffType::ActiveCostDown: target->ActiveMana += buffer; break;
    case BuffType::PowerMultiplyUp: target->AddPowerMultiply(buffer); break;
    case BuffType::PowerMultiplyDown: target->AddPowerMultiply(-buffer); break;
    default: break;
  }
}

void BuffData::RevertBuff() const {
  if (!target) return;
  switch (buffType) {
    case BuffType::PowerUp: target->AddPowerPlus(-buffer); break;
    case BuffType::PowerDown: target->AddPowerPlus(buffer); break;
    case BuffType::AddRunEnd: target->RemoveSkill(buffID); break;
    case BuffType::ActiveCostDown: target->ActiveMana -= buffer; break;
    case BuffType::PowerMultiplyUp: target->AddPowerMultiply(-buffer); break;
    case BuffType::PowerMultiplyDown: target->AddPowerMultiply(buffer); break;
    default: break;
  }
}

// Forgets the buffs without reverting them, so values already changed on a target stay changed. A
// negative lineIndex keeps the line set earlier.
void BuffContainerData::Init(SlotData* target, int lineIndex) {
  buffTarget_ = target;
  if (lineIndex >= 0) line_ = lineIndex;
  buffList_.clear();
  buffRootList_.clear();
  chainBuffs_.clear();
  rootCounts_.clear();
}

BuffData BuffContainerData::CreateBuffData(const SkillBaseModel& skill, int amount, BuffType type,
                                           bool isSubBuff) const {
  BuffData b;
  b.buffID = skill.InstantId;
  b.rootID = skill.RootId;
  b.buffer = amount;
  b.useCardID = skill.usedCardID;
  // Tests whether the card number begins with the digits 21: 210005 gives Runner, 110021 gives
  // Demon.
  b.castRacesType = std::to_string(skill.usedCardID).rfind("21", 0) == 0 ? RacesType::Runner : RacesType::Demon;
  b.buffCategory = skill.usedCardCategory;
  b.buffType = type;
  b.target = buffTarget_;
  b.skillID = skill.data.num;
  // Reads the category and card number of b, so those must be filled in before this line.
  b.canDuplicatedBuff = isSubBuff || CanDuplicateBuff(b);
  return b;
}

bool BuffContainerData::CanDuplicateBuff(const BuffData& buff) {
  return buff.buffCategory == CardCategory::Potion || buff.useCardID == kFreeStackCard;
}

// Returns the buffs that had to go, empty if none did. nullopt means two plays were already
// recorded and one buff of this same play was among those here, so nothing was displaced. The new
// buff is applied in each case. A sub buff skips both the limit and the recording.
std::optional<std::vector<BuffData>> BuffContainerData::AddBuff(const SkillBaseModel& skill, int amount, BuffType type,
                                                                bool isSubBuff) {
  BuffData buff = CreateBuffData(skill, amount, type, isSubBuff);
  std::optional<std::vector<BuffData>> displaced = std::vector<BuffData>{};
  if (!isSubBuff) {
    // Room is made before the new play is recorded: with plays A and B present, C removes A and
    // leaves B and C.
    displaced = RemoveDuplicatedBuff(buff);
    SetCommonBuffList(buff, true);
  }
  buff.ApplyBuff();
  buffList_.push_back(buff);
  return displaced;
}

bool BuffContainerData::IsSameCardBuff(const BuffData& buff) const {
  // The same play but another buff: equal rootID with a different buffID.
  return std::any_of(buffList_.begin(), buffList_.end(),
                     [&](const BuffData& b) { return b.rootID == buff.rootID && b.buffID != buff.buffID; });
}

std::optional<std::vector<BuffData>> BuffContainerData::RemoveDuplicatedBuff(const BuffData& buff) {
  std::vector<BuffData> removed;
  if (buffRootList_.size() < 2 || CanDuplicateBuff(buff)) return removed;
  if (IsSameCardBuff(buff)) return std::nullopt;
  // Buffs are added at the back, so the first match is the oldest one that does not stack freely.
  auto oldest = std::find_if(buffList_.begin(), buffList_.end(), [](const BuffData& b) { return !CanDuplicateBuff(b); });
  if (oldest == buffList_.end()) return removed;
  const int64_t root = oldest->rootID;
  // The whole play goes, not just its oldest buff. Copies are collected first because the loop
  // below erases from buffList_.
  for (const BuffData& b : buffList_) {
    if (b.rootID != root) continue;
    removed.push_back(b);
  }
  if (!chainBuffs_.empty())
    for (const BuffData& b : removed) RemoveChainBuff(b.buffID);
  for (const BuffData& b : removed) {
    auto it = std::find_if(buffList_.begin(), buffList_.end(), [&](const BuffData& x) { return x.buffID == b.buffID; });
    if (it == buffList_.end()) continue;
    BuffData gone = *it;
    SetCommonBuffList(gone, false);
    gone.RevertBuff();
    buffList_.erase(it);
  }
  return removed;
}

// Counts the buffs of a play and returns true only when the play itself appears or disappears.
// With two buffs, the first add records it and the second only counts; the first removal leaves
// one, and the second drops the entry and calls onRootRemove.
bool BuffContainerData::SetCommonBuffList(const BuffData& buff, bool isApplyBuff) {
  if (buff.canDuplicatedBuff || CanDuplicateBuff(buff)) return false;
  int& count = rootCounts_[buff.rootID];
  if (isApplyBuff) {
    if (++count > 1) return false;  // a further buff of a card play already recorded
  } else {
    if (count <= 0) {
      // The lookup above creates a zero entry for an unknown play, so it is taken out again.
      rootCounts_.erase(buff.rootID);
      return false;
    }
    if (--count > 0) return false;  // the card play still has buffs here
    rootCounts_.erase(buff.rootID);
  }
  rootID_ = buff.rootID;
  isRootBuffAdd_ = isApplyBuff;
  if (isApplyBuff) {
    buffRootList_.push_back(buff);
    if (onRootAdd) onRootAdd(buff);
  } else {
    auto it = std::find_if(buffRootList_.begin(), buffRootList_.end(),
                           [&](const BuffData& b) { return b.rootID == buff.rootID; });
    if (it != buffRootList_.end()) {
      // Copied before the erase, so the listener gets a valid entry and already sees the list
      // without it.
      BuffData gone = *it;
      buffRootList_.erase(it);
      if (onRootRemove) onRootRemove(gone);
    }
  }
  return true;
}

void BuffContainerData::Withdraw(const BuffData& buff) {
  SetCommonBuffList(buff, false);
  buff.RevertBuff();
}

void BuffContainerData::RemoveBuff(int64_t skillInstantID) {
  auto it = std::find_if(buffList_.begin(), buffList_.end(), [&](const BuffData& b) { return b.buffID == skillInstantID; });
  if (it == buffList_.end()) return;
  BuffData gone = *it;
  // Erased before Withdraw, so a listener called from there no longer finds the buff. An unknown
  // id has already returned above.
  buffList_.erase(it);
  Withdraw(gone);
}

void BuffContainerData::RemoveAllBuff() {
  // GetBuffIDs returns a copy, which the loop needs because RemoveBuff shrinks the list. Chains go
  // first, while their ids are still recorded.
  for (int64_t id : GetBuffIDs()) {
    RemoveChainBuff(id);
    RemoveBuff(id);
  }
  buffList_.clear();
  buffRootList_.clear();
  chainBuffs_.clear();
  rootCounts_.clear();
}

// Reverts the buffs here but does not follow the chains, so linked buffs on other slots stay,
// unlike in RemoveAllBuff.
void BuffContainerData::ClearBuff() {
  if (buffList_.empty()) return;
  for (const BuffData& b : std::vector<BuffData>(buffList_)) RemoveBuff(b.buffID);
  buffList_.clear();
  buffRootList_.clear();
  chainBuffs_.clear();
  rootCounts_.clear();
}

// Each other container has one entry that collects ids. It is held weakly, so a chain does not
// keep a removed slot's buffs alive.
void BuffContainerData::AddChainBuff(const std::shared_ptr<BuffContainerData>& other, int64_t buffID) {
  for (auto& chain : chainBuffs_) {
    if (chain.target.lock() == other) {
      chain.chainBuffID.push_back(buffID);
      return;
    }
  }
  chainBuffs_.push_back({other, {buffID}});
}

void BuffContainerData::RemoveChainBuff(int64_t buffID) {
  for (auto& chain : chainBuffs_) {
    auto other = chain.target.lock();
    if (!other) continue;  // the other slot is gone, and its buffs with it
    // Loops over a copy, since RemoveBuff can call a listener while the ids are being read.
    for (int64_t id : std::vector<int64_t>(chain.chainBuffID))
      if (id == buffID) other->RemoveBuff(buffID);
  }
  for (auto& chain : chainBuffs_) {
    auto it = std::find(chain.chainBuffID.begin(), chain.chainBuffID.end(), buffID);
    if (it != chain.chainBuffID.end()) chain.chainBuffID.erase(it);
  }
  // A container with no linked buffs left needs no entry.
  std::erase_if(chainBuffs_, [](const ChainBuffData& c) { return c.chainBuffID.empty(); });
}

bool BuffContainerData::HasBuff(int64_t skillInstantID) const {
  return std::any_of(buffList_.begin(), buffList_.end(), [&](const BuffData& b) { return b.buffID == skillInstantID; });
}

std::vector<int64_t> BuffContainerData::GetBuffIDs() const {
  std::vector<int64_t> ids;
  for (const BuffData& b : buffList_) ids.push_back(b.buffID);
  return ids;
}

// Compares the card number, not the play, so another copy of the card counts as a duplicate.
bool BuffContainerData::IsDuplicatedKeepBuff(int64_t cardNum) const {
  return std::any_of(buffList_.begin(), buffList_.end(), [&](const BuffData& b) { return b.useCardID == cardNum; });
}
