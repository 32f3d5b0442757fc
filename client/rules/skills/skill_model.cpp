/*
 * Keeps a match's live skills in creation order and passes board events to them by instance id, by
 * type and style, or to the whole list. AddSkill makes skills from a card's id list, and removal
 * goes through Take, which parks a skill in retired_ instead of deleting it. Methods that run
 * hooks hold a Guard, and the outermost one frees the parked skills, so a hook may remove its own
 * skill. Since hooks can change playingSkills or a slot's id list, the loops that call them walk
 * copies. After a run, NetEndSkill clears marked units and skills.
 */
#include "client/rules/skills/skill_model.h"

#include <algorithm>
#include <limits>

#include "client/data/debugb.h"
#include "client/rules/board/battle_field_model.h"
#include "client/rules/board/runner_slot_model.h"
#include "client/rules/skylatch_main.h"

SkillModel::Guard::~Guard() {
  // A nested entry, such as CoreSkill called from UseSkill, leaves the depth above zero, so its
  // retired skills stay in memory for the frames still using them.
  if (--m_.depth_ == 0) m_.retired_.clear();
}

SkillModel::SkillModel() = default;

SkillModel::~SkillModel() {
  timers_.CancelAll();
  ++depth_;  // a skill's destructor must not free its neighbours mid-way
  playingSkills.clear();
  retired_.clear();
}

void SkillModel::Init(SkylatchMain* mainGame) { m_mainGame = mainGame; }

// Creates and lists the card's skills without activating them; the returned pointers stay owned by
// the registry. The result can be shorter than the id list, or empty.
std::vector<SkillBaseModel*> SkillModel::AddSkill(RacesType side, SlotData& slot) {
  Guard guard(*this);
  std::vector<SkillBaseModel*> made;
  if (!m_mainGame) return made;
  std::vector<int64_t> ids = slot.Card.skillIds;
  // The parsed id list wins; the text form is read only when that list is empty. Unreadable text
  // returns before the call counter moves, so it uses up no id block.
  if (ids.empty() && !slot.Card.skills.empty()) {
    try {
      ids = ParseIdList(slot.Card.skills);
    } catch (const std::exception&) {
      Debugb::Warn("[skill] card with an unreadable skill list: " + std::to_string(slot.Card.num));
      return made;
    }
  }
  int64_t play = slot.InstantId;
  // Bounds the play id so that multiplying by kIdsPerPlay and adding the call and skill offsets
  // stays within int64_t. Larger magnitudes are folded by the remainder.
  constexpr int64_t kMaxPlay = std::numeric_limits<int64_t>::max() / kIdsPerPlay - 1;
  if (play > kMaxPlay || play < -kMaxPlay) play %= kMaxPlay;
  // Example: play 42 making skills for the second time has call 1, so root is 42100 and its first
  // skill is 42101. The eleventh call wraps back to root 42000.
  const int call = callsPerPlay_[play]++;
  if (call >= kIdsPerPlay / kIdsPerCall) Debugb::Warn("[skill] one card play made skills too often; ids repeat");
  const int64_t root = play * kIdsPerPlay + (call % (kIdsPerPlay / kIdsPerCall)) * kIdsPerCall;
  // Numbering follows the position in the id list, so a skipped id leaves a gap instead of
  // shifting later skills. At most 99 skills fit before the next call's block begins.
  for (size_t i = 0; i < ids.size() && static_cast<int64_t>(i) + 1 < kIdsPerCall; ++i) {
    const SkillData* row = m_mainGame->Charts().GetSkillData(ids[i]);
    if (!row) continue;  // an id without a row makes no skill
    auto skill = Create(row->skillType);
    if (!skill) continue;  // a type without a class makes no skill
    skill->IsPause = isPause_;
    skill->Init(m_mainGame, this, side, *row, root, root + static_cast<int64_t>(i) + 1, slot.Card);
    made.push_back(skill.get());
    playingSkills.push_back(std::move(skill));
  }
  return made;
}

std::vector<std::unique_ptr<SkillBaseModel>>::iterator SkillModel::Find(int64_t instantId) {
  return std::find_if(playingSkills.begin(), playingSkills.end(),
                      [&](const auto& s) { return s->InstantId == instantId; });
}

// Moves a skill from the live list to retired_ and drops it from coreBuffSkills, which holds bare
// pointers. Callers must hold a Guard, and the iterator is invalid afterwards.
void SkillModel::Take(std::vector<std::unique_ptr<SkillBaseModel>>::iterator it) {
  SkillBaseModel* s = it->get();
  s->Retire();
  std::erase(coreBuffSkills, s);
  retired_.push_back(std::move(*it));
  playingSkills.erase(it);
}

// Ends one skill through its RemoveStandBy hook, whereas RemoveSkills uses DeActiveSkill. Unknown
// ids are ignored.
void SkillModel::RemoveSkill(int64_t instantId) {
  Guard guard(*this);
  auto it = Find(instantId);
  if (it == playingSkills.end()) return;
  (*it)->RemoveStandBy();
  it = Find(instantId);  // the hook may have changed the list
  if (it != playingSkills.end()) Take(it);
}

void SkillModel::RemoveSkills(const std::vector<int64_t>& instantIds) {
  Guard guard(*this);
  // The copy matters because the ids may be a slot's own SkillIds, which a hook could change
  // during the loop.
  for (int64_t id : std::vector<int64_t>(instantIds)) {
    auto it = Find(id);
    if (it == playingSkills.end()) continue;
    (*it)->DeActiveSkill();
    it = Find(id);
    if (it != playingSkills.end()) Take(it);
  }
}

SkillBaseModel* SkillModel::GetSkillBaseModel(int64_t instantId) {
  auto it = Find(instantId);
  return it == playingSkills.end() ? nullptr : it->get();
}

SkillBaseModel* SkillModel::GetSkillBaseModelByRecord(int64_t skillNum) {
  for (auto& s : playingSkills)
    if (s->data.num == skillNum) return s.get();
  return nullptr;
}

// Searches from the newest skill back, so when several share a type and style the latest one
// answers. The lookup by record number returns the oldest instead.
SkillBaseModel* SkillModel::GetSkillBaseModel(SkillType type, int style) {
  for (auto it = playingSkills.rbegin(); it != playingSkills.rend(); ++it)
    if ((*it)->data.skillType == type && (*it)->data.style == style) return it->get();
  return nullptr;
}

std::vector<SkillBaseModel*> SkillModel::Skills() const {
  std::vector<SkillBaseModel*> out;
  for (auto& s : playingSkills) out.push_back(s.get());
  return out;
}

size_t SkillModel::Count() const { return playingSkills.size(); }

// Tells whether at least one skill reported success. Core cards take their own path and report
// false whatever their skills return.
bool SkillModel::UseSkill(SlotData& slot, RacesType side) {
  Guard guard(*this);
  if (slot.Card.fieldType == FieldType::Core) {
    CoreSkill(slot, side);
    return false;
  }
  bool any = false;
  // The hook call stands left of the ||, so every skill still runs after an earlier one has
  // returned true.
  for (int64_t id : std::vector<int64_t>(slot.SkillIds))
    if (SkillBaseModel* s = GetSkillBaseModel(id)) any = s->UseSkill(&slot, side) || any;
  return any;
}

bool SkillModel::UseSkill(SlotData& slot, int64_t instantId, RacesType side) {
  Guard guard(*this);
  SkillBaseModel* s = GetSkillBaseModel(instantId);
  return s && s->UseSkill(&slot, side);
}

bool SkillModel::UseSkill(SkillType type, int style, SlotData* slot, RacesType side) {
  Guard guard(*this);
  SkillBaseModel* s = GetSkillBaseModel(type, style);
  return s && s->UseSkill(slot, side);
}

void SkillModel::CoreSkill(SlotData& slot, RacesType side) {
  Guard guard(*this);
  // One core's buffs at a time: the previous core's skills end first.
  for (SkillBaseModel* s : std::vector<SkillBaseModel*>(coreBuffSkills)) s->RemoveStandBy();
  coreBuffSkills.clear();
  for (int64_t id : std::vector<int64_t>(slot.SkillIds)) {
    SkillBaseModel* s = GetSkillBaseModel(id);
    if (!s) continue;
    s->UseSkill(&slot, side);
    // A skill that ended itself during UseSkill is not kept, since its pointer would dangle once
    // the outermost guard ends.
    if (!s->IsRetired()) coreBuffSkills.push_back(s);
  }
}

void SkillModel::DoubleSkill(SlotData& slot, RacesType side) {
  Guard guard(*this);
  for (int64_t id : std::vector<int64_t>(slot.SkillIds))
    if (SkillBaseModel* s = GetSkillBaseModel(id)) s->DoubleSkill(&slot, side);
}

void SkillModel::UseFieldObjectActiveSkill(int lineIndex, int slotIndex, CreatureSlotData& object) {
  Guard guard(*this);
  for (int64_t id : std::vector<int64_t>(object.SkillIds))
    if (SkillBaseModel* s = GetSkillBaseModel(id)) s->FieldObjectActiveSkill(lineIndex, slotIndex, &object);
}

void SkillModel::UseRaiseUpSkill(CreatureSlotData& object) {
  Guard guard(*this);
  // Works on a snapshot: skills created by a hook are not visited in this pass, and those retired
  // on the way are skipped.
  for (SkillBaseModel* s : Skills())
    if (!s->IsRetired()) s->RaiseUpSkill(&object);
}

void SkillModel::RunnerDestroySkill(const std::vector<int64_t>& instantIds, SlotData& slot) {
  Guard guard(*this);
  for (int64_t id : std::vector<int64_t>(instantIds))
    if (SkillBaseModel* s = GetSkillBaseModel(id)) s->RunnerDestroySkill(&slot);
}

void SkillModel::UseShowAccessCardPickSkill() {
  Guard guard(*this);
  // Style 4 of ActiveTrap is DismentleResource; only the newest live skill of that kind gets the
  // hook.
  if (SkillBaseModel* s = GetSkillBaseModel(SkillType::ActiveTrap, 4)) s->AccessCardPickSkill();
}

// Fires the first Trap skill among the server's skills, if it is raised far enough. endAction is
// passed on only when the result is true; on false it is dropped without being called.
bool SkillModel::SkillEffect(CreatureSlotData& server, std::function<void()> endAction) {
  Guard guard(*this);
  SkillBaseModel* trap = nullptr;
  for (int64_t id : server.SkillIds) {
    SkillBaseModel* s = GetSkillBaseModel(id);
    if (s && s->data.skillType == SkillType::Trap) {
      trap = s;
      break;
    }
  }
  if (!trap || !m_mainGame) return false;
  auto& msg = m_mainGame->Message();
  const MatchCharts& charts = m_mainGame->Charts();
  // The threshold is inclusive: with token 3, a RaiseAmount of 3 fires the trap and 2 only shows
  // the inactive message.
  if (server.RaiseAmount >= trap->data.token) {
    m_mainGame->ActionCard().AddActionCard(RacesType::Runner, server.Card.num, CardActionType::TrapAction, -1, -1,
                                           trap->data.style, std::move(endAction), nullptr);
    msg.ShowRunMsg(charts.Text("MSG_ACTIVE_TRAP"), charts.Text("MSG_ACTIVE_TRAP"), RacesType::Demon);
    return true;
  }
  msg.ShowRunMsg(charts.Text("MSG_DEACTIVE_TRAP"), charts.Text("MSG_DEACTIVE_TRAP"), RacesType::Demon);
  return false;
}

void SkillModel::ActiveEndRun() {
  Guard guard(*this);
  for (SkillBaseModel* s : Skills())
    if (!s->IsRetired()) s->RunEnd();
  // Only the side that owns the Demon's packets announces the end of the run. Removing marked
  // units and skills is left to NetEndSkill.
  if (m_mainGame && m_mainGame->IsMyPacket(RacesType::Demon)) {
    EndSkillPacket p;
    p.racesType = m_mainGame->Session().LocalRaces();
    m_mainGame->Relay().EndSkill(p);
  }
}

void SkillModel::NetUseSkill(int64_t instantId, int targetStage, int lineIndex, bool result, int other) {
  Guard guard(*this);
  // The hook takes the line before the stage, the reverse of this method's parameter order.
  if (SkillBaseModel* s = GetSkillBaseModel(instantId))
    s->NetUseSkill(lineIndex, targetStage, result, other);
  else
    Debugb::Warn("[skill] skill packet for a skill that is gone dropped: " + std::to_string(instantId));
}

void SkillModel::NetEndSkill() {
  Guard guard(*this);
  if (!m_mainGame) return;
  const int lane = m_mainGame->BattleField().GetRunLineIndex();
  // Order matters: units are taken off the line first, so the positions read while deactivating
  // the rest are final. Skills marked to end follow, and the creatures are reset last.
  ReverseSpawnCreatureBySkill(lane);
  DeactiveCreatureBySkill(lane);
  EndRunRemoveSkills(lane);
  m_mainGame->BattleField().ResetCreatures();
}

void SkillModel::ReverseSpawnCreatureBySkill(int lineIndex) {
  FieldLineData* line = m_mainGame->BattleField().GetLine(lineIndex);
  if (!line) return;
  // Walks a copy from the back, so taking units off the line cannot disturb the loop. Each unit's
  // skills are deactivated while it is still on the line.
  auto creatures = line->Creatures;
  for (auto it = creatures.rbegin(); it != creatures.rend(); ++it) {
    if (!(*it)->reverseSpawnTarget) continue;
    RemoveSkills((*it)->SkillIds);
    line->RemoveCreature(*it);
  }
}

void SkillModel::DeactiveCreatureBySkill(int lineIndex) {
  FieldLineData* line = m_mainGame->BattleField().GetLine(lineIndex);
  if (!line) return;
  for (size_t i = 0; i < line->Creatures.size(); ++i) {
    auto& c = line->Creatures[i];
    if (!c->deActiveTarget) continue;
    // Both cards are copied first, because Set receives them while working on the unit that holds
    // the originals.
    const CardData card = c->Card;
    const CardData def = c->DefaultCard;
    c->Set(card, &def);
    // Written after Set so that the index matches the unit's present place in the line.
    c->StageIndex = static_cast<int>(i);
  }
}

void SkillModel::EndRunRemoveSkills(int lineIndex) {
  auto creatures = m_mainGame->BattleField().GetLineCreatures(lineIndex);
  // Marked skills leave without another hook call, so their buffs, keyed by InstantId, are
  // stripped here from the creatures of this line.
  for (SkillBaseModel* s : Skills()) {
    if (!s->removeStandBy || s->IsRetired()) continue;
    for (auto& c : creatures) c->Buff->RemoveBuff(s->InstantId);
    auto it = Find(s->InstantId);
    if (it != playingSkills.end()) Take(it);
  }
}

const SkillData* SkillModel::GetSkillData(int64_t instantId) const {
  for (auto& s : playingSkills)
    if (s->InstantId == instantId) return &s->data;
  return nullptr;
}

std::string SkillModel::GetPassiveSkillDataFromSkills(const std::vector<int64_t>& ids, int style) {
  std::string text;
  for (int64_t id : ids) {
    SkillBaseModel* s = GetSkillBaseModel(id);
    // With several matches the last id's text wins; with none the result is empty.
    if (s && s->data.style == style) text = s->GetPassiveSkillData();
  }
  return text;
}

void SkillModel::PauseSkill(bool pause) {
  // Remembered as well as applied, so skills added during a pause start paused.
  isPause_ = pause;
  for (auto& s : playingSkills) s->IsPause = pause;
}

// Deactivates the skills while they are all still listed, then retires the whole list. They are
// freed when the outermost guard ends.
void SkillModel::StopAll() {
  Guard guard(*this);
  for (SkillBaseModel* s : Skills()) s->DeActiveSkill();
  // Cancelled after the hooks, so waits that those hooks started in the registry are dropped too.
  timers_.CancelAll();
  coreBuffSkills.clear();
  for (auto& s : playingSkills) {
    s->Retire();
    retired_.push_back(std::move(s));
  }
  playingSkills.clear();
}

void SkillModel::SetExtraPickChance(int percent) { extraAccessHandChance = std::clamp(percent, 0, 100); }

// Takes a change, unlike SetExtraPickChance, which replaces the value. The sum stops at zero: 2
// with a change of -3 gives 0.
void SkillModel::SetBadPickChance(int change) { badPickChance = std::max(0, badPickChance + change); }

SkillBaseModel* SkillModel::GetBadCardChanceSkill() { return GetSkillBaseModel(SkillType::ActiveTrap, 1); }

SlotRef SkillModel::MakeRef(SlotData* slot) const {
  if (!slot || !m_mainGame) return SlotRef(slot, {}, false);
  // The pointer is compared as well as the id, so a different unit with the same InstantId is not
  // tied to this slot.
  if (auto unit = m_mainGame->BattleField().GetFieldObjectData(slot->InstantId); unit && unit.get() == slot)
    return SlotRef(slot, std::static_pointer_cast<SlotData>(unit), true);
  auto& slots = m_mainGame->RunnerSlot();
  for (auto& d : slots.SlotDatas)
    if (d.get() == slot) return SlotRef(slot, std::static_pointer_cast<SlotData>(d), true);
  for (auto& e : slots.ElementSlotDatas)
    if (e.get() == slot) return SlotRef(slot, std::static_pointer_cast<SlotData>(e), true);
  // No shared owner was found, so the reference keeps the raw pointer and cannot notice when the
  // slot goes away.
  return SlotRef(slot, {}, false);
}

void SkillModel::After(double seconds, std::function<void()> fn) {
  timers_.After(seconds, [this, fn = std::move(fn)] {
    // Skills that the callback removes stay valid until it has returned.
    Guard guard(*this);
    fn();
  });
}
