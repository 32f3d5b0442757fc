/*
 * Keeps the selection and price of one firewall battle and hands out its single decision. Setup
 * turns the creature's skills into rows, reads the device's costs, then derives the expected and
 * the selected credit. Each selection change runs UpdateTotalCredit, which rebuilds the total and
 * the list of skills left to fire. OnClickAction checks a run first and reports a refusal as a
 * string id; OnResult takes the decision, locks the selection and calls the callback.
 */
#include "client/match/battle/battle_controller.h"

#include <algorithm>
#include <charconv>

#include "client/data/debugb.h"
#include "client/data/text_trim.h"
#include "client/rules/board/battle_field_model.h"
#include "client/rules/board/slot_data.h"
#include "client/rules/skills/skill_styles.h"
#include "client/rules/skylatch_main.h"

namespace {
constexpr int kPowerBoostStyle = 2;
constexpr int kSubroutineBreakStyle = 3;

// The passive skill's per-row credit: a decimal integer, 1 when the creature has none.
int32_t ParsePassiveCost(std::string_view text) {
  text = TrimBlanks(text);
  if (text.empty()) return 1;
  int32_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be a number in range: "2" gives 2 and "0" gives 0, while "2x", "-1" or an
  // overflowing value is logged and counts as 1.
  if (ec != std::errc() || end != text.data() + text.size() || value < 0) {
    Debugb::Warn("[battle] passive battle credit is not a count: " + std::string(text));
    return 1;
  }
  return value;
}
}  // namespace

int32_t BattleController::CeilSteps(int64_t count, int64_t amount) {
  if (count <= 0 || amount <= 0) return 0;
  // Adding amount - 1 before the integer division rounds up: 7 in steps of 3 is 9 / 3 = 3, and 6
  // is 8 / 3 = 2.
  return static_cast<int32_t>((count + amount - 1) / amount);
}

int32_t BattleController::SubroutineCost(const SkillData& skill) {
  if (skill.skillType == SkillType::Creature &&
      skill.style == static_cast<int32_t>(SkillCreatureStyle::ReverseSpawn_ManaUse))
    return skill.amount;
  return 0;
}

void BattleController::Clear() {
  // With no creature IsSetUp is false, so an OnResult that comes after Clear is ignored until the
  // next Setup.
  creature_.reset();
  device_.reset();
  resultCallBack_ = nullptr;
  rows_.clear();
  cost_ = {};
  crashSkills_.clear();
  deviceSelected_ = false;
  subRoutineCount_ = 0;
  decided_ = false;
  locked_ = false;
  active_ = false;
}

void BattleController::Setup(RacesType races, std::shared_ptr<CreatureSlotData> creature,
                             std::shared_ptr<DeviceSlotData> device, std::function<void(bool)> resultCallBack) {
  Clear();
  creature_ = std::move(creature);
  device_ = std::move(device);
  resultCallBack_ = std::move(resultCallBack);
  isRunner_ = races == RacesType::Runner;
  active_ = true;
  if (creature_ && m_MainGame) {
    for (int64_t instantId : creature_->GetActiveSkillList()) {
      const SkillData* skill = m_MainGame->Skill().GetSkillData(instantId);
      if (!skill || skill->skillType == SkillType::CreaturePassive) continue;
      // The skill list holds instance ids, but a row stores skill->num, the id that crashSkills_
      // carries and CrashSubroutine compares with.
      rows_.push_back({skill->num, SubroutineCost(*skill), skill->desc, false, false});
    }
  }
  // The order matters: CalcCachingJob needs the device's costs, and UpdateTotalCredit needs both
  // those and the passive credit it sets.
  ReadDeviceCost();
  CalcCachingJob();
  UpdateTotalCredit();
}

void BattleController::ReadDeviceCost() {
  cost_ = {};
  if (!device_ || !m_MainGame) return;
  for (int64_t id : device_->Card.skillIds) {
    const SkillData* skill = m_MainGame->Charts().GetSkillData(id);
    if (!skill || skill->skillType != SkillType::Element) continue;
    if (skill->style == kPowerBoostStyle) {
      // A device at least as strong as the creature needs no boost. With power 5 against 2 the
      // need is 3; at 2 power per step and 1 credit per step that is 2 steps, so 2 credit.
      const int32_t need = creature_ ? std::max(0, creature_->GetTotalPower() - device_->GetTotalPower()) : 0;
      cost_.HasBoostSkill = true;
      cost_.PowerUp = need;
      cost_.PowerUpCredit = skill->credit * CeilSteps(need, skill->amount);
      // A boost that is needed but has no step size can never be bought.
      cost_.CanBoost = need == 0 || skill->amount > 0;
    } else if (skill->style == kSubroutineBreakStyle) {
      cost_.amountSubRoutine = skill->amount;
      cost_.creditSubRoutine = skill->credit;
    }
  }
}

void BattleController::CalcCachingJob() {
  passiveManaCost_ = 1;
  if (creature_ && m_MainGame)
    passiveManaCost_ = ParsePassiveCost(m_MainGame->Skill().GetPassiveSkillDataFromSkills(
        creature_->GetPassiveSkillList(), static_cast<int>(SkillCreaturePassiveStyle::ExtraCredit_OnBattle)));
  const int64_t activeCount = creature_ ? static_cast<int64_t>(creature_->GetActiveSkillList().size()) : 0;
  const int32_t skillCost = cost_.creditSubRoutine * CeilSteps(activeCount, cost_.amountSubRoutine);
  // With a boost of 2 credit, a passive credit of 1, three active skills and a break skill of 1
  // credit per 2 skills: 2 + 1 * (1 * 2) = 4.
  expectFullManaCost_ = cost_.PowerUpCredit + passiveManaCost_ * skillCost;
  if (m_MainGame) {
    BattleModel& battle = m_MainGame->BattleField().Battle;
    battle.PassiveManaCost = passiveManaCost_;
    battle.ExpectFullManaCost = expectFullManaCost_;
  }
}

void BattleController::UpdateTotalCredit() {
  int32_t sum = 0;
  subRoutineCount_ = 0;
  for (const Row& row : rows_)
    if (row.On) {
      sum += row.ExtraCost;
      ++subRoutineCount_;
    }
  totalCredit_ = 0;
  // Rows alone cost nothing until a device is selected. With a boost of 2, a passive credit of 1
  // and two rows on whose extra costs are 0 and 2, the total is 2 + 2 + 1 * 2 = 6.
  if (deviceSelected_) totalCredit_ = sum + cost_.PowerUpCredit + passiveManaCost_ * subRoutineCount_;
  crashSkills_.clear();
  // Rows that are not to be broken are the ones that fire, listed by chart id in row order.
  for (const Row& row : rows_)
    if (!row.On) crashSkills_.push_back(row.SkillId);
}

void BattleController::SetAllCheck(bool isAllCheck) {
  for (Row& row : rows_) row.On = isAllCheck;
  // Ticking all also selects the device if there is one. No lock is checked here, unlike in
  // ToggleRow and SelectDevice.
  deviceSelected_ = isAllCheck && device_ != nullptr;
  UpdateTotalCredit();
}

void BattleController::ToggleRow(size_t index) {
  if (locked_ || index >= rows_.size()) return;
  rows_[index].On = !rows_[index].On;
  UpdateTotalCredit();
}

void BattleController::SelectDevice(bool on) {
  if (locked_) return;
  deviceSelected_ = on && device_ != nullptr;
  UpdateTotalCredit();
}

bool BattleController::IsAllOn() const {
  // A battle without rows counts as all on, because all_of is true for an empty range.
  return std::all_of(rows_.begin(), rows_.end(), [](const Row& r) { return r.On; });
}

int32_t BattleController::SubRoutineCredit() const {
  return CeilSteps(subRoutineCount_, cost_.amountSubRoutine) * cost_.creditSubRoutine;
}

int64_t BattleController::SelectedDeviceInstantId() const {
  return deviceSelected_ && device_ ? device_->InstantId : -1;
}

bool BattleController::CanRun() const {
  // Neither the credit nor the device selection is looked at here; OnClickAction checks those on
  // the click.
  return isRunner_ && device_ && cost_.CanBoost && !decided_ && !locked_;
}

std::string BattleController::OnClickAction() {
  if (decided_) return {};
  if (!deviceSelected_ || !device_) return "MSG_ACTION_CHOICE_ELEMENT";
  // Checked before OnResult, which would turn an unpayable run into giving up and so use up the
  // decision; a refusal here leaves the battle open.
  if (!cost_.CanBoost || !m_MainGame || !m_MainGame->GetPlayerData(RacesType::Runner).CheckCredit(totalCredit_))
    return "MSG_ACTION_NOT_ENOUGH_MP";
  OnResult(true);
  return {};
}

void BattleController::OnResult(bool run) {
  if (decided_ || !IsSetUp()) return;
  if (run) {
    // A run must be payable with what is selected; one that is not gives up instead, so the
    // battle still gets its one decision and no credit is taken that the Runner lacks.
    const bool payable = deviceSelected_ && device_ && cost_.CanBoost && m_MainGame &&
                         m_MainGame->GetPlayerData(RacesType::Runner).CheckCredit(totalCredit_);
    if (!payable) {
      Debugb::Warn("[battle] a run that cannot be paid (" + std::to_string(totalCredit_) + " credit) gives up");
      // Empties the selection before the callback, so whoever reads it then sees no device, a
      // total of 0 and every row in the crash list.
      SetAllCheck(false);
      run = false;
    }
  }
  // Both flags are set before the callback, so a callback that leads back into OnResult cannot
  // decide twice.
  decided_ = true;
  locked_ = true;
  if (resultCallBack_) resultCallBack_(run);
}

bool BattleController::CrashSubroutine(int64_t skillId) {
  for (Row& row : rows_)
    if (row.SkillId == skillId) {
      // Only the display flag changes; the row's selection and the credit stay as they were.
      row.Crashed = true;
      return true;
    }
  return false;
}
