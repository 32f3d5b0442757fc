/*
 * Forwards the AI's choices to the rules model and hands the model's answer back unchanged. Card
 * plays go to the side given at construction, run starts to the Runner's model and object commands
 * to the Demon's. Both references are only borrowed and must outlive this object.
 */
#include "client/match/flow/training_ai_actions.h"

#include "client/rules/skylatch_main.h"

bool TrainingAIActions::ActionUseCard(int64_t cardId, int lineIndex, int lineSlotIndex) {
  return side_.ActionUseCard(cardId, lineIndex, lineSlotIndex);
}

bool TrainingAIActions::CanUseCard(int64_t cardId, int lineIndex, int lineSlotIndex) {
  return main_.Runner().CanUseCard(cardId, lineIndex, lineSlotIndex);
}

void TrainingAIActions::SendUseCard(const UseCardPacket& packet) { main_.Relay().UseCard(packet, nullptr); }

bool TrainingAIActions::ActionStartRun(int lineIndex) { return main_.Runner().ActionStartRun(lineIndex); }

bool TrainingAIActions::ActiveObject(CreatureSlotData& object) { return main_.Demon().ActiveObject(&object); }

bool TrainingAIActions::RaiseUpObject(CreatureSlotData& object) { return main_.Demon().RaiseUpObject(&object); }

bool TrainingAIActions::CompleteObject(CreatureSlotData& object) { return main_.Demon().CompleteObject(&object); }
