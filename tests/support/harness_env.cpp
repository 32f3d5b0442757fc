/*
 * Acts as the match's charts, session, relay, audio and clock in one object. Each relay call
 * builds or takes a packet, keeps the caller's completion under the packet's name where there is
 * one, and passes the packet straight to the matching receiver if one is set. Completions wait
 * until Complete is called with that name, so a test decides when an action is finished. The
 * second half supplies a small built-in card set and a deck for each side.
 */
#include "tests/support/harness_env.h"

#include "client/rules/board/slot_data.h"
#include "client/rules/skylatch_main.h"

// The built-in cards are in place from the start; a caller wanting other content replaces them
// afterwards.
HarnessEnv::HarnessEnv() { harness_cards::Fill(*this); }

// The returned bindings point back to this object and its account, so the env must stay in place
// and outlive the match that uses them.
MatchEnv HarnessEnv::Bindings() {
  MatchEnv env;
  env.charts = this;
  env.session = this;
  env.relay = this;
  env.audio = this;
  env.clock = this;
  env.account = &account;
  return env;
}

void HarnessAccount::AddStatistic(int coreCount, bool amIWin, bool coreWin, bool isRunner) {
  statistics.push_back({coreCount, amIWin, coreWin, isRunner});
}

void HarnessAccount::AddRewardPackage(int64_t /*instanceId*/, ThemaType /*thema*/, int64_t rewardId) {
  rewardIds.push_back(rewardId);
}

// A missing key reads as 0, the same as a key set to 0.
int64_t HarnessEnv::ConfigNumber(std::string_view key) const {
  auto it = config.find(key);
  return it == config.end() ? 0 : it->second;
}

// Returns a pointer into `cards`, which is no longer valid once the map is cleared, as
// ContentCharts::Fill does.
const CardData* HarnessEnv::GetCardData(int64_t id) const {
  auto it = cards.find(id);
  return it == cards.end() ? nullptr : &it->second;
}

// Answers within the call itself, so `done` has run by the time this returns. The offset lets a
// test set the server's clock apart from the local one.
void HarnessEnv::RequestServerTicks(std::function<void(int64_t)> done) {
  if (done) done(SkylatchMain::UtcNowTicks() + serverTickOffset);
}

// Runs a waiting completion once; a name with nothing waiting is ignored.
void HarnessEnv::Complete(const std::string& type) {
  auto it = completions_.find(type);
  if (it == completions_.end()) return;
  auto action = std::move(it->second);
  // The action is moved out and its entry erased before it runs, so it can send another packet of
  // the same type without its new completion being erased.
  completions_.erase(it);
  if (action) action();
}

void HarnessEnv::UseCard(const UseCardPacket& packet, std::function<void()> action) {
  // One completion is kept per packet type, and a newer one replaces it. It is stored before the
  // receiver is called, so a receiver can already complete it.
  completions_["UseCardPacket"] = std::move(action);
  if (receivers.useCard) receivers.useCard(packet);
}

void HarnessEnv::UseSlot(RacesType side, ActionSlotType type, const CreatureSlotData& object,
                         std::function<void()> action) {
  UseSlotPacket p;
  p.racesType = side;
  p.actionSlotType = type;
  p.instantId = object.InstantId;
  p.stageIndex = object.StageIndex;
  p.lineIndex = object.LineIndex;
  completions_["UseSlotPacket"] = std::move(action);
  if (receivers.useSlot) receivers.useSlot(p);
}

void HarnessEnv::PlayRun(const PlayRunPacket& packet, std::function<void()> action) {
  // Recorded whether or not a receiver is set; the run count of an AI match is read from this
  // list.
  runPackets.push_back(packet);
  // An empty action is stored too, so it displaces a completion still waiting from an earlier run
  // packet.
  completions_["PlayRunPacket"] = std::move(action);
  if (receivers.playRun) receivers.playRun(packet);
}

void HarnessEnv::PassCreatureNotActive() {
  ++passCreatureCount;
  PassCreaturePacket p;
  p.isPass = 1;
  if (receivers.passCreature) receivers.passCreature(p);
}

BattlePassPacket HarnessEnv::BattlePassOf(int passResult, int isCreature, int isSkill, int runnerMp, int runnerSp) {
  BattlePassPacket p;
  p.racesType = RacesType::Runner;
  p.passResult = passResult;
  p.isCreature = isCreature;
  p.isSkill = isSkill;
  p.runnerMp = runnerMp;
  p.runnerSp = runnerSp;
  return p;
}

// The packet is recorded before it is delivered, so a receiver that looks at the list finds it
// there.
void HarnessEnv::BattlePass(int passResult, int isCreature, int isSkill, int runnerMp, int runnerSp) {
  const BattlePassPacket p = BattlePassOf(passResult, isCreature, isSkill, runnerMp, runnerSp);
  battlePasses.push_back(p);
  if (receivers.battlePass) receivers.battlePass(p);
}

// Nothing is recorded here; without a receiver the call leaves no trace.
void HarnessEnv::RemoveRunnerSlot(const std::vector<int64_t>& ids) {
  RemoveRunnerSlotPacket p;
  p.racesType = RacesType::Runner;
  p.crashSkills = ids;
  if (receivers.removeRunnerSlot) receivers.removeRunnerSlot(p);
}

void HarnessEnv::UseSkill(const UseSkillPacket& packet, std::function<void()> action) {
  skillPackets.push_back(packet);
  // Unlike the other sends, an empty action leaves a completion already waiting in place.
  if (action) completions_["UseSkillPacket"] = std::move(action);
  if (receivers.useSkill) receivers.useSkill(packet);
}

void HarnessEnv::EndSkill(const EndSkillPacket& packet) {
  ++endSkillCount;
  if (receivers.endSkill) receivers.endSkill(packet);
}

const SkillData* HarnessEnv::GetSkillData(int64_t id) const {
  auto it = skills.find(id);
  return it == skills.end() ? nullptr : &it->second;
}

namespace harness_cards {

namespace {
// The name is derived from the number, so card 7 is called "card7". Every card takes one slot, and
// `raiseUp` stays 0 for kinds that are not raised.
CardData Card(int64_t num, CardCategory cat, FieldType field, ElementType element, int ap, int credit, int power,
              int raiseUp = 0) {
  CardData c;
  c.num = num;
  c.name = "card" + std::to_string(num);
  c.cardCategory = cat;
  c.fieldType = field;
  c.firewallType = element;
  c.actionPoint = ap;
  c.credit = credit;
  c.power = power;
  c.raiseUp = raiseUp;
  c.slotSize = 1;
  return c;
}
}  // namespace

// Replaces the whole configuration, but only adds or overwrites cards by number, so other cards
// already in the env stay.
void Fill(HarnessEnv& env) {
  env.config = {{"AP_RUNNER_START", 10},        {"AP_RUNNER_MAX", 10},     {"AP_DEMON_START", 10},
                {"AP_DEMON_MAX", 10},           {"START_CREDIT", 10},      {"MAX_CREDIT", 30},
                {"AP_REFRESH_TIMER", 1000},     {"RUNNER_NEED_RUN_AP", 1}, {"MAX_WIN_POINT", 3},
                {"WAIT_BATTLE_TIME", 10000},    {"WAIT_RAISEUP_TIME", 5000}, {"WAIT_OPEN_SERVER_TIME", 1000},
                {"WAIT_OPEN_ACCESSHAND_TIME", 1000}, {"RUNNER_SPEED_TIME", 500},
                {"EVENT_CARD_COOLTIME_M_SEC", 2500}};
  using C = CardCategory;
  using F = FieldType;
  using E = ElementType;
  // The figures after the element are action points, credit, power and, where given, the raise
  // amount. The fire wall thus costs 1 action point and 2 credit, has power 3 and a raise amount
  // of 2.
  for (const CardData& c : {
           Card(kFire, C::Element, F::Element, E::Fire, 1, 1, 5),
           Card(kWater, C::Element, F::Element, E::Water, 1, 1, 5),
           Card(kLight, C::Element, F::Element, E::Light, 1, 2, 4),
           Card(kDark, C::Element, F::Element, E::Dark, 1, 1, 5),
           Card(kTool, C::Tool, F::Tool, E::None, 1, 1, 0),
           Card(kFood, C::Food, F::Food, E::None, 1, 1, 0),
           Card(kPotion, C::Potion, F::PotionElement, E::None, 1, 1, 0),
           Card(kRunCard, C::Run, F::Event, E::None, 1, 0, 0),
           Card(kCore, C::Core, F::Core, E::None, 1, 1, 0, 2),
           Card(kTrap, C::Trap, F::Trap, E::None, 1, 1, 0, 2),
           Card(kTreasure, C::Treasure, F::Treasure, E::None, 1, 1, 0, 2),
           Card(kFireWall, C::Creature, F::Creature, E::Fire, 1, 2, 3, 2),
           Card(kWaterWall, C::Creature, F::Creature, E::Water, 1, 2, 3, 2),
           Card(kEarthWall, C::Creature, F::Creature, E::Earth, 1, 2, 3, 2),
           Card(kDarkWall, C::Creature, F::Creature, E::Dark, 1, 2, 3, 2),
           Card(kEvent, C::Spell, F::Event, E::None, 1, 3, 0),
           Card(kKeepBuff, C::Fortify, F::KeepBuff, E::None, 1, 1, 0),
           Card(kCreatureBuff, C::ReinForce, F::CreatureBuff, E::None, 1, 1, 0),
       })
    env.cards[c.num] = c;
}

// One copy of each Runner card in a fixed order. `at` throws std::out_of_range if the env no
// longer holds one of the built-in cards.
std::vector<CardData> RunnerDeck(const HarnessEnv& env) {
  std::vector<CardData> deck;
  for (int64_t id : {kFire, kWater, kLight, kTool, kFood, kPotion, kRunCard, kDark}) deck.push_back(env.cards.at(id));
  return deck;
}

// The ten Demon cards, again one copy each and in a fixed order, under the same condition that the
// env still holds them.
std::vector<CardData> DemonDeck(const HarnessEnv& env) {
  std::vector<CardData> deck;
  for (int64_t id : {kCore, kTrap, kTreasure, kFireWall, kWaterWall, kEarthWall, kDarkWall, kEvent, kKeepBuff,
                     kCreatureBuff})
    deck.push_back(env.cards.at(id));
  return deck;
}

}  // namespace harness_cards
