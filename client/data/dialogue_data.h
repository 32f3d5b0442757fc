#pragma once
// One character line: a row of the dialogue chart, and what the match's message model queues.
#include <cstdint>

#include "client/data/enums.h"

struct IngameDialogueData {
  int64_t Num = 0;
  ::ThemaType ThemaType = ::ThemaType::None;
  ::DialogueType DialogueType = ::DialogueType::None;
  int64_t CharacterID = 0;  // not filled by the chart
};
