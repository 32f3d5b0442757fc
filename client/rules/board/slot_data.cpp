/*
 * Holds a card placed on the board together with its power, its buffs and the ids of its skills.
 * Set loads a card and clears the modifiers; later changes go into powerPlus and powerMultiply,
 * and ReCalculatePower derives Power afresh from them and powerOrigin, so changes can be undone by
 * adding the opposite amount. The skills themselves are looked up in SkillRegistry, while the slot
 * sorts their ids into active and passive lists. Creature and device slots build on the same Set
 * and add raise progress or an occupied flag.
 */
#include "client/rules/board/slot_data.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "client/rules/skill_registry.h"

std::string ElementPowerType(ElementType element) {
  if (element == ElementType::None) return "";
  std::string name(EnumName(element));
  // std::tolower is undefined for negative char values, hence the step through unsigned char.
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

SlotData::SlotData() : Buff(std::make_shared<BuffContainerData>()) {}

void SlotData::Set(const CardData& card, const CardData* defaultCard) {
  Card = card;
  // Without a separate default, the card as played serves as its own.
  DefaultCard = defaultCard ? *defaultCard : card;
  ProduceAction = 0;
  ActiveMana = card.credit;
  PowerType = ElementPowerType(card.firewallType);
  powerPlus = 0;
  powerMultiply = 0;
  powerOrigin = card.power;
  ReCalculatePower();
  Buff->Init(this, -1);  // emptied without reverting: the power was just reset
}

void SlotData::ReCalculatePower() {
  // The flat bonus is added first, then the summed percentage applies to the total, rounded up and
  // never below 0. Origin 3 with plus 1 and 50 percent gives 1.5 * 4 = 6; origin 3 with 25 percent
  // gives 3.75, so 4.
  const float value = (1.0f + static_cast<float>(powerMultiply) * 0.01f) * static_cast<float>(powerOrigin + powerPlus);
  Power = std::max(0, static_cast<int32_t>(std::ceil(value)));
}

bool SlotData::IsTargetPower() const {
  return Card.fieldType == FieldType::Element || Card.fieldType == FieldType::Creature;
}

void SlotData::AddPowerPlus(int power) {
  // Cards other than elements and creatures have no changeable power; the bonus is dropped, not
  // stored for later.
  if (!IsTargetPower()) return;
  powerPlus += power;
  ReCalculatePower();
}

void SlotData::AddPowerMultiply(int percent) {
  if (!IsTargetPower()) return;
  powerMultiply += percent;
  ReCalculatePower();
}

void SlotData::AddActiveSkill(SkillBaseModel& skill, int selectLine, int selectSlotIndex, SlotData* slotData,
                              bool excuteSkill, SkillRegistry* registry) {
  SkillIds.push_back(skill.InstantId);
  // Passive skills take effect at once whatever `excuteSkill` says, and stay out of the active
  // list and the production timer.
  if (skill.data.skillType == SkillType::CreaturePassive) {
    AddPassiveSkill(skill);
    return;
  }
  activeSkillIds.push_back(skill.InstantId);
  // One timer per slot: the first active skill with a cooldown claims it, and isActiveTimer turns
  // later ones away.
  if (!isActiveTimer && skill.data.coolTime > 0 && registry) {
    // Widened to 64 bits before the multiplication so a long cooldown cannot overflow; a coolTime
    // of 3 gives 30000.
    ProducePointMax = static_cast<int64_t>(skill.data.coolTime) * 10000;
    // Sampled once per frame, looked up by id so a skill that left the registry reads as idle.
    const int64_t id = skill.InstantId;
    produceWatch_ = timers_.Watch<int64_t>(
        [registry, id] {
          SkillBaseModel* s = registry->GetSkillBaseModel(id);
          return s ? s->ProduceTimer() : int64_t{0};
        },
        [this](const int64_t& v) { ProducePoint = v; }, true);
    isActiveTimer = true;
  }
  // Event cards name another slot as target here; with null the skill acts on the slot that holds
  // it.
  if (excuteSkill) skill.ActiveSkill(selectLine, selectSlotIndex, slotData ? slotData : this);
}

void SlotData::AddPassiveSkill(SkillBaseModel& skill) {
  passiveSkillIds.push_back(skill.InstantId);
  skill.PassiveSkill(this);
}

// Rebuilds the active list from SkillIds without the passives, which brings back ids that
// SetNotDestroySkills had taken out.
void SlotData::ResetActiveSkill() {
  activeSkillIds.clear();
  for (int64_t id : SkillIds)
    if (std::find(passiveSkillIds.begin(), passiveSkillIds.end(), id) == passiveSkillIds.end())
      activeSkillIds.push_back(id);
}

// Returns the active ids not in `keep` and makes `keep` the active list: with 1, 2, 3 active and 2
// kept, it returns 1 and 3. SkillIds is untouched, so ResetActiveSkill can restore them.
std::vector<int64_t> SlotData::SetNotDestroySkills(const std::vector<int64_t>& keep) {
  std::vector<int64_t> destroyed;
  for (int64_t id : activeSkillIds)
    if (std::find(keep.begin(), keep.end(), id) == keep.end()) destroyed.push_back(id);
  activeSkillIds = keep;
  return destroyed;
}

void SlotData::AddSkill(int64_t id) {
  SkillIds.push_back(id);
  activeSkillIds.push_back(id);
}

void SlotData::RemoveSkill(int64_t id) {
  std::erase(SkillIds, id);
  std::erase(activeSkillIds, id);
}

void SlotData::RemoveActiveSkill() {
  timers_.Cancel(produceWatch_);
  SkillIds.clear();
}

CreatureSlotData::CreatureSlotData(const CardData& card, int stageIndex, int lineIndex, int64_t instantId,
                                   const CardData* defaultCard)
    : StageIndex(stageIndex), LineIndex(lineIndex) {
  InstantId = instantId;
  reverseSpawnTarget = deActiveTarget = false;
  CreatureSlotData::Set(card, defaultCard);
}

void CreatureSlotData::Set(const CardData& card, const CardData* defaultCard) {
  IsReSet = true;
  IsActive = false;
  IsOpen = false;
  IsShowObject = true;
  reverseSpawnTarget = deActiveTarget = false;
  RaiseAmount = 0;
  RaiseAmountMax = card.raiseUp;
  SlotData::Set(card, defaultCard);
}

void CreatureSlotData::RaiseUp(int point) {
  RaiseAmount += point;
  // Progress stops at the maximum: 4 of 5 raised by 3 gives 7, which is cut to 5 and marks the
  // creature complete.
  if (RaiseAmount >= RaiseAmountMax) {
    RaiseAmount = RaiseAmountMax;
    IsComplete = true;
  }
}

void CreatureSlotData::Deactive(const CardData& card) {
  // Buffs are cleared while the old card is still in place, because Set resets the power and
  // empties the container without reverting anything. No default card is passed, so `card` becomes
  // the default too.
  Buff->ClearBuff();
  Set(card);
}

DeviceSlotData::DeviceSlotData(int64_t instantId, const CardData* card, int slotIndex, int slotSize,
                               const CardData* defaultCard)
    : SlotIndex(slotIndex), SlotSize(slotSize) {
  InstantId = instantId;
  // A null card leaves the slot empty, which is how element slots begin before ActiveElement fills
  // them.
  if (card) SlotData::Set(*card, defaultCard);
}

void DeviceSlotData::ActiveElement(int64_t instanceID, const CardData& card, int slotIndex,
                                   const CardData* defaultCard) {
  InstantId = instanceID;
  Set(card, defaultCard);
  SlotIndex = slotIndex;
  SlotSize = card.slotSize;
  // Comes last, so listeners told of the change already find the new card, id and index in place.
  SetIsSet(true);
}

void DeviceSlotData::RemoveElement() {
  ReCalculatePower();
  Buff->ClearBuff();
  SetIsSet(false);
}

void DeviceSlotData::SetIsSet(bool isSet) {
  // Listeners hear real changes alone; replacing an element goes through false and back to true,
  // so they hear it twice.
  if (IsSet == isSet) return;
  IsSet = isSet;
  setChanges_.OnNext(rx::Unit{});
}
