/*
 * Gives skills their shared base: access to the match, buffs, guarded timers, cooldown clocks and
 * the sending of use packets. Init has to come first, because nearly everything else goes through
 * the match and registry pointers it stores. A skill's watches and delays live in timers_ and end
 * together in DeActiveSkill, which RemoveStandBy also calls. A skill that calls
 * AvatarStateSubscribe has the avatar's states turned into calls to its virtual run handlers.
 */
#include "client/rules/skills/skill_base_model.h"

#include <cmath>

#include "client/rules/board/battle_field_model.h"
#include "client/rules/const_match.h"
#include "client/rules/skills/skill_model.h"
#include "client/rules/skylatch_main.h"

// A half goes to the even neighbour: 50 percent of 5 is 2.5 and gives 2, while 50 percent of 7 is
// 3.5 and gives 4.
int PercentRound(int x, int percent) {
  const float v = static_cast<float>(x) * static_cast<float>(percent) / 100.0f;
  return static_cast<int>(std::nearbyint(v));  // the default rounding mode: half to even
}

// Rounds toward minus infinity, so 50 percent of 7 gives 3 and 50 percent of -3 gives -2.
int PercentFloor(int x, int percent) {
  const float v = static_cast<float>(x) * static_cast<float>(percent) / 100.0f;
  return static_cast<int>(std::floor(v));
}

void SkillBaseModel::Init(SkylatchMain* mainGame, SkillModel* registry, RacesType side, const SkillData& skillData,
                          int64_t rootID, int64_t instantId, const CardData& usedCard) {
  m_MainGame = mainGame;
  registry_ = registry;
  owner = side;
  data = skillData;
  RootId = rootID;
  InstantId = instantId;
  usedCardID = usedCard.num;
  usedCardCategory = usedCard.cardCategory;
  usedCardName = usedCard.name;
  removeStandBy = false;
}

PlayerData& SkillBaseModel::Owner() const { return m_MainGame->GetPlayerData(owner); }
PlayerModel& SkillBaseModel::OwnerModel() const {
  return owner == RacesType::Demon ? static_cast<PlayerModel&>(m_MainGame->Demon())
                                   : static_cast<PlayerModel&>(m_MainGame->Runner());
}
PlayerData& SkillBaseModel::RunnerData() const { return m_MainGame->Runner().Data(); }
PlayerData& SkillBaseModel::DemonData() const { return m_MainGame->Demon().Data(); }
bool SkillBaseModel::IsMyPacket(RacesType side) const { return m_MainGame->IsMyPacket(side); }
std::string SkillBaseModel::Text(const char* id) const { return m_MainGame->Charts().Text(id); }
void SkillBaseModel::SystemMsg(const char* id) const { m_MainGame->Message().AddSystemMsg(Text(id)); }
void SkillBaseModel::RunMsg(const char* id, RacesType sender) const {
  m_MainGame->Message().ShowRunMsg(Text(id), Text(id), sender);
}
SlotRef SkillBaseModel::Ref(SlotData* slot) const { return registry_->MakeRef(slot); }

std::optional<std::vector<BuffData>> SkillBaseModel::AddBuff(SlotData& slot, int amount, BuffType type,
                                                             bool isSubBuff) {
  return slot.Buff->AddBuff(*this, amount, type, isSubBuff);
}

void SkillBaseModel::RemoveOwnBuff(SlotData& slot) const { slot.Buff->RemoveBuff(InstantId); }

// onChange runs inside a registry Guard, as do the callbacks of After and the cooldown interval;
// the getter runs outside it and should do no more than read. The registry pointer is copied into
// the callback, so the Guard does not depend on reading it through the skill.
ModelTimers::Id SkillBaseModel::Watch(std::function<int64_t()> getter, std::function<void(int64_t)> onChange,
                                      bool deliverFirst) {
  SkillModel* reg = registry_;
  return timers_.Watch<int64_t>(
      std::move(getter),
      [reg, onChange = std::move(onChange)](const int64_t& v) {
        SkillModel::Guard guard(*reg);
        onChange(v);
      },
      deliverFirst);
}

ModelTimers::Id SkillBaseModel::After(double seconds, std::function<void()> fn) {
  SkillModel* reg = registry_;
  return timers_.After(seconds, [reg, fn = std::move(fn)] {
    SkillModel::Guard guard(*reg);
    fn();
  });
}

// This timer belongs to the registry, not to timers_, so deactivating the skill does not cancel
// it, and fn is passed on without a Guard.
void SkillBaseModel::MatchAfter(double seconds, std::function<void()> fn) const { registry_->After(seconds, std::move(fn)); }

void SkillBaseModel::ActiveSkill(int /*selectLine*/, int /*selectSlot*/, SlotData* /*slot*/) {
  // Without a positive cooldown no interval starts here, so none of the three clocks in
  // UpdateTimer advance from this call.
  if (data.coolTime <= 0) return;
  // Set before the interval starts, so the first update counts from activation and not from an old
  // tick.
  prevTick = m_MainGame->GetTick();
  SkillModel* reg = registry_;
  timers_.Interval(0.02, [this, reg] {
    SkillModel::Guard guard(*reg);
    UpdateTimer();
  });
}

void SkillBaseModel::UpdateTimer() {
  if (IsPause) return;  // the first update after a pause adds the whole time since the last one
  const int64_t now = m_MainGame->GetTick();
  // Time comes from the match tick, not from the 0.02 second interval, so late or skipped updates
  // lose nothing.
  const int64_t elapsed = now - prevTick;
  RemainTimer = std::min(RemainTimer + elapsed, Const::GetUnityTick(data.remain));
  CoolTimer = std::min(CoolTimer + elapsed, Const::GetUnityTick(static_cast<int64_t>(data.coolTime) + bufferNumber));
  // The other two clocks stop at their limits, but this one has no cap; a treasure subtracts each
  // cycle it pays.
  produceTimer += elapsed;
  prevTick = now;
}

bool SkillBaseModel::ReadyCheckSkill() {
  // The threshold equals the cap in UpdateTimer, for example GetUnityTick(7) for a coolTime of 5
  // and a bufferNumber of 2. If the two formulas differed, the clock could stop short and the
  // skill would not become ready.
  ReadyToUse = CoolTimer >= Const::GetUnityTick(static_cast<int64_t>(data.coolTime) + bufferNumber);
  return ReadyToUse;
}

void SkillBaseModel::DeActiveSkill() { timers_.CancelAll(); }

void SkillBaseModel::RemoveStandBy() {
  // The flag is set before the virtual call, so an overriding DeActiveSkill already sees the skill
  // as removed.
  removeStandBy = true;
  DeActiveSkill();
}

// Changes nothing in the skill itself: the effect waits for NetUseSkill, where stageIndex and
// other come back after travelling as slotIndex and amount.
void SkillBaseModel::useSkill_syn(int lineIndex, int stageIndex, int result, int other) {
  UseSkillPacket p;
  p.racesType = m_MainGame->Session().LocalRaces();
  p.skillInstanceID = InstantId;
  p.lineIndex = lineIndex;
  p.slotIndex = stageIndex;
  p.result = result;
  p.amount = other;
  m_MainGame->Relay().UseSkill(p, nullptr);
}

void SkillBaseModel::AvatarStateSubscribe() {
  auto* field = &m_MainGame->BattleField();
  // The current state is delivered at once as the first value, so a skill laid during a run also
  // reacts to the step already reached.
  Watch([field] { return static_cast<int64_t>(field->avatar.state()); },
        [this](int64_t s) { SkillActiveTiming(static_cast<StateAvatar>(s)); }, true);
}

void SkillBaseModel::SkillActiveTiming(StateAvatar state) {
  // The lane is read when the state is delivered, so handlers get the lane of the run in progress
  // and must compare it with their own.
  const int lane = m_MainGame->BattleField().GetRunLineIndex();
  switch (state) {
    case StateAvatar::Set: RunStart(lane); break;
    case StateAvatar::AccessFirewall: EncounterCreature(); break;
    case StateAvatar::SuccessFirewall: ThroughCreature(); break;
    case StateAvatar::FailFirewall: RunFail(); break;
    case StateAvatar::AccessHand: AccessHand(); break;
    case StateAvatar::Treasure:
    case StateAvatar::Trap: OpenTreasure(lane); break;
    case StateAvatar::EndAccess: EndAccess(lane); break;
    default: break;
  }
}
