#pragma once
// What the training AI may do, and nothing more: the operations a player's input reaches
// through the board and hand presenters. The match flow binds them to those presenters, so
// an AI play takes the same checks and packets as a human one.
#include <cstdint>

#include "client/rules/packets/relay_packets.h"

class CreatureSlotData;

class AIPlayerActions {
 public:
  virtual ~AIPlayerActions() = default;
  // Plays a card of the AI side's hand or deck on a lane and stage (-1: none).
  virtual bool ActionUseCard(int64_t cardId, int lineIndex, int lineSlotIndex) = 0;
  // The Runner's card check, without playing.
  virtual bool CanUseCard(int64_t cardId, int lineIndex, int lineSlotIndex) = 0;
  // Sends a slot-event equip built by the AI (no completion).
  virtual void SendUseCard(const UseCardPacket& packet) = 0;
  // The Runner starts a run on a lane.
  virtual bool ActionStartRun(int lineIndex) = 0;
  // The Demon's object actions.
  virtual bool ActiveObject(CreatureSlotData& object) = 0;
  virtual bool RaiseUpObject(CreatureSlotData& object) = 0;
  virtual bool CompleteObject(CreatureSlotData& object) = 0;
};

// The firewall battle dialog of the match HUD, as the Runner AI answers it.
class AIBattleDialog {
 public:
  virtual ~AIBattleDialog() = default;
  virtual bool IsActive() const = 0;
  // Activates the dialog at scale zero: it works without being seen.
  virtual void ActivateHidden() = 0;
  virtual void SetAllCheck(bool all) = 0;
  virtual void OnResult(bool run) = 0;
};
