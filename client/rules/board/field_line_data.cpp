/*
 * Keeps one lane's server and firewall creatures in order and tracks where a run stands among
 * them. Additions and removals that succeed end in Changed(), so subscribers hear the lane index
 * once the lane is already up to date. A run calls ReadyRun first, then StartRunAt if the starting
 * client's view is known, and from there GetAccessSlot reads the current stop while NextAccessSlot
 * moves inward. AccessIndex encodes the stop: 0 is the castle, 1 the server, and n from 2 up is
 * Creatures[n - 2].
 */
#include "client/rules/board/field_line_data.h"

#include <algorithm>

#include "client/rules/const_match.h"


FieldLineData::FieldLineData(int lineIndex, rx::Subject<int> changes)
    : LineIndex(lineIndex), Buffs(std::make_shared<BuffContainerData>()), changes_(std::move(changes)) {
  // Lane buffs have no slot as target, so null goes in with the real lane index; a slot's own
  // container gets the slot and -1 instead.
  Buffs->Init(nullptr, lineIndex);
}

bool FieldLineData::AddCard(const CardData& card, int64_t instantId, const CardData* defaultCard) {
  switch (card.fieldType) {
    case FieldType::Treasure:
    case FieldType::Core:
    case FieldType::Trap:
    case FieldType::ActiveTrap: return AddServer(card, instantId, defaultCard);
    case FieldType::Creature: return AddFirewall(card, instantId, defaultCard);
    default: return false;
  }
}

bool FieldLineData::AddServer(const CardData& card, int64_t instantId, const CardData* defaultCard) {
  if (Treasure) return false;
  Treasure = std::make_shared<CreatureSlotData>(card, 0, LineIndex, instantId, defaultCard);
  Changed();
  return true;
}

bool FieldLineData::AddFirewall(const CardData& card, int64_t instantId, const CardData* defaultCard) {
  if (static_cast<int>(Creatures.size()) >= Const::MAX_FIREWALL) return false;
  // The size before the push becomes the stage, so StageIndex equals the position in the vector:
  // with two creatures present, the third gets 2.
  Creatures.push_back(std::make_shared<CreatureSlotData>(card, static_cast<int>(Creatures.size()), LineIndex,
                                                         instantId, defaultCard));
  Changed();
  return true;
}

// Restores StageIndex == vector position; needed after each erase, since the creatures behind the
// gap move down by one.
void FieldLineData::Renumber() {
  for (size_t i = 0; i < Creatures.size(); ++i) Creatures[i]->StageIndex = static_cast<int>(i);
}

bool FieldLineData::RemoveCreature(const std::shared_ptr<CreatureSlotData>& creature) {
  if (Creatures.empty() || !creature) return false;
  creature->Buff->RemoveAllBuff();
  auto it = std::find(Creatures.begin(), Creatures.end(), creature);
  if (it == Creatures.end()) return false;
  Creatures.erase(it);
  Renumber();
  Changed();
  return true;
}

// Matches by address, not by instance id. Lane buffs go with the server, while losing a firewall
// leaves them in place. The reset or erase may destroy the object behind `unit`, so it must not be
// read afterwards.
bool FieldLineData::RemoveUnit(const CreatureSlotData& unit) {
  if (Treasure.get() == &unit) {
    Treasure.reset();
    Buffs->RemoveAllBuff();
    Changed();
    return true;
  }
  auto it = std::find_if(Creatures.begin(), Creatures.end(), [&](const auto& c) { return c.get() == &unit; });
  if (it == Creatures.end()) return false;
  Creatures.erase(it);
  Renumber();
  Changed();
  return true;
}

void FieldLineData::ReadyRun() {
  // Three creatures give 4, which GetAccessSlot maps to Creatures[2], the outermost one.
  if (!Creatures.empty())
    AccessIndex = static_cast<int>(Creatures.size()) + 1;
  else
    AccessIndex = Treasure ? 1 : 0;
}

int64_t FieldLineData::FirstUnitOfRun() const {
  if (!Creatures.empty() && Creatures.back()) return Creatures.back()->InstantId;
  return Treasure ? Treasure->InstantId : kNoUnit;
}

void FieldLineData::StartRunAt(int64_t firstUnit) {
  if (firstUnit == 0) return;
  // Stays -1 when the id is not on this lane, and then the start from ReadyRun stands. With three
  // creatures ReadyRun gives 4; if `firstUnit` is the middle one, index is 3 and the run starts
  // there.
  int index = -1;
  if (firstUnit == kNoUnit) {
    index = 0;
  } else if (Treasure && Treasure->InstantId == firstUnit) {
    index = 1;
  } else {
    for (size_t i = 0; i < Creatures.size(); ++i)
      if (Creatures[i] && Creatures[i]->InstantId == firstUnit) index = static_cast<int>(i) + 2;
  }
  // Never further out than this client's own start: only units both clients have are met.
  if (index >= 0 && index < AccessIndex) AccessIndex = index;
}

std::shared_ptr<CreatureSlotData> FieldLineData::GetAccessSlot() const {
  if (AccessIndex > 1) {
    const int stage = AccessIndex - 2;
    // The creature at this stop may have been removed since the run began, so a stage past the end
    // yields null.
    return stage < static_cast<int>(Creatures.size()) ? Creatures[stage] : nullptr;
  }
  if (AccessIndex == 1) return Treasure;
  return nullptr;
}

int FieldLineData::NextAccessSlot() {
  // With a server and two creatures the stops run 3, 2, 1, 0; without a server 3, 2, 0.
  if (AccessIndex <= 0)
    AccessIndex = 0;
  else if (AccessIndex == 2 && !Treasure)
    AccessIndex = 0;  // no server: its stop is skipped
  else
    AccessIndex -= 1;
  return AccessIndex;
}

void FieldLineData::CrashFirewall() {
  if (auto slot = GetAccessSlot()) slot->Crashed();
}

std::vector<std::shared_ptr<CreatureSlotData>> FieldLineData::GetLineSlots() const {
  // Works on a copy, so that appending the server leaves Creatures holding firewalls alone.
  auto slots = Creatures;
  if (Treasure) slots.push_back(Treasure);
  return slots;
}

void FieldLineData::ShowObject(bool show) {
  if (Treasure) Treasure->IsShowObject = show;
  for (auto& c : Creatures) c->IsShowObject = show;
}

void FieldLineData::CreatureResetSkill() {
  for (auto& c : Creatures) c->ResetActiveSkill();
}
