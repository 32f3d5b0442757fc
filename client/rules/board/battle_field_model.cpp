/*
 * Holds the lanes and answers what may be placed, found or removed on them. CanUseCard is the
 * question asked about a card and shows the player the reason for some refusals, while UseCard
 * does the placing with its own checks on lane and instance id. Init must come first, since the
 * other methods use the game pointer and the lanes it sets up. From then on a watch on the
 * avatar's state feeds AvatarUpdate, which drives the board's side of a run.
 */
#include "client/rules/board/battle_field_model.h"

#include <algorithm>

#include "client/data/debugb.h"
#include "client/rules/board/runner_slot_model.h"
#include "client/rules/const_match.h"
#include "client/rules/skylatch_main.h"

BattleFieldModel::BattleFieldModel() = default;
BattleFieldModel::~BattleFieldModel() = default;

void BattleFieldModel::Init(SkylatchMain* mainGame) {
  m_MainGame = mainGame;
  BattleFieldLines.clear();
  for (int i = 0; i < Const::MAX_BATTLEFIELD_LINE; ++i) BattleFieldLines.emplace_back(i, laneChanges_);
  // New lanes: whoever follows the old ones looks again.
  for (int i = 0; i < Const::MAX_BATTLEFIELD_LINE; ++i) laneChanges_.OnNext(i);
  avatar.Init();
  // A second Init would otherwise leave two watches, and each avatar state would be handled twice.
  timers_.Cancel(avatarWatch_);
  avatarWatch_ = timers_.Watch<StateAvatar>([this] { return avatar.state(); },
                                            [this](const StateAvatar& s) { AvatarUpdate(s); });
  Battle = BattleModel{};
  Battle.Init();
}

rx::Observable<int> BattleFieldModel::LaneChanges(int lineIndex) const {
  // All lanes share one subject that carries the lane index, so each follower filters out its own
  // lane.
  return laneChanges_.AsObservable().Where([lineIndex](const int& lane) { return lane == lineIndex; });
}

void BattleFieldModel::EndGame() {
  AvatarUpdate(StateAvatar::End);
  avatar.StopTimer();
  // The match is over: no run step may follow.
  avatar.StopAll();
  timers_.CancelAll();
}

void BattleFieldModel::Destroy() {
  timers_.Cancel(avatarWatch_);
  timers_.Cancel(waitLineTimer_);
}

void BattleFieldModel::FloatingText(const char* id) {
  m_MainGame->Message().ShowFloatingText(m_MainGame->Charts().Text(id));
}

FieldLineData* BattleFieldModel::GetLine(int lineIndex) {
  // The latest run's lane stays known after the run ends, and it is 0 before the first run.
  // Callers that use -1 for no lane must test for it before they call.
  if (lineIndex == -1) lineIndex = runLineRecently_;
  if (lineIndex < 0 || lineIndex >= static_cast<int>(BattleFieldLines.size())) return nullptr;
  return &BattleFieldLines[lineIndex];
}

const FieldLineData* BattleFieldModel::GetLine(int lineIndex) const {
  // The cast only lets both overloads share one lookup; the result is const again for the caller.
  return const_cast<BattleFieldModel*>(this)->GetLine(lineIndex);
}

// Changes nothing on the board. The lock test comes first, so a card aimed at the run lane or the
// shadow lane is refused whatever its type. Lane -1 passes the range check, for cards that are
// played without a lane.
bool BattleFieldModel::CanUseCard(const CardData& card, int lineIndex, int lineSlotIndex) {
  if (IsLockLine(lineIndex)) {
    FloatingText("MSG_USECARD_LOCK_LINE");
    return false;
  }
  if (lineIndex < -1 || lineIndex >= Const::MAX_BATTLEFIELD_LINE) return false;
  const int f = static_cast<int>(card.fieldType);
  if (f < 1 || f > 17) return false;
  // GetLine would turn -1 into the latest run's lane, so no lane is mapped to nullptr here.
  const FieldLineData* line = lineIndex >= 0 ? GetLine(lineIndex) : nullptr;
  auto& slots = m_MainGame->RunnerSlot();
  switch (card.fieldType) {
    case FieldType::PotionElement:
      if (card.cardCategory != CardCategory::Potion) return false;
      if (slots.GetAllElementSlot().empty()) {
        FloatingText("MSG_ACTION_NOT_EQUIP_ELEMENT");
        return false;
      }
      return true;
    case FieldType::PotionFood:
      if (card.cardCategory != CardCategory::Potion) return false;
      if (slots.SlotDatas.empty()) {
        FloatingText("MSG_ACTION_NOT_EQUIP_RESOURCE");
        return false;
      }
      return true;
    case FieldType::Treasure:
    case FieldType::Core:
    case FieldType::Trap:
    // A lane holds one server, so a lane that already has one refuses these four types.
    case FieldType::ActiveTrap: return line && !line->Treasure;
    case FieldType::Creature: return line && !IsFullFirewall(lineIndex);
    case FieldType::Element:
      // Only the four element slots exist: Dark or no element has no slot to go to.
      return static_cast<int>(card.firewallType) >= 0 &&
             static_cast<int>(card.firewallType) < Const::MAX_ELEMENT_SLOT;
    case FieldType::Event:
      // A run card starts its run on its lane: without one the run would wait for ever.
      return card.cardCategory != CardCategory::Run || line;
    case FieldType::LineBuff:
    case FieldType::SlotEvent:
    case FieldType::Tool:
    case FieldType::Food: return true;
    case FieldType::Resource: return false;
    case FieldType::CreatureBuff:
    case FieldType::DeActiveCreatureBuff: {
      // A negative slot is refused silently, while a slot past the last creature gets a message.
      // With two creatures on the lane, slots 0 and 1 pass and slot 2 is reported as empty.
      if (!line || lineSlotIndex < 0) return false;
      if (lineSlotIndex >= static_cast<int>(line->Creatures.size())) {
        FloatingText("MSG_USECARD_EMPTY_CREATURE_SLOT");
        return false;
      }
      const bool active = line->Creatures[lineSlotIndex]->IsActive;
      if (card.fieldType == FieldType::CreatureBuff && !active) {
        FloatingText("MSG_USECARD_NOT_CREATURE_ACTIVE");
        return false;
      }
      if (card.fieldType == FieldType::DeActiveCreatureBuff && active) {
        FloatingText("MSG_USECARD_NOT_CREATURE_DEACTIVE");
        return false;
      }
      return true;
    }
    case FieldType::KeepBuff:
      if (!line) return false;
      if (!line->Treasure) {
        FloatingText("MSG_USECARD_EMPTY_KEEP");
        return false;
      }
      // The match is by card number, so a second copy of the same card is refused too. The message
      // appears only for a local Demon player.
      if (line->Buffs->IsDuplicatedKeepBuff(card.num)) {
        if (m_MainGame->Session().LocalRaces() == RacesType::Demon) FloatingText("MSG_CANT_DUPLICATED");
        return false;
      }
      return true;
    default: return false;
  }
}

// Takes a real lane only; -1 is refused here and does not mean the latest run. The result is the
// lane's own answer from AddCard.
bool BattleFieldModel::UseCard(const CardData& card, int lineIndex, int64_t instantId) {
  if (lineIndex < 0 || lineIndex >= Const::MAX_BATTLEFIELD_LINE) {
    Debugb::Warn("[rules] unit placed on a lane out of range dropped: " + std::to_string(lineIndex));
    return false;
  }
  // Units are looked up by instance id and the first match wins, so a second unit with the same id
  // could not be reached.
  if (GetFieldObjectData(instantId)) {
    Debugb::Warn("[rules] unit placed with an instance id already on the board dropped");
    return false;
  }
  return BattleFieldLines[lineIndex].AddCard(card, instantId, m_MainGame->Charts().GetDefaultCard(card.num));
}

int BattleFieldModel::GetKeepTypeCount(CardCategory category) const {
  int n = 0;
  for (const auto& line : BattleFieldLines)
    if (line.Treasure && line.Treasure->Card.cardCategory == category) ++n;
  return n;
}

bool BattleFieldModel::CanSpawnToKeel(CardCategory category) const {
  // Asks about one more unit of the category, so a count equal to the maximum already answers
  // false.
  return GetKeepTypeCount(category) < Const::MAX_KEEP_SAME_TYPE_SPAWN_COUNT;
}

// Refuses while the unit's lane is locked by a run or marked as the shadow lane. RemoveObject
// skips that test, so call it directly only where the lock must not matter.
bool BattleFieldModel::DestroyObject(CreatureSlotData& unit) {
  if (CheckLockObject(unit)) return false;
  return RemoveObject(unit);
}

bool BattleFieldModel::RemoveObject(const CreatureSlotData& unit) {
  // The unit's own LineIndex is not used: the lanes are tried in turn until one reports that it
  // removed the unit.
  for (auto& line : BattleFieldLines)
    if (line.RemoveUnit(unit)) return true;
  return false;
}

// Both indexes are checked before they are used. The lane lock is not looked at, so this also
// works on the lane of a run.
bool BattleFieldModel::NetCreatureReverseSpawn(int lineIndex, int stageIndex) {
  if (lineIndex < 0 || lineIndex >= Const::MAX_BATTLEFIELD_LINE) {
    Debugb::Warn("[rules] reverse spawn on a lane out of range dropped");
    return false;
  }
  auto& line = BattleFieldLines[lineIndex];
  if (stageIndex < 0 || stageIndex >= static_cast<int>(line.Creatures.size())) {
    Debugb::Warn("[rules] reverse spawn of a stage that holds no creature dropped");
    return false;
  }
  return line.RemoveCreature(line.Creatures[stageIndex]);
}

void BattleFieldModel::RemoveLineFirewall(int lineIndex, const std::shared_ptr<CreatureSlotData>& creature) {
  if (FieldLineData* line = GetLine(lineIndex)) line->RemoveCreature(creature);
}

std::vector<std::shared_ptr<CreatureSlotData>> BattleFieldModel::GetLineCreatures(int lineIndex) const {
  const FieldLineData* line = GetLine(lineIndex);
  // The list is a copy, so a caller can loop over it while the lane changes, but the units in it
  // are the shared ones.
  return line ? line->Creatures : std::vector<std::shared_ptr<CreatureSlotData>>{};
}

// Ordered by lane and then by position in the lane; servers are not included.
std::vector<std::shared_ptr<CreatureSlotData>> BattleFieldModel::GetAllCreature() const {
  std::vector<std::shared_ptr<CreatureSlotData>> all;
  for (const auto& line : BattleFieldLines) all.insert(all.end(), line.Creatures.begin(), line.Creatures.end());
  return all;
}

// Does not return nullptr. A bad lane or slot gives a fresh placeholder that belongs to no lane,
// so writing to it has no effect on the board. Here -1 counts as a bad lane, not as the latest
// run.
std::shared_ptr<CreatureSlotData> BattleFieldModel::GetCreature(int lineIndex, int slotIndex) const {
  const FieldLineData* line = lineIndex >= 0 ? GetLine(lineIndex) : nullptr;
  if (!line || slotIndex < 0 || slotIndex >= static_cast<int>(line->Creatures.size()))
    return std::make_shared<CreatureSlotData>(CardData{}, -1, -1, 0);
  return line->Creatures[slotIndex];
}

// Searches servers as well as creatures. nullptr means the id is free, which UseCard relies on.
std::shared_ptr<CreatureSlotData> BattleFieldModel::GetFieldObjectData(int64_t id) const {
  for (const auto& line : BattleFieldLines) {
    if (line.Treasure && line.Treasure->InstantId == id) return line.Treasure;
    for (const auto& c : line.Creatures)
      if (c->InstantId == id) return c;
  }
  return nullptr;
}

int BattleFieldModel::CountFirewall(int lineIndex) const {
  const FieldLineData* line = GetLine(lineIndex);
  return line ? static_cast<int>(line->Creatures.size()) : 0;
}

// A lane that does not exist counts 0 creatures and so reads as not full; CanUseCard tests the
// lane first for that reason.
bool BattleFieldModel::IsFullFirewall(int lineIndex) const { return CountFirewall(lineIndex) >= Const::MAX_FIREWALL; }
