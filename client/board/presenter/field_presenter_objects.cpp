// The board presenter keeps the drawn board in step with the model's servers, creatures and
// Runner slots, and carries the Demon's object commands.
#include <algorithm>

#include "client/board/lane/field_line_object_view.h"
#include "client/board/lane/field_object_view.h"
#include "client/board/presenter/field_presenter.h"
#include "client/board/presenter/field_view.h"
#include "client/rules/board/battle_field_model.h"
#include "client/rules/board/runner_slot_model.h"
#include "client/rules/const_match.h"
#include "client/rules/match_charts.h"
#include "client/rules/skills/skill_base_model.h"
#include "client/rules/skylatch_main.h"
#include "platform/rx/watch.h"

namespace {
using Creatures = std::vector<std::shared_ptr<CreatureSlotData>>;
using Slots = std::vector<std::shared_ptr<DeviceSlotData>>;

// A linear search with ==. For the shared pointers used here that compares identity, so a record
// replaced by an equal copy counts as one remove and one add.
template <class T>
bool Contains(const std::vector<T>& list, const T& v) {
  return std::find(list.begin(), list.end(), v) != list.end();
}
}  // namespace

// Wires the model to the board: the lanes, the Runner's slot list, the element slots, the slot
// lock and the selected slot. Without a match nothing is subscribed, so the match must be set
// before this is called.
void FieldPresenter::ObservableAddFieldObject() {
  if (!m_MainGame) return;
  SkylatchMain* main = m_MainGame;
  for (int i = 0; i < Const::MAX_BATTLEFIELD_LINE; ++i) FollowLane(i);
  // The model's collections are plain lists: each frame's difference gives the adds and removes
  // (compared in place, copied only when they changed).
  auto lastSlots = std::make_shared<Slots>();
  // lastSlots is shared with the handler and carries the previous list from one call to the next.
  // If it holds A and B and the new list holds B and C, A is removed, C is added and B keeps its
  // view and skills.
  Keep(rx::Watch(this, [main]() -> const Slots& { return main->RunnerSlot().SlotDatas; }).Subscribe([this, lastSlots](const Slots& now) {
    // Removals go before additions, so a leaving slot's skills and view are gone before a new slot
    // brings its own.
    for (const auto& s : *lastSlots)
      if (!Contains(now, s)) RemoveSlot(s);
    for (const auto& s : now)
      if (!Contains(*lastSlots, s)) AddSlot(s);
    *lastSlots = now;
  }));
  // Element slots do not enter or leave a list: each record stays and its IsSet flag turns it on
  // or off, so each one gets a watch of its own. The captured shared pointer keeps the record
  // alive for its handler.
  for (const auto& slot : main->RunnerSlot().ElementSlotDatas) {
    if (!slot) continue;
    std::shared_ptr<DeviceSlotData> s = slot;
    Keep(rx::WatchChanges(this, s->SetChanges(), [s] { return s->IsSet; }).Subscribe([this, s](const bool& v) {
      ElementSlotDataUpdate(s, v);
    }));
  }
  Keep(rx::Watch(this, [main] { return main->RunnerSlot().IsSlotLock(); }).Subscribe([this](const bool& v) {
    RunnerSlotLockCover(v);
  }));
  Keep(rx::Watch(this, [main] { return main->RunnerSlot().SelectSlotId; }).Subscribe([this](const int64_t& v) {
    SelectDeviceInstantId.SetValue(v);
  }));
}

// A lane's server and firewalls change only through the lane's own methods, which tell the
// board: the lane is looked at again only then.
void FieldPresenter::FollowLane(int lineIndex) {
  SkylatchMain* main = m_MainGame;
  const auto changes = main->BattleField().LaneChanges(lineIndex);
  // The getter returns a reference, so the static empty pointer gives it something lasting to
  // refer to when the lane does not exist. An absent lane then reads the same as a lane without a
  // server.
  Keep(rx::WatchChanges(this, changes, [main, lineIndex]() -> const std::shared_ptr<CreatureSlotData>& {
         static const std::shared_ptr<CreatureSlotData> none;
         const FieldLineData* line = main->BattleField().GetLine(lineIndex);
         return line ? line->Treasure : none;
       }).Subscribe([this, lineIndex](const std::shared_ptr<CreatureSlotData>& s) { UpdateServer(s, lineIndex); }));
  auto last = std::make_shared<Creatures>();
  // Creatures are compared with the last list as the slots are above, but the list is kept per
  // lane. A creature that moves from lane 0 to lane 1 is a remove in one handler and an add in the
  // other.
  Keep(rx::WatchChanges(this, changes, [main, lineIndex]() -> const Creatures& {
         static const Creatures none;
         const FieldLineData* line = main->BattleField().GetLine(lineIndex);
         return line ? line->Creatures : none;
       }).Subscribe([this, lineIndex, last](const Creatures& now) {
    for (const auto& c : *last)
      if (!Contains(now, c)) RemoveFirewall(c, lineIndex);
    for (const auto& c : now)
      if (!Contains(*last, c)) AddFirewall(c, lineIndex);
    *last = now;
  }));
}

// The old server's view is taken down before the null check, so a lane whose server became null
// ends up with no server drawn. The model side follows only for a real server within a match.
void FieldPresenter::UpdateServer(const std::shared_ptr<CreatureSlotData>& server, int lineIndex) {
  FieldLineObjectView* line = fieldView_ ? fieldView_->Line(lineIndex) : nullptr;
  if (line) line->RemoveServer();
  if (!server || !m_MainGame) return;
  if (line) line->AddServer(HomeRace(), server);
  const FieldType f = server->Card.fieldType;
  // Only the two trap types pass true here; a server of another type passes false, as firewalls
  // do, while slots pass true.
  const bool execute = f == FieldType::Trap || f == FieldType::ActiveTrap;
  auto& skills = m_MainGame->Skill();
  for (SkillBaseModel* skill : skills.AddSkill(RacesType::Demon, *server))
    server->AddActiveSkill(*skill, lineIndex, -1, server.get(), execute, &skills);
}

// The skills are registered even when there is no view or no such lane view: drawing is optional,
// but the creature's skills must exist for the rules.
void FieldPresenter::AddFirewall(const std::shared_ptr<CreatureSlotData>& creature, int lineIndex) {
  if (!creature || !m_MainGame) return;
  if (FieldLineObjectView* line = fieldView_ ? fieldView_->Line(lineIndex) : nullptr) line->AddFirewall(HomeRace(), creature);
  auto& skills = m_MainGame->Skill();
  for (SkillBaseModel* skill : skills.AddSkill(RacesType::Demon, *creature))
    creature->AddActiveSkill(*skill, lineIndex, -1, creature.get(), false, &skills);
}

// Works on the drawn lane alone, so unlike AddFirewall it does not need a match.
void FieldPresenter::RemoveFirewall(const std::shared_ptr<CreatureSlotData>& creature, int lineIndex) {
  if (!creature) return;
  if (FieldLineObjectView* line = fieldView_ ? fieldView_->Line(lineIndex) : nullptr) line->RemoveFirewall(*creature);
}

void FieldPresenter::AddSlot(const std::shared_ptr<DeviceSlotData>& slot) {
  if (!slot || !m_MainGame) return;
  if (fieldView_) fieldView_->AddSlotView(HomeRace(), slot);
  auto& skills = m_MainGame->Skill();
  for (SkillBaseModel* skill : skills.AddSkill(RacesType::Runner, *slot))
    slot->AddActiveSkill(*skill, 0, -1, slot.get(), true, &skills);
}

void FieldPresenter::RemoveSlot(const std::shared_ptr<DeviceSlotData>& slot) {
  if (!slot || !m_MainGame) return;
  // The skills are found through the slot's own SkillIds, so that list must still be filled when
  // the slot is removed.
  m_MainGame->Skill().RemoveSkills(slot->SkillIds);
  if (fieldView_) fieldView_->RemoveSlotView(HomeRace(), slot);
}

void FieldPresenter::ElementSlotDataUpdate(const std::shared_ptr<DeviceSlotData>& slot, bool isSet) {
  // The check covers both directions: the card number must still be in place when IsSet turns
  // false, or RemoveSlot is not reached.
  if (!slot || slot->Card.num == 0) return;  // a slot that holds no card draws nothing
  if (isSet)
    AddSlot(slot);
  else
    RemoveSlot(slot);
}

void FieldPresenter::RunnerSlotLockCover(bool isShow) {
  if (fieldView_ && fieldView_->SlotView) fieldView_->SlotView->SetLockCover(isShow);
}

// While a lane is locked, only creatures in it can be activated. With lane 2 locked, a server in
// lane 2 is refused here, while a creature in lane 2 or a server in lane 1 goes on to the model.
bool FieldPresenter::ActionActiveObject(CreatureSlotData& object) {
  if (!m_MainGame) return false;
  if (m_MainGame->BattleField().LockLineIndex() == object.LineIndex && object.Card.cardCategory != CardCategory::Creature)
    return false;
  // The guide is told before the model decides, so it also hears of commands that the model then
  // refuses.
  if (GuideLink* guide = m_Manager ? m_Manager->Guide() : nullptr) guide->ActionActiveObject(object.DefaultCard);
  return m_MainGame->Demon().ActiveObject(&object);
}

// The returned value is the model's answer alone; a missing guide, lane view or avatar link only
// skips its own effect.
bool FieldPresenter::RaiseUpFieldObject(CreatureSlotData& object) {
  if (!m_MainGame) return false;
  if (GuideLink* guide = m_Manager ? m_Manager->Guide() : nullptr) guide->ActionRaiseUp();
  // The lane's server grows whatever the model answers.
  if (FieldLineObjectView* line = fieldView_ ? fieldView_->Line(object.LineIndex) : nullptr)
    if (FieldObjectView* server = line->GetTargetView(1))
      if (AvatarLink* avatar = m_Manager ? m_Manager->Avatar() : nullptr)
        avatar->ForcePlayAnimation(server->CreatureView(), StateCreature::Grow);
  return m_MainGame->Demon().RaiseUpObject(&object);
}

bool FieldPresenter::CompleteFieldObject(CreatureSlotData& object) {
  if (!m_MainGame) return false;
  if (GuideLink* guide = m_Manager ? m_Manager->Guide() : nullptr) guide->ActionCompletion();
  return m_MainGame->Demon().CompleteObject(&object);
}

bool FieldPresenter::DestroyFieldObject(CreatureSlotData& object) {
  return m_MainGame && m_MainGame->Demon().DestroyObject(&object);
}

bool FieldPresenter::UseFieldObject(CreatureSlotData& object) { return m_MainGame && m_MainGame->Demon().UseObject(&object); }

// True for a Tool skill of style 1 and for a Treasure skill with a cool time above zero. A
// Treasure skill with cool time 0, or a number the charts do not know, gives false.
bool FieldPresenter::IsProductBar(int64_t skillId) const {
  if (!m_MainGame) return false;
  const SkillData* s = m_MainGame->Charts().GetSkillData(skillId);
  if (!s) return false;
  return (s->skillType == SkillType::Tool && s->style == 1) || (s->skillType == SkillType::Treasure && s->coolTime > 0);
}
