/*
 * Turns raw pointer positions into a swipe or a back gesture. Begin picks one of the two, Drag
 * records movement for it, and Finish gives the verdict and resets the gesture. Distances count
 * from the point of touch, positive when the finger moves left.
 */
#include "client/lobby/lobby_page_swipe.h"

#include <cmath>

void LobbyPageSwipe::Begin(float x, float y, bool hasPrior, bool hasNext) {
  hasPrior_ = hasPrior;
  hasNext_ = hasNext;
  drag_ = false;
  neighbourStep_ = 0;
  const bool atRim = x < kRim || x > screenW_ - kRim;
  // On a 1080 by 1920 screen this means x below 80 or above 1000, with y below 960.
  if (atRim && y < static_cast<float>(static_cast<int>(screenH_) / 2)) {
    tryQuit_ = true;
    tryQuitCount_ = 0;
    return;
  }
  tryQuit_ = false;
  dragDistance_ = 0;
  steps_.clear();
  downX_ = priorX_ = curX_ = x;
}

bool LobbyPageSwipe::Drag(float x) {
  if (tryQuit_) {
    ++tryQuitCount_;
    return false;
  }
  steps_.push_back(curX_ - x);
  while (static_cast<int>(steps_.size()) > kKeptSteps) steps_.pop_front();
  dragDistance_ = downX_ - x;
  curX_ = x;
  neighbourStep_ = 0;
  if (!drag_) {
    // The first step only starts the swipe; the neighbours take its movement with the next
    // step, measured from where the finger went down.
    drag_ = true;
    steps_.clear();
    return true;
  }
  if (std::fabs(curX_ - priorX_) >= 1.f && std::fabs(dragDistance_) <= width_) neighbourStep_ = curX_ - priorX_;
  priorX_ = curX_;
  return false;
}

float LobbyPageSwipe::FadeAlpha() const {
  if ((!hasPrior_ && dragDistance_ < 0) || (!hasNext_ && dragDistance_ > 0)) return 0.f;
  return std::fabs(dragDistance_) / width_ * 0.75f;
}

LobbyPageSwipe::End LobbyPageSwipe::Finish() {
  if (tryQuit_) {
    tryQuit_ = false;
    // The back gesture counts drag steps, not distance: the fifth step is the first that asks.
    return tryQuitCount_ > 4 ? End::AskQuit : End::None;
  }
  float sum = 0;
  for (float s : steps_) sum += std::fabs(s);
  steps_.clear();
  const bool wasDrag = drag_;
  drag_ = false;
  if (!wasDrag) return End::None;
  // A quick flick moves even when short: four last steps of 20 make 80, above kFlick, though half
  // a page is 540.
  const bool revert = (sum < kFlick && std::fabs(dragDistance_) <= width_ * 0.5f) || (!hasPrior_ && dragDistance_ < 0) ||
                      (!hasNext_ && dragDistance_ > 0) || dragDistance_ == 0;
  return revert ? End::Revert : End::Move;
}
