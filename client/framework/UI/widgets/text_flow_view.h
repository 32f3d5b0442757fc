#pragma once
// A ticker: its items move at a steady speed and jump back once past the edge.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/rx/disposable.h"

class TextFlowView : public engine::Component {
 public:
  const char* TypeName() const override { return "TextFlowView"; }
  engine::Vec3 flowSpeed;
  std::vector<engine::Weak<engine::GameObject>> FlowLists;
  engine::Vec2 limitPos, jumpPos;
  rx::Disposable dispose;

  void StartFlow();
  void FinishFlow() { dispose.Dispose(); }

 protected:
  void Awake() override;
  void OnDestroy() override { dispose.Dispose(); }
};
