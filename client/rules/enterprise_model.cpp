/*
 * Handles the Demon's moves in two stages. The Action and Object methods test a move against
 * points, credit and board state, show a text on refusal, and otherwise only send it through the
 * relay. UseCard and UseFieldObject then apply the echoed move: they are where action points and
 * credit are spent, skills run and the board changes. State may have moved on between the two
 * stages, so the second repeats some of the checks.
 */
#include "client/rules/enterprise_model.h"

#include "client/data/debugb.h"
#include "client/rules/board/battle_field_model.h"
#include "client/rules/const_match.h"
#include "client/rules/skylatch_main.h"

namespace {

bool IsEventSeries(FieldType f) {
  // Compares raw enumerator values, so reordering FieldType changes which cards are played as
  // events.
  const int v = static_cast<int>(f);
  return f == FieldType::PotionElement || (v >= 9 && v <= 13) || f == FieldType::KeepBuff;
}

bool IsServerCategory(CardCategory c) {
  return c == CardCategory::Core || c == CardCategory::Trap || c == CardCategory::Treasure;
}

}  // namespace

void EnterpriseModel::Load(const std::vector<CardData>& cards, int64_t p_characterID, bool noShuffle) {
  PlayerModel::Load(cards, p_characterID, noShuffle);
  playerData->Set(PlayerType::User, RacesType::Demon);
  playerData->battleDeck.SetDeck(cards);
  playerData->actionPoint = static_cast<int>(m_MainGame->Charts().ConfigNumber("AP_DEMON_START"));
  playerData->actionPointMax = static_cast<int>(m_MainGame->Charts().ConfigNumber("AP_DEMON_MAX"));
  playerData->credit = static_cast<int>(m_MainGame->Charts().ConfigNumber("START_CREDIT"));
  playerData->winPoint = 0;
  // Must follow SetDeck, since the event cards are read back from the battle deck.
  cooltimer->Load(playerData->battleDeck.GetEventDeck());
}

void EnterpriseModel::FloatingText(const char* id) {
  // Shown only when the local player is the Demon, so a refusal on this side does not appear on a
  // Runner's screen.
  if (m_MainGame->Session().LocalRaces() == RacesType::Demon)
    m_MainGame->Message().ShowFloatingText(m_MainGame->Charts().Text(id));
}

// Nothing is paid or placed here; a true result means only that the packet was handed to the
// relay. The checks run from the base class and card ownership to action points, the limit for
// server cards and finally the chosen lane and slot.
bool EnterpriseModel::ActionUseCard(int64_t id, int lineIndex, int lineSlotIndex) {
  if (!PlayerModel::ActionUseCard(id, lineIndex, lineSlotIndex)) return false;
  auto card = playerData->GetBattleCard(id);
  if (!card) return false;
  if (!playerData->CheckAP(card->actionPoint)) {
    FloatingText("MSG_ACTION_NOT_ENOUGH_SP");
    return false;
  }
  auto& field = m_MainGame->BattleField();
  if (IsServerCategory(card->cardCategory) && !field.CanSpawnToKeel(card->cardCategory)) {
    FloatingText("MSG_ACTION_MAX_KEEP_CARD");
    return false;
  }
  if (!field.CanUseCard(*card, lineIndex, lineSlotIndex)) return false;
  UseCardPacket p;
  p.instantId = Const::GetInstantId(static_cast<int>(RacesType::Demon));
  p.cardId = id;
  p.racesType = RacesType::Demon;
  p.lineIndex = lineIndex;
  p.lineSlotIndex = lineSlotIndex;
  m_MainGame->Relay().UseCard(p, nullptr);
  return true;
}

void EnterpriseModel::UseCard(int64_t instantId, int64_t cardId, int64_t /*deviceId*/, int lineIndex,
                              int lineSlotIndex) {
  const CardData* chart = m_MainGame->Charts().GetCardData(cardId);
  auto own = playerData->GetBattleCard(cardId);
  // The chart row is preferred and the deck's own card is the fallback. The shared pointer `own`
  // stays in scope so that the fallback remains valid to the end of the call.
  const CardData* card = chart ? chart : own.get();
  if (!card) {
    Debugb::Warn("[rules] Demon card echo for an unknown card dropped: " + std::to_string(cardId));
    return;
  }
  // -1 is accepted for both values as "none given"; otherwise lanes run 0 to 4 and slots 0 to 2.
  if (lineIndex < -1 || lineIndex >= Const::MAX_BATTLEFIELD_LINE || lineSlotIndex < -1 ||
      lineSlotIndex >= Const::MAX_FIREWALL) {
    Debugb::Warn("[rules] Demon card echo with lane/slot out of range dropped");
    return;
  }
  if (IsEventSeries(card->fieldType)) {
    UseEventCard(*card, instantId, lineIndex, lineSlotIndex);
    playerData->UseCredit(card->credit - playerData->GetCreditReduce(CardCategory::Fortify));
    cooltimer->ActiveEventCardCooltime(card->num);
  } else if (!m_MainGame->BattleField().UseCard(*card, lineIndex, instantId)) {
    // The board refused the card, so leave before any action points are taken.
    return;
  }
  // Spends no more than is left: a cost of 3 with 2 points remaining takes 2.
  playerData->UseAP(std::min(card->actionPoint, playerData->actionPoint));
}

// An event card takes no place on the board, yet its skills need a slot to work from. A temporary
// one is filled with the card first, then the registry creates the skills for it and each is
// attached and told to execute.
bool EnterpriseModel::UseEventCard(const CardData& card, int64_t instantID, int lineIndex, int lineSlotIndex) {
  auto slot = std::make_unique<SlotData>();
  slot->InstantId = instantID;
  slot->Set(card, m_MainGame->Charts().GetDefaultCard(card.num));
  auto& skills = m_MainGame->Skill();
  for (SkillBaseModel* skill : skills.AddSkill(RacesType::Demon, *slot))
    if (skill) slot->AddActiveSkill(*skill, lineIndex, lineSlotIndex, nullptr, true, &skills);
  // Moving the pointer leaves the slot at the same address, which the skills rely on; the list
  // keeps it alive after this call.
  eventSlots_.push_back(std::move(slot));
  return true;
}

bool EnterpriseModel::SendSlot(ActionSlotType type, CreatureSlotData* object) {
  m_MainGame->Relay().UseSlot(RacesType::Demon, type, *object, nullptr);
  return true;
}

bool EnterpriseModel::ActiveObject(CreatureSlotData* object) {
  if (!object) return false;
  // Activation is tested against credit alone, with no action point needed, unlike the other three
  // object actions.
  if (!playerData->CheckCredit(object->GetActiveMana())) {
    FloatingText("MSG_ACTION_NOT_ENOUGH_MP");
    return false;
  }
  if (!m_MainGame->BattleField().CheckActiveObject(object)) return false;
  return SendSlot(ActionSlotType::Active, object);
}

bool EnterpriseModel::RaiseUpObject(CreatureSlotData* object) {
  if (!object) return false;
  if (m_MainGame->BattleField().CheckLockObject(*object)) {
    FloatingText("MSG_USECARD_LOCK_LINE");
    return false;
  }
  if (!playerData->CheckAP(1)) {
    FloatingText("MSG_ACTION_NOT_ENOUGH_SP");
    return false;
  }
  // Raising costs one credit less the Core reduction, so a reduction of 1 makes it free.
  if (!playerData->CheckCredit(1 - playerData->GetCreditReduce(CardCategory::Core))) {
    FloatingText("MSG_ACTION_NOT_ENOUGH_MP");
    return false;
  }
  if (!object->CheckRaiseUp(1)) {
    FloatingText("MSG_ACTION_NOT_RAISEUP");
    return false;
  }
  return SendSlot(ActionSlotType::RaiseUp, object);
}

bool EnterpriseModel::CompleteObject(CreatureSlotData* object) {
  if (!object) return false;
  if (m_MainGame->BattleField().CheckLockObject(*object)) {
    FloatingText("MSG_USECARD_LOCK_LINE");
    return false;
  }
  if (!playerData->CheckAP(1)) {
    FloatingText("MSG_ACTION_NOT_ENOUGH_SP");
    return false;
  }
  if (!playerData->CheckCredit(object->GetActiveMana())) {
    FloatingText("MSG_ACTION_NOT_ENOUGH_MP");
    return false;
  }
  if (!object->CanComplete()) return false;  // only a fully raised object completes
  return SendSlot(ActionSlotType::Complete, object);
}

bool EnterpriseModel::DestroyObject(CreatureSlotData* object) {
  if (!object) return false;
  if (m_MainGame->BattleField().CheckLockObject(*object)) {
    FloatingText("MSG_USECARD_LOCK_LINE");
    return false;
  }
  if (!playerData->CheckAP(1)) {
    FloatingText("MSG_ACTION_NOT_ENOUGH_SP");
    return false;
  }
  return SendSlot(ActionSlotType::Destroy, object);
}

// Applies an echoed action to a placed object. Each case checks what it needs before paying, so a
// stale echo that fails its check changes nothing. Action types without a case are ignored.
void EnterpriseModel::UseFieldObject(ActionSlotType actionSlotType, CreatureSlotData* object) {
  if (!object) {
    Debugb::Warn("[rules] object action echo for an object that is gone dropped");
    return;
  }
  auto& field = m_MainGame->BattleField();
  auto& skills = m_MainGame->Skill();
  // Keep the object alive while its removal runs.
  auto keep = field.GetFieldObjectData(object->InstantId);
  // The board must return this very object for the id; a different one under the same id is not
  // acted on.
  if (!keep || keep.get() != object) {
    Debugb::Warn("[rules] object action echo for an object not on the board dropped");
    return;
  }
  switch (actionSlotType) {
    case ActionSlotType::Active:
      if (!field.CheckActiveObject(object)) return;
      playerData->UseCredit(object->GetActiveMana());
      skills.UseFieldObjectActiveSkill(object->LineIndex, -1, *object);
      field.ActiveObject(*object);
      break;
    case ActionSlotType::RaiseUp: {
      if (!object->CheckRaiseUp(1)) return;
      object->RaiseUp(1);
      playerData->UseAP(std::min(1, playerData->actionPoint));
      const int cost = 1 - playerData->GetCreditReduce(CardCategory::Core);
      // With a reduction of 2 the cost would be -1; skipping it keeps the credit from being
      // changed by a negative amount.
      if (cost > 0) playerData->UseCredit(cost);
      skills.UseRaiseUpSkill(*object);
      break;
    }
    case ActionSlotType::Complete:
      if (!object->CanComplete()) {
        Debugb::Warn("[rules] Complete echo for an object that is not fully raised dropped");
        return;
      }
      playerData->UseAP(std::min(1, playerData->actionPoint));
      playerData->UseCredit(object->GetActiveMana());
      // The skill runs while the object is still on the board; removal comes last.
      skills.UseSkill(*object, RacesType::Demon);
      field.RemoveObject(*object);
      break;
    case ActionSlotType::Destroy:
      playerData->UseAP(std::min(1, playerData->actionPoint));
      // Destroying takes the object's skills out of the registry without using them, and costs an
      // action point but no credit.
      skills.RemoveSkills(object->SkillIds);
      field.RemoveObject(*object);
      break;
    default: break;
  }
}
