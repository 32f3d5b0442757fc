#pragma once
// The Demon's side: places servers and creatures, plays event cards with a cooldown, and acts
// on its placed objects (activate, raise, complete, destroy).
#include "client/rules/player_model.h"

class CreatureSlotData;
class SlotData;

class EnterpriseModel : public PlayerModel {
 public:
  void Load(const std::vector<CardData>& cards, int64_t p_characterID, bool noShuffle) override;
  bool ActionUseCard(int64_t id, int lineIndex, int lineSlotIndex) override;
  void UseCard(int64_t instantId, int64_t cardId, int64_t deviceId, int lineIndex, int lineSlotIndex) override;
  bool UseEventCard(const CardData& card, int64_t instantID, int lineIndex, int lineSlotIndex);

  bool ActiveObject(CreatureSlotData* object);
  bool RaiseUpObject(CreatureSlotData* object);
  bool CompleteObject(CreatureSlotData* object);
  bool DestroyObject(CreatureSlotData* object);
  bool UseObject(CreatureSlotData* /*object*/) { return false; }
  void UseFieldObject(ActionSlotType actionSlotType, CreatureSlotData* object);

 private:
  void FloatingText(const char* id);
  bool SendSlot(ActionSlotType type, CreatureSlotData* object);
  // The temporary holders of played event cards (their skills point at them).
  std::vector<std::unique_ptr<SlotData>> eventSlots_;
};
