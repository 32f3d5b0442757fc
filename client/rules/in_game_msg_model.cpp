/*
 * Turns changes in the run and the avatar into the short messages and dialogue lines of a match.
 * Init sets up watches on both states; their handlers look up chart texts and pass them to
 * ShowRunMsg, which stores the latest message and calls the listener if one is set. Init has to
 * come first, because the other methods read the charts through the game pointer it stores.
 */
#include "client/rules/in_game_msg_model.h"

#include "client/rules/board/battle_field_model.h"
#include "client/rules/board/runner_slot_model.h"
#include "client/rules/const_match.h"
#include "client/rules/skylatch_main.h"

void InGameMsgModel::SetChannel(std::string& channel, std::string text,
                                const std::function<void(const std::string&)>& out) {
  // An unchanged text does not notify the listener again.
  if (channel == text) return;
  channel = std::move(text);
  if (out) out(channel);
}

void InGameMsgModel::Init(SkylatchMain* mainGame) {
  m_MainGame = mainGame;
  // Clears old watches and pending messages, so a second Init does not report each change twice.
  timers_.CancelAll();
  timers_.Watch<StateRun>([mainGame] { return mainGame->GetStateRun(); },
                          [this](const StateRun& s) { OnStateRun(s); });
  timers_.Watch<StateAvatar>([mainGame] { return mainGame->BattleField().avatar.state(); },
                             [this](const StateAvatar& s) {
                               if (s == StateAvatar::Treasure)
                                 ShowRunMsg(m_MainGame->Charts().Text("MSG_TREASURE_GET"),
                                            m_MainGame->Charts().Text("MSG_TREASURE_ROB"), RacesType::Runner);
                             });
}

void InGameMsgModel::ShowRunMsg(std::string throwMsg, std::string receiveMsg, RacesType throwRacesType) {
  InGameRunMsg = RunMsgData(std::move(throwMsg), std::move(receiveMsg), throwRacesType);
  // Counts every message, so a repeat with identical text can still be told from the one before.
  ++runMsgCount;
  if (onRunMsg) onRunMsg(InGameRunMsg);
}

void InGameMsgModel::OnStateRun(StateRun state) {
  const MatchCharts& charts = m_MainGame->Charts();
  // For events where both sides read the same text; `side` is only recorded as the one causing it.
  auto both = [&](const char* id, RacesType side) { ShowRunMsg(charts.Text(id), charts.Text(id), side); };
  switch (state) {
    case StateRun::BattleFirewall: both("MSG_BATTLE", RacesType::Runner); break;
    case StateRun::GiveUpFirewall: both("MSG_GIVE_UP_RUN", RacesType::Demon); break;
    case StateRun::BattleTimeOver: both("MSG_TIMEOVER", RacesType::Demon); break;
    case StateRun::NotActivePassFirewall: both("MSG_RUNNER_PASS_THROUGH", RacesType::Runner); break;
    case StateRun::NextMove:
    case StateRun::NextMoving:
      // Both moving states share this case, and neither shows a message when IsPassSuccess holds.
      if (!m_MainGame->BattleField().avatar.IsPassSuccess())
        ShowRunMsg(charts.Text("MSG_BREAK_THROUGH_RUNNER"), charts.Text("MSG_BREAK_THROUGH_DEMON"), RacesType::Runner);
      break;
    case StateRun::FailFirewall:
    {
      // The run may have ended by the time the message is due: keep the creature fought.
      std::weak_ptr<CreatureSlotData> creature = m_MainGame->BattleField().GetAccessSlotData();
      // The weak pointer does not keep the creature alive: if it is gone after the 4 seconds,
      // lock() gives null and the handler must cope with that.
      timers_.After(Const::AVATAR_FAIL_WAIT_TIME, [this, creature] { OnFailFirewallMessage(creature.lock()); });
    }
      break;
    default: break;
  }
}

// Picks the Runner's text for a lost fight. The "not equipped" text needs three things: no device
// found, a creature still present, and no element slot of its firewall type. Any other case,
// including a creature already gone, gives the plain defence text.
void InGameMsgModel::OnFailFirewallMessage(const std::shared_ptr<CreatureSlotData>& creature) {
  int64_t device = m_MainGame->Runner().CheckBattleFirewall();
  // -1 means no device was reported, so the slot matching the creature's firewall type is tried
  // instead.
  if (device == -1 && creature) {
    auto slot = m_MainGame->RunnerSlot().GetDeviceSlotData(creature->Card.firewallType);
    if (slot) device = slot->InstantId;
  }
  bool exact = false;
  if (creature)
    for (const auto& slot : m_MainGame->RunnerSlot().GetAllElementSlot())
      if (slot->Card.firewallType == creature->Card.firewallType) exact = true;
  const char* receive = (device == -1 && creature && !exact) ? "MSG_ACTION_NOT_EQUIP_ELEMENT" : "MSG_DEFENCE_RUNNER";
  ShowRunMsg(m_MainGame->Charts().Text("MSG_DEFENCE_DEMON"), m_MainGame->Charts().Text(receive), RacesType::Demon);
}

void InGameMsgModel::AddDialogue(DialogueType dialogType, int64_t characterID) {
  // The chart's row as it stands (its number, theme and type), with the speaker set.
  IngameDialogueData row = m_MainGame->Charts().DialogueRow(dialogType, characterID);
  row.CharacterID = characterID;
  // Stored before the listener is called, so the listener already finds the line in the list.
  InGameDialogueMsg.push_back(row);
  if (onDialogAdd) onDialogAdd(row);
}

void InGameMsgModel::TimerDialogueStart(double timer, std::function<void()> action) {
  // An empty action is dropped here, so the timer never calls an empty function. A pending action
  // is also lost if Init runs again.
  if (!action) return;
  timers_.After(timer, std::move(action));
}
