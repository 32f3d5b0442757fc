/*
 * Keeps a list of arrow objects of which ShowArrow leaves one visible; the order of the list must
 * match the numbers in StateArrow.
 */
#pragma once
// Shows one direction arrow of a set.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

class ArrowDirSetting : public engine::Component {
 public:
  enum class StateArrow { None = -1, Right = 1, Left = 2, Top = 3, Bottom = 4 };
  const char* TypeName() const override { return "ArrowDirSetting"; }
  // Filled by index: Right at 1, Left at 2, Top at 3, Bottom at 4. Empty entries are skipped.
  std::vector<engine::Weak<engine::GameObject>> go_Arrow;

  void Init() { AllClear(); }
  void AllClear();
  void ShowArrow(StateArrow arrow);
};
