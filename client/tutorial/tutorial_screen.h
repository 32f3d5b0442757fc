#pragma once
// The parts of the match screen the tutorial and the guide point at: the local board
// presenter and hand, and the HUD's anchors (the asset bar's credit, SP, SP-to-credit button
// and cost; the top bar's score). Read from the match presenter; empty until the match loaded.
#include <functional>

namespace engine {
class GameObject;
}
class EnterpriseHandPresenter;
class FieldPresenter;
class HandPresenter;
class RunnerHandPresenter;
class SkylatchPresenter;

struct TutorialScreen {
  FieldPresenter* field = nullptr;
  HandPresenter* hand = nullptr;
  RunnerHandPresenter* runnerHand = nullptr;  // the local hand when it is the Runner's
  EnterpriseHandPresenter* demonHand = nullptr;  // the local hand when it is the Demon's
  engine::GameObject* focusCredit = nullptr;
  engine::GameObject* focusAP = nullptr;
  engine::GameObject* focusChangeAP = nullptr;
  engine::GameObject* focusCost = nullptr;
  engine::GameObject* focusScore = nullptr;
  // The asset bar's arrow beside the SP-to-credit button.
  std::function<void(bool)> setManaGuide;

  static TutorialScreen Of(const SkylatchPresenter& presenter);
};
