/*
 * Moves a list of objects along flowSpeed on a repeating timer and puts each one that reaches the
 * limit back at a fixed position. Awake works out both the limit and that position, so it must run
 * before StartFlow.
 */
#include "client/framework/UI/widgets/text_flow_view.h"

#include "platform/engine/time.h"
#include "platform/rx/timers.h"

using engine::Vec2;
using engine::Weak;

void TextFlowView::Awake() {
  const Vec2 size = GetTransform().Size();
  // With width 300 and an x speed of -50, the x limit is -300.
  limitPos = {flowSpeed.x > 0 ? size.x : -size.x, flowSpeed.y > 0 ? size.y : -size.y};
  if (!FlowLists.empty())
    if (auto* last = FlowLists.back().Get()) jumpPos = last->GetTransform().LocalPosition().XY();
}

void TextFlowView::StartFlow() {
  // Ends an earlier flow, so that calling twice does not move the items twice as fast.
  dispose.Dispose();
  Weak<TextFlowView> self(this);
  dispose = rx::Interval(engine::Time::DeltaTime(), this).Subscribe([self](const int64_t&) {
    auto* s = self.Get();
    const float dt = static_cast<float>(engine::Time::DeltaTime());
    for (auto& w : s->FlowLists) {
      auto* o = w.Get();
      if (!o) continue;
      engine::Vec3 p = o->GetTransform().LocalPosition() + s->flowSpeed * dt;
      const engine::Vec3 f = s->flowSpeed;
      bool wrap = false;
      // One axis decides the jump: y is looked at only when the x speed is zero.
      if (f.x > 0) wrap = p.x >= s->limitPos.x;
      else if (f.x < 0) wrap = p.x <= s->limitPos.x;
      else if (f.y > 0) wrap = p.y >= s->limitPos.y;
      else if (f.y < 0) wrap = p.y <= s->limitPos.y;
      o->GetTransform().SetLocalPosition(wrap ? engine::Vec3{s->jumpPos.x, s->jumpPos.y, 0} : p);
    }
  });
}
