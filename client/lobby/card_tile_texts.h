#pragma once
// Texts of the lobby's card tile and the mini loading overlay, kept apart from the widgets.
#include <cstdint>
#include <string>
#include <vector>

struct CardProgress {
  std::string text;  // "cur/need", or "Max" at the highest level
  float value = 0, max = 1;
  bool canLevelUp = false;
};

CardProgress CardProgressOf(bool atMaxLevel, int64_t cur, int64_t need);
// "{count}/{max}" when the support list holds the card, empty (no marker) otherwise.
std::string SupportMarkerText(int64_t cardId, const std::vector<int64_t>* supportIds, int maxSupport);
// The mini loading's three texts ("." to "...") shown with frame i.
std::string MiniLoadingText(const std::string& base, int frame);
// "12,345"
std::string ThousandsText(int64_t value);
// "{0:0.0}" of the average credit of the filled slots; "0.0" for none.
std::string AverageCreditText(const std::vector<int32_t>& credits);
