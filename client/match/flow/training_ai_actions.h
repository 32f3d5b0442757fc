#pragma once
// The training AI's actions on the rules model of its own side: the same requests a player's
// touch makes (card plays, run starts, the Demon's object commands), each checked by the side
// model and sent as its packet. In training only the local side has a board presenter, so the
// AI's side is reached through its model.
#include "client/ai/ai_actions.h"

class SkylatchMain;
class PlayerModel;

class TrainingAIActions final : public AIPlayerActions {
 public:
  TrainingAIActions(SkylatchMain& main, PlayerModel& side) : main_(main), side_(side) {}
  bool ActionUseCard(int64_t cardId, int lineIndex, int lineSlotIndex) override;
  bool CanUseCard(int64_t cardId, int lineIndex, int lineSlotIndex) override;
  void SendUseCard(const UseCardPacket& packet) override;
  bool ActionStartRun(int lineIndex) override;
  bool ActiveObject(CreatureSlotData& object) override;
  bool RaiseUpObject(CreatureSlotData& object) override;
  bool CompleteObject(CreatureSlotData& object) override;

 private:
  SkylatchMain& main_;
  PlayerModel& side_;
};
