/*
 * Plays the Runner's cards and keeps the equipment they leave behind. UseCard routes a card by
 * field type: event cards get a temporary holder and their skills run at once, while element and
 * device cards fill a slot or double the skills of a slot that already has the same card. Random
 * outcomes are decided on the client that owns the Runner's packets and sent through the relay:
 * DestroySlot by type picks the ids, and NetDestroySlot removes the slots for them. Init has to
 * run first, because the element slots are null and there is no main game until then.
 */
#include "client/rules/board/runner_slot_model.h"

#include <algorithm>

#include "client/data/const.h"
#include "client/data/debugb.h"
#include "client/rules/board/battle_field_model.h"
#include "client/rules/const_match.h"
#include "client/rules/skylatch_main.h"

namespace {

// The numeric test covers five consecutive FieldType values, 9 to 13 inclusive, so it depends on
// the enum's numbering: reordering FieldType would reroute cards in UseCard without a compile
// error.
bool IsEventSeries(FieldType f) {
  const int v = static_cast<int>(f);
  return f == FieldType::PotionElement || (v >= 9 && v <= 13) || f == FieldType::KeepBuff;
}

}  // namespace

RunnerSlotModel::RunnerSlotModel() = default;

void RunnerSlotModel::Init(SkylatchMain* mainGame) {
  m_MainGame = mainGame;
  // Gives each element a cardless slot object up front, so the loops over ElementSlotDatas test
  // IsSet and never need a null check.
  for (auto& slot : ElementSlotDatas) slot = std::make_shared<DeviceSlotData>(-1, nullptr, -1, -1);
}

const CardData* RunnerSlotModel::DefaultCard(int64_t id) const { return m_MainGame->Charts().GetDefaultCard(id); }

bool RunnerSlotModel::UseCard(int64_t instantId, const CardData& card, int lineIndex, int lineSlotIndex) {
  if (IsEventSeries(card.fieldType)) return AddEventSlot(instantId, card, lineIndex, lineSlotIndex);
  if (card.fieldType == FieldType::Element) return AddRunnerElementSlot(instantId, card);
  return AddRunnerSlot(instantId, card);
}

bool RunnerSlotModel::UseDeviceCard(int64_t instantId, const CardData& card, int64_t deviceId) {
  auto target = GetDeviceSlotDataById(deviceId);
  // An unknown device id fails here, before a holder or a skill has been created.
  if (!target) return false;
  return AddEventSlot(instantId, card, *target);
}

bool RunnerSlotModel::AddEventSlot(int64_t instantId, const CardData& card, int lineIndex, int lineSlotIndex) {
  // An event card occupies no equipment slot; this SlotData exists to carry its skills and is also
  // passed to them as their target.
  auto slot = std::make_unique<SlotData>();
  slot->InstantId = instantId;
  slot->Set(card, DefaultCard(card.num));
  if (card.cardCategory == CardCategory::Run && m_MainGame->IsMyPacket(RacesType::Runner)) {
    // The Runner's client starts the run for both, with the lane as it sees it (as a run of
    // its own start does); had each client started it, each would run its own view of a lane
    // the Demon was placing on at that moment.
    PlayRunPacket p;
    p.racesType = RacesType::Runner;
    p.stateRun = StateRun::EventSelectLine;
    p.lineIndex = lineIndex;
    p.creatureId = m_MainGame->BattleField().FirstUnitOfRun(lineIndex);
    m_MainGame->Relay().PlayRun(p, nullptr);
  }
  auto& skills = m_MainGame->Skill();
  // AddSkill's result can hold null entries, hence the check before each one is activated.
  for (SkillBaseModel* skill : skills.AddSkill(RacesType::Runner, *slot))
    if (skill) slot->AddActiveSkill(*skill, lineIndex, lineSlotIndex, slot.get(), true, &skills);
  // Moving the unique_ptr leaves the SlotData at the same address, so the pointer given to the
  // skills above stays valid while eventSlots_ owns it.
  eventSlots_.push_back(std::move(slot));
  return true;
}

bool RunnerSlotModel::AddEventSlot(int64_t instantId, const CardData& card, DeviceSlotData& target) {
  auto slot = std::make_unique<SlotData>();
  slot->InstantId = instantId;
  slot->Set(card, DefaultCard(card.num));
  auto& skills = m_MainGame->Skill();
  for (SkillBaseModel* skill : skills.AddSkill(RacesType::Runner, *slot))
    if (skill) slot->AddActiveSkill(*skill, 0, -1, &target, true, &skills);
  eventSlots_.push_back(std::move(slot));
  return true;
}

bool RunnerSlotModel::AddRunnerElementSlot(int64_t instantId, const CardData& card) {
  // The element's enum value is the array index, so there is one slot per element and a second
  // card of that element either doubles or replaces the first.
  const int position = static_cast<int>(card.firewallType);
  if (position < 0 || position >= Const::MAX_ELEMENT_SLOT) {
    // Dark or no element: there is no slot for it.
    Debugb::Warn("[rules] element card without an element slot ignored: " + std::to_string(card.num));
    return false;
  }
  m_MainGame->Audio().PlaySfx("ingame_element_equip");
  auto& slot = ElementSlotDatas[position];
  if (!slot->IsSet) {
    slot->ActiveElement(instantId, card, position, DefaultCard(card.num));
  } else if (slot->Card.num == card.num) {
    // The slot keeps the instance id of the card that first filled it; the id of the doubling card
    // is not stored.
    m_MainGame->Skill().DoubleSkill(*slot, RacesType::Runner);
    m_MainGame->Audio().PlaySfx("ingame_play_double");
  } else {
    if (m_MainGame->Session().LocalRaces() == RacesType::Runner)
      m_MainGame->Message().ShowFloatingText(m_MainGame->Charts().Text("MSG_ACTION_CHANGE_ELEMENT"));
    // Replacement happens in two steps: the old element is removed now and the new one set after
    // the delay. In between IsSet is false, so lookups by element or id pass over this slot.
    DestroySlot(*slot);
    // The timer fires after this call has returned, when the `card` reference may no longer be
    // valid, so the callback owns a copy. The weak pointer keeps a pending timer from holding the
    // slot alive.
    CardData copy = card;
    std::weak_ptr<DeviceSlotData> weak = slot;
    timers_.After(0.1, [this, weak, instantId, copy, position] {
      if (auto s = weak.lock()) s->ActiveElement(instantId, copy, position, DefaultCard(copy.num));
    });
  }
  return true;
}

bool RunnerSlotModel::AddRunnerSlot(int64_t instantId, const CardData& card) {
  m_MainGame->Audio().PlaySfx("ingame_tool_equip");
  // The search for the same card comes before the limit check, so a card already equipped can be
  // doubled even when all slots are taken.
  for (auto& slot : SlotDatas) {
    if (slot->Card.num == card.num) {
      m_MainGame->Skill().DoubleSkill(*slot, RacesType::Runner);
      return true;
    }
  }
  if (static_cast<int>(SlotDatas.size()) >= Const::MAX_RUNNER_SLOT) return false;
  auto slot = std::make_shared<DeviceSlotData>(instantId, &card, static_cast<int>(SlotDatas.size()), card.slotSize,
                                               DefaultCard(card.num));
  slot->AddPowerPlus(slotPower);
  SlotDatas.push_back(slot);
  return true;
}

std::shared_ptr<DeviceSlotData> RunnerSlotModel::GetDeviceSlotData(ElementType element) const {
  for (const auto& slot : ElementSlotDatas) {
    if (!slot->IsSet) continue;
    // A Light element answers a request for any element. The first match in array order wins, even
    // if an exact match sits further on.
    if (slot->Card.firewallType == element || slot->Card.firewallType == ElementType::Light) return slot;
  }
  return nullptr;
}

int64_t RunnerSlotModel::CheckElement(ElementType element) const {
  auto slot = GetDeviceSlotData(element);
  return slot ? slot->InstantId : -1;
}

std::shared_ptr<DeviceSlotData> RunnerSlotModel::GetDeviceSlotDataById(int64_t selectSlotId) const {
  for (const auto& slot : SlotDatas)
    if (slot->InstantId == selectSlotId) return slot;
  // IsSet has to be tested as well as the id, because RemoveElement leaves the old InstantId in
  // the slot and a removed element would otherwise still be found.
  for (const auto& slot : ElementSlotDatas)
    if (slot->IsSet && slot->InstantId == selectSlotId) return slot;
  return nullptr;
}

void RunnerSlotModel::CrashFirewall(int64_t selectSlotId) {
  SelectSlotId = -1;
  if (auto slot = GetDeviceSlotDataById(selectSlotId)) slot->ReCalculatePower();
}

SkillBaseModel* RunnerSlotModel::GetByPass(SkillEventStyle style) const {
  return m_MainGame->Skill().GetMatchSkillStyle(SkillType::Event, static_cast<int>(style));
}

// The roll and the relay message belong to the Runner's client, but the skill is removed on every
// client that gets here, which keeps their registries in step.
void RunnerSlotModel::UseByPass(SkillEventStyle style) {
  SkillBaseModel* bypass = GetByPass(style);
  if (m_MainGame->IsMyPacket(RacesType::Runner)) {
    const auto& runner = m_MainGame->Runner().Data();
    const int isCreature = style == SkillEventStyle::BypassFirst ? 1 : 0;
    int passResult = 0;
    // Without a bypass skill the result stays 0 and is still sent. In the tutorial the bypass
    // succeeds without a roll, since the || stops before GambleResult.
    if (bypass) passResult = (m_MainGame->IsTutorial() || Const::GambleResult(bypass->data.defaultDice)) ? 1 : 0;
    m_MainGame->Relay().BattlePass(passResult, isCreature, 1, runner.credit, runner.actionPoint);
  }
  if (bypass) m_MainGame->Skill().RemoveSkill(bypass->InstantId);
}

// None means every device slot, Element the set element slots, and Resource both food and tools;
// another type must match the card's field type exactly.
std::vector<std::shared_ptr<DeviceSlotData>> RunnerSlotModel::GetDeviceSlot(FieldType type) const {
  std::vector<std::shared_ptr<DeviceSlotData>> out;
  if (type == FieldType::None) return SlotDatas;
  if (type == FieldType::Element) return GetAllElementSlot();
  for (const auto& slot : SlotDatas) {
    const FieldType f = slot->Card.fieldType;
    if (type == FieldType::Resource ? (f == FieldType::Food || f == FieldType::Tool) : f == type) out.push_back(slot);
  }
  return out;
}

bool RunnerSlotModel::CanItemDefence(SkillToolStyle style) {
  return m_MainGame->Skill().UseSkill(SkillType::Tool, static_cast<int>(style), nullptr, RacesType::Runner);
}

void RunnerSlotModel::DestroySlot(FieldType type, int count) {
  // Decided on the client that plays the Runner, or the only client of a solo, training or
  // AI match, and sent to both.
  if (!m_MainGame->IsMyPacket(RacesType::Runner)) return;
  auto candidates = GetDeviceSlot(type);
  std::vector<int64_t> doomed;
  // When this defence triggers, the first slot holding DEFENCE_ITEM_ID is given up in place of the
  // requested ones, and the function ends there.
  if (CanItemDefence(SkillToolStyle::ExtraDefenceItem)) {
    m_MainGame->Message().AddSystemMsg(m_MainGame->Charts().Text("MSG_SKILL_DEFENCE_SUCCESS"));
    for (const auto& slot : SlotDatas) {
      if (slot->Card.num == DEFENCE_ITEM_ID) {
        m_MainGame->Relay().RemoveRunnerSlot({slot->InstantId});
        return;
      }
    }
  }
  for (int i = 0; i < count && !candidates.empty(); ++i) {
    // A successful defence uses up one of the `count` attempts without removing a candidate: with
    // a count of 2 and one defended, at most one slot is lost.
    if (CanItemDefence(SkillToolStyle::DefenceItemSlot)) continue;
    const int pick = Const::RandomPick(0, static_cast<int>(candidates.size()));
    doomed.push_back(candidates[pick]->InstantId);
    // Taking the pick out of the candidates keeps the same slot from being chosen twice; the loop
    // ends early once none are left.
    candidates.erase(candidates.begin() + pick);
  }
  if (!doomed.empty()) m_MainGame->Relay().RemoveRunnerSlot(doomed);
}

void RunnerSlotModel::NetDestroySlot(const std::vector<int64_t>& ids) {
  for (int64_t id : ids) {
    auto slot = GetDeviceSlotDataById(id);
    // The ids come from a message, so a slot may already be gone here; skipping it lets the
    // remaining ids still be handled.
    if (!slot) {
      Debugb::Warn("[rules] destroy of a Runner slot that is gone skipped: " + std::to_string(id));
      continue;
    }
    DestroySlot(*slot);
  }
}

void RunnerSlotModel::DestroySlot(const SlotData& slot) {
  // Copied up front, because `slot` may belong to the very entry that is erased below.
  const int64_t id = slot.InstantId;
  if (slot.Card.fieldType == FieldType::Element) {
    for (auto& e : ElementSlotDatas) {
      if (e->IsSet && e->InstantId == id) {
        e->RemoveElement();
        m_MainGame->Audio().PlaySfx("ingame_element_broken");
        return;
      }
    }
  } else {
    auto it = std::find_if(SlotDatas.begin(), SlotDatas.end(), [&](const auto& s) { return s->InstantId == id; });
    if (it != SlotDatas.end()) {
      auto keep = *it;  // `slot` may be this very slot
      m_MainGame->Skill().RemoveSkills(keep->SkillIds);
      m_MainGame->Audio().PlaySfx("ingame_tool_broken");
      SlotDatas.erase(it);
      return;
    }
  }
  RefreshSlotDatas();
}

void RunnerSlotModel::RefreshSlotDatas() {
  for (auto& slot : SlotDatas) slot->ReCalculatePower();
}

std::vector<std::shared_ptr<DeviceSlotData>> RunnerSlotModel::GetAllElementSlot() const {
  std::vector<std::shared_ptr<DeviceSlotData>> out;
  for (const auto& slot : ElementSlotDatas)
    if (slot->IsSet) out.push_back(slot);
  return out;
}

void RunnerSlotModel::AllCounterSlotCounterPlus(int plus) {
  for (auto& slot : SlotDatas)
    if (slot->Card.fieldType == FieldType::Tool) slot->Token += plus;
}

void RunnerSlotModel::AdjustAllSlotElementPower(int plus) {
  for (auto& slot : GetAllElementSlot()) slot->AddPowerPlus(plus);
}

void RunnerSlotModel::SlotPowerPlus(int plus) {
  slotPower += plus;
  for (auto& slot : SlotDatas) slot->AddPowerPlus(plus);
}

void RunnerSlotModel::SetSlotLock(bool isLock, int timeMs) {
  isSlotLock_ = isLock;
  if (!isLock) {
    // Zeroing the remaining time matters because a later lock adds to lockTimer_; leftover ticks
    // would make that lock too long.
    lockTimer_ = 0;
    timers_.Cancel(lockCountdown_);
    return;
  }
  // Lock times add up. A second lock during a running countdown extends lockTimer_ and refreshes
  // the reference tick, then returns below without starting another countdown.
  lockTimer_ += Const::GetUnityTick(timeMs);
  prevTickLockTimer_ = m_MainGame->GetTick();
  if (timers_.IsRunning(lockCountdown_)) return;
  lockCountdown_ = timers_.CountDownTicks(lockTimer_, prevTickLockTimer_, [this] { return m_MainGame->GetTick(); },
                                          [this] {
                                            // Runs when the countdown ends and opens the slots
                                            // again; the cleared id marks that no countdown is
                                            // pending.
                                            lockCountdown_ = 0;
                                            isSlotLock_ = false;
                                          });
}

void RunnerSlotModel::SlotTimerPause(bool /*pause*/) {
  // Without Init there is no registry to ask, so an early call returns.
  if (!m_MainGame) return;
  for (const auto& slot : SlotDatas) {
    if (!slot) continue;
    for (int64_t id : slot->GetActiveSkillList()) (void)m_MainGame->Skill().GetSkillBaseModel(id);
  }
}
