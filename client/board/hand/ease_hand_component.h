#pragma once
// A pointing hand that springs out to `toPosition` and eases back, one second each way with a
// one-second rest, for as long as the component is enabled. Screen templates place it.
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/task/cancellation.h"

class EaseHandComponent : public engine::Component {
 public:
  const char* TypeName() const override { return "EaseHandComponent"; }
  engine::Weak<engine::GameObject> BoxObject;
  engine::Vec3 toPosition;  // the far point, as an offset
  bool loop = false;
  engine::Vec3 prevPosition;
  task::CancellationTokenSource s_cts;

  // Starts the loop unless it runs already.
  void InitMove();
  void SetMove(float ease);

 protected:
  void OnEnable() override { InitMove(); }
  void OnDisable() override;
  void OnDestroy() override { loop = false; }
};
