#pragma once
// The process-wide cursor over the tutorial being played: the steps of one side's script and
// the position of the current step. The sequencer (TutorialModel) moves it.
#include <cstdint>
#include <vector>

#include "client/data/enums.h"
#include "client/data/small_meta_data.h"
#include "platform/engine/component.h"

class TutorialDataManager : public engine::Component {
 public:
  const char* TypeName() const override { return "TutorialDataManager"; }

  // Step numbers below the side's base are marked skipped when played.
  static constexpr int64_t kRunnerSkipBase = 90000000;
  static constexpr int64_t kDemonSkipBase = 91000000;

  bool IsPlay = false;
  std::vector<TutorialData> playTutorials;
  int32_t playIndex = 0;
  int64_t SkipId = 0;

  void Init() {}
  // The side's script from the loaded tutorial charts (none loaded: an empty script).
  void LoadTutorial(RacesType side);
  // Plays `steps` from the first one.
  void LoadSteps(const std::vector<TutorialData>& steps);
  // The current step, or null past the end.
  TutorialData* Current();
  // Moves on; whether a step is left.
  bool Next();
  int64_t GetSkipId(RacesType side) const {
    return SkipId + (side == RacesType::Runner ? kRunnerSkipBase : kDemonSkipBase);
  }
  void SetSkipId(int64_t id) { SkipId = id; }
};
