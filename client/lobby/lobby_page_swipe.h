#pragma once
// The pager's swipe gesture without the screen: where a drag began, the last few drag steps,
// and the decision at its end (move to a neighbour, spring back, or the exit question of the
// back gesture at the lower rim). Positions are screen pixels, y from the bottom.
#include <cstdint>
#include <deque>

class LobbyPageSwipe {
 public:
  enum class End { None, Move, Revert, AskQuit };
  static constexpr float kRim = 80.f;
  static constexpr float kFlick = 75.f;
  static constexpr int kKeptSteps = 4;

  LobbyPageSwipe(float pageWidth, float screenWidth, float screenHeight)
      : width_(pageWidth), screenW_(screenWidth), screenH_(screenHeight) {}

  // The page in view and whether it has neighbours, fixed when the drag begins.
  void Begin(float x, float y, bool hasPrior, bool hasNext);
  // Returns true on the first drag step of a swipe (the neighbours are placed then).
  bool Drag(float x);
  End Finish();

  bool IsBackGesture() const { return tryQuit_; }
  bool IsDragging() const { return drag_; }
  float DragDistance() const { return dragDistance_; }  // > 0: towards the next page
  // The last step's movement for the neighbours (0 when they stay).
  float NeighbourStep() const { return neighbourStep_; }
  // Darkening of the page in view (0 towards a side without a page).
  float FadeAlpha() const;
  int Direction() const { return dragDistance_ > 0 ? 1 : (dragDistance_ < 0 ? -1 : 0); }

 private:
  float width_, screenW_, screenH_;
  bool tryQuit_ = false;
  int tryQuitCount_ = 0;
  bool drag_ = false;
  bool hasPrior_ = false, hasNext_ = false;
  float downX_ = 0, curX_ = 0, priorX_ = 0, dragDistance_ = 0, neighbourStep_ = 0;
  std::deque<float> steps_;
};
