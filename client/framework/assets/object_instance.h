#pragma once
// Scene content that spawns copies of a template object on a timer: after StartTime seconds
// and then every RepeatTime seconds a copy appears at this object's world position with no
// rotation, and is destroyed DestroyTimeDelay seconds later. The timers belong to this
// component (the repeat) and to each copy (its removal), so nothing outlives its object.
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/rx/disposable.h"

class ObjectInstance : public engine::Component {
 public:
  const char* TypeName() const override { return "ObjectInstance"; }

  engine::Weak<engine::GameObject> Object;  // the template object
  bool Repeating = true;
  double RepeatTime = 2;
  double StartTime = 0;
  double DestroyTimeDelay = 2;

  // Makes one copy now and schedules its removal; null without a template object.
  engine::GameObject* RepeatInstance();

 protected:
  void OnEnable() override;
  void OnDestroy() override { repeat_.Dispose(); }

 private:
  bool started_ = false;
  rx::Disposable repeat_;
};
