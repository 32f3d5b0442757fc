/*
 * Tests level, cards bought on the side and free slots in that order and stops at the first
 * failure, so the message names one reason and `open` turns true only when all three pass.
 */
#include "client/lobby/lobby_support_check.h"

#include "client/lobby/lobby_view_util.h"

SupportCheckResult CheckSupportPicker(const SupportCheckInput& in, std::string (*text)(std::string_view)) {
  SupportCheckResult r;
  if (in.characterLevel < in.firstThreshold) {
    r.message = lobby_view::FormatArgs(text("MSG_SUPPORT_CARD_LOCK"), {std::to_string(in.firstThreshold)});
  } else if (in.boughtOnSide < 2) {
    r.message = text("MSG_SUPPORT_CARD_NO_CARD");
  } else if (in.used < in.slots) {
    r.open = true;
  } else {
    r.message = lobby_view::FormatArgs("{0} ({1}/{2})", {text("MSG_SUPPORT_ALL_USED"), std::to_string(in.used), std::to_string(in.slots)});
  }
  return r;
}
