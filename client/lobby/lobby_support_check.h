#pragma once
// Whether the support picker may open for the deck page's character, and the message that
// says why not: the first slot's level, a second character of the side, and free slots.
#include <cstdint>
#include <string>
#include <string_view>

struct SupportCheckInput {
  int32_t characterLevel = 0;
  int32_t firstThreshold = 0;  // config "SUPPORT_CARD_1" (0 when missing)
  int boughtOnSide = 0;        // bought characters of the character's side
  int used = 0;                // support cards in the current preset
  int slots = 0;               // the character's support slots
};

struct SupportCheckResult {
  bool open = false;
  std::string message;  // the finished text when the picker does not open
};

// `text` looks up a string-table id.
SupportCheckResult CheckSupportPicker(const SupportCheckInput& in, std::string (*text)(std::string_view));
