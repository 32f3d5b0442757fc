/*
 * Builds the lobby's small texts and the progress numbers from plain values, with no state between
 * calls.
 */
#include "client/lobby/card_tile_texts.h"

#include <algorithm>
#include <cstdio>

#include "client/data/const.h"

CardProgress CardProgressOf(bool atMaxLevel, int64_t cur, int64_t need) {
  CardProgress p;
  if (atMaxLevel) {
    p.text = std::string(Const::STR_CARD_LEVEL_MAX);
    // 1 of 1 draws a full bar, and canLevelUp stays false.
    p.value = p.max = 1;
    return p;
  }
  p.text = std::to_string(cur) + "/" + std::to_string(need);
  p.max = static_cast<float>(need);
  p.value = static_cast<float>(cur);
  // Reaching the need exactly is enough: 50/50 can level up.
  p.canLevelUp = cur >= need;
  return p;
}

std::string SupportMarkerText(int64_t cardId, const std::vector<int64_t>* supportIds, int maxSupport) {
  if (!supportIds || std::find(supportIds->begin(), supportIds->end(), cardId) == supportIds->end()) return {};
  // The count is the whole list's size, so every support card shows the same text.
  return std::to_string(supportIds->size()) + "/" + std::to_string(maxSupport);
}

std::string MiniLoadingText(const std::string& base, int frame) {
  static const char* dots[] = {".", "..", "..."};
  // The second remainder keeps negative frames in range: -1 gives -1, then 2, so "...".
  const int i = ((frame % 3) + 3) % 3;
  return base + dots[i];
}

std::string ThousandsText(int64_t value) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // For 12345 the comma falls before index 2, where three digits remain.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return value < 0 ? "-" + out : out;
}

std::string AverageCreditText(const std::vector<int32_t>& credits) {
  if (credits.empty()) return "0.0";
  double total = 0;
  for (int32_t c : credits) total += c;
  // Holding the average at zero also prevents a "-0.0".
  const double avg = std::max(0.0, total / static_cast<double>(credits.size()));
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", avg);
  return buf;
}
