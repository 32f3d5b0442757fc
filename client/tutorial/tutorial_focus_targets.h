#pragma once
// Where each focus step of the script points, whether it waits for a tap, and what the tap
// does before (and after) it completes the step, as the real element would have done.
#include <functional>

#include "client/data/enums.h"
#include "client/data/small_meta_data.h"
#include "client/tutorial/tutorial_screen.h"

class EnterpriseSubHandView;
class FieldDummy;
class TowerFieldView;
class TutorialView;

struct FocusPlan {
  engine::GameObject* target = nullptr;
  bool useTouch = false;
  // No target can exist for the step: nothing is shown and the script stops there.
  bool halts = false;
  std::function<void()> before;  // runs on completion, before the step completes
  std::function<void()> after;   // runs after the step has completed
};

class TutorialFocusTargets {
 public:
  static constexpr double kScrollSeconds = 0.5;  // a scrolled card settles before it is shown

  TutorialFocusTargets(TutorialScreen screen, RacesType localSide) : screen_(screen), local_(localSide) {}

  FocusPlan Plan(const TutorialData& step) const;
  // Shows the step's focus on `view` (a Demon card focus scrolls the card into view first).
  void ActionFocus(TutorialData& step, std::function<void()> complete, TutorialView& view) const;

 private:
  TowerFieldView* Tower() const;
  EnterpriseSubHandView* BoardSubHand() const;
  EnterpriseSubHandView* DemonHandSubHand() const;
  FieldDummy* LaneObject(const TutorialData& step) const;
  void Show(TutorialData& step, const FocusPlan& plan, std::function<void()> complete, TutorialView& view) const;

  TutorialScreen screen_;
  RacesType local_;
};
