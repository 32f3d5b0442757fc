/*
 * Turns queued raw pointer events into handler calls on scene objects. The sink set by Install
 * only queues; the Input-phase hook drains the queue through Dispatch and then lets Tick look for
 * long presses. A press raycasts once and stores its targets in a Pointer entry keyed by pointer
 * id; moves and the release use that entry, and the release removes it. Handlers may reset the
 * input or inject events, so the entry is looked up again after handlers run, before it is used
 * further.
 */
#include "platform/engine/input/pointer_input.h"

#include <algorithm>

#include "platform/engine/clock.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/graphic.h"

namespace engine::input {

namespace {

// Calls `call` on every active, enabled component of the object that implements H. The list
// is snapshotted by handle first, so handlers may add, remove or destroy components.
template <class H, class F>
void Send(const Weak<GameObject>& target, F&& call) {
  GameObject* o = target.Get();
  if (!o || o->IsDestroying()) return;
  std::vector<Weak<Component>> handlers;
  for (size_t i = 0; i < o->ComponentCount(); ++i)
    if (Component* c = o->ComponentAt(i); c && dynamic_cast<H*>(c)) handlers.emplace_back(c);
  for (auto& w : handlers) {
    Component* c = w.Get();
    // Checked again for each handler, because an earlier one in the list may have disabled,
    // destroyed or deactivated this one.
    if (!c || c->IsDestroying() || !c->IsActiveAndEnabled()) continue;
    call(*dynamic_cast<H*>(c));
  }
}

// One enabled group with BlocksRaycasts off, on the object or any ancestor, takes the whole
// subtree under it out of raycasts.
bool GroupsLetThrough(const GameObject* o) {
  for (; o; o = o->Parent())
    for (auto* g : o->GetComponents<ui::CanvasGroup>())
      if (g->Enabled() && !g->BlocksRaycasts()) return false;
  return true;
}

bool FiltersAllow(GameObject* o, Vec2 p) {
  for (; o; o = o->Parent())
    for (size_t i = 0; i < o->ComponentCount(); ++i) {
      Component* c = o->ComponentAt(i);
      auto* f = dynamic_cast<RaycastFilter*>(c);
      if (f && c->IsActiveAndEnabled() && !f->IsRaycastLocationValid(p)) return false;
    }
  return true;
}

}  // namespace

PointerInput& PointerInput::Get() {
  static PointerInput input;
  return input;
}

// Walks canvases and their graphics in reverse draw order, so the topmost one wins. A graphic that
// is rejected does not end the search; what lies beneath it can still be hit.
GameObject* PointerInput::RaycastCanvases(Vec2 p) {
  auto canvases = ui::Canvas::AllInDrawOrder();
  for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
    Vec2 world;
    if (!(*c)->ScreenToWorld(p, world)) continue;  // drawn into a texture or outside its camera
    auto graphics = (*c)->GraphicsInDrawOrder();
    for (auto g = graphics.rbegin(); g != graphics.rend(); ++g) {
      ui::Graphic* gr = *g;
      if (!gr->RaycastTarget() || !gr->IsActiveAndEnabled()) continue;
      if (!gr->HitTest(world)) continue;
      GameObject* o = gr->Owner();
      if (!GroupsLetThrough(o) || !FiltersAllow(o, world)) continue;
      return o;
    }
  }
  return nullptr;
}

GameObject* PointerInput::Raycast(Vec2 p) const { return raycaster_ ? raycaster_(p) : RaycastCanvases(p); }

GameObject* PointerInput::Selected() const { return selected_.Get(); }

void PointerInput::Install(Engine& engine) {
  Uninstall();
  engine_ = &engine;
  SetPointerSink([this](const PointerEvent& e) { queued_.push_back(e); });
  // The queue is moved out first, so events emitted by handlers wait for the next frame instead of
  // growing the list being walked. Tick comes last: a release in this batch removes its pointer
  // before the hold time is tested.
  hook_ = engine.AddHook(Phase::Input, [this] {
    auto events = std::move(queued_);
    queued_.clear();
    for (const auto& e : events) Dispatch(e);
    Tick(GetClock().MonotonicSeconds());
  });
}

void PointerInput::Uninstall() {
  // The stored engine may already be gone, so its pointer is compared with the current one before
  // it is used.
  if (engine_ && Engine::Current() == engine_) engine_->RemoveHook(hook_);
  if (engine_) SetPointerSink(nullptr);
  engine_ = nullptr;
  hook_ = 0;
  queued_.clear();
}

// Drops presses without sending up or end-drag. dispatching_ is left alone, so a Dispatch that is
// still running finishes normally.
void PointerInput::Reset() {
  pointers_.clear();
  selected_.Reset();
  deferred_.clear();
  queued_.clear();
}

void PointerInput::Dispatch(const PointerEvent& event) {
  // An event dispatched from inside a handler waits until the current one is done, so handlers for
  // different events never nest; the outermost call drains them in order.
  if (dispatching_) {
    deferred_.push_back(event);
    return;
  }
  dispatching_ = true;
  DispatchNow(event);
  while (!deferred_.empty()) {
    PointerEvent next = deferred_.front();
    deferred_.pop_front();
    DispatchNow(next);
  }
  dispatching_ = false;
}

void PointerInput::DispatchNow(const PointerEvent& e) {
  switch (e.kind) {
    case PointerEvent::Down: OnDown(e); break;
    case PointerEvent::Move: OnMove(e); break;
    case PointerEvent::Up: OnUp(e); break;
  }
}

void PointerInput::OnDown(const PointerEvent& e) {
  // Without multi-touch, a second pointer is ignored while another is down.
  if (!multi_touch_ && !pointers_.empty() && !pointers_.count(e.pointer_id)) return;
  if (pointers_.count(e.pointer_id)) {
    // A press without its release (a lost event): finish the old one first.
    PointerEvent up = e;
    up.kind = PointerEvent::Up;
    up.position = pointers_[e.pointer_id].data.position;
    OnUp(up);
  }
  last_press_ = e.position;
  ++press_count_;
  GameObject* hit = Raycast(e.position);
  Pointer p;
  p.data.pointer_id = e.pointer_id;
  p.data.position = p.data.press_position = e.position;
  p.data.press_real_time = e.real_time;
  p.data.eligible_for_click = true;
  p.data.press_object = hit;
  p.data.current_object = hit;
  // Each kind of handler is resolved separately, and only at the press. For a button inside a
  // scroll view, the click target can be the button while the drag target is the scroll view.
  p.up_target = FindHandlerObject<PointerUpHandler>(hit);
  p.click_target = FindHandlerObject<PointerClickHandler>(hit);
  p.drag_target = FindHandlerObject<DragHandler>(hit);
  p.long_target = FindHandlerObject<LongPressHandler>(hit);
  Weak<GameObject> down_target = FindHandlerObject<PointerDownHandler>(hit);
  pointers_[e.pointer_id] = p;

  // Selection follows the press: the previous selection hears that it lost it.
  Weak<GameObject> now_selected = down_target ? down_target : p.click_target;
  // selected_ is updated before the old object is told, so Selected() already gives the new one
  // inside OnDeselect.
  if (selected_.Get() && !(selected_ == now_selected)) {
    Weak<GameObject> old = selected_;
    selected_ = now_selected;
    PointerEventData d = p.data;
    Send<DeselectHandler>(old, [&](DeselectHandler& h) { h.OnDeselect(d); });
  } else {
    selected_ = now_selected;
  }

  auto it = pointers_.find(e.pointer_id);
  if (it == pointers_.end()) return;
  // Handlers get copies: they may reset the input or inject events while they run.
  PointerEventData d = it->second.data;
  Send<PointerDownHandler>(down_target, [&](PointerDownHandler& h) { h.OnPointerDown(d); });
  it = pointers_.find(e.pointer_id);
  if (it == pointers_.end()) return;
  d = it->second.data;
  Weak<GameObject> drag = it->second.drag_target;
  Send<InitializePotentialDragHandler>(drag, [&](InitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
}

void PointerInput::OnMove(const PointerEvent& e) {
  auto it = pointers_.find(e.pointer_id);
  if (it == pointers_.end()) return;  // hover is not tracked
  Pointer& p = it->second;
  p.data.delta = e.position - p.data.position;
  p.data.position = e.position;
  p.data.current_object = Raycast(e.position);
  if (!p.data.dragging) {
    // With a threshold of 10, straight moves to 4 and then 12 units from the press do nothing at
    // first, then begin the drag with delta 12, followed by OnDrag with delta 8.
    if ((e.position - p.data.press_position).Length() < drag_threshold_) return;
    // Nothing restores this flag, so moving back to the press point does not bring the click back,
    // even when there is no drag target.
    p.data.eligible_for_click = false;
    if (!p.drag_target.Alive()) return;
    p.data.dragging = true;
    PointerEventData begin = p.data;
    begin.delta = e.position - p.data.press_position;
    Weak<GameObject> begin_target = p.drag_target;
    Send<BeginDragHandler>(begin_target, [&](BeginDragHandler& h) { h.OnBeginDrag(begin); });
    it = pointers_.find(e.pointer_id);
    if (it == pointers_.end()) return;
  }
  PointerEventData d = it->second.data;
  Weak<GameObject> target = it->second.drag_target;
  Send<DragHandler>(target, [&](DragHandler& h) { h.OnDrag(d); });
}

void PointerInput::OnUp(const PointerEvent& e) {
  auto it = pointers_.find(e.pointer_id);
  if (it == pointers_.end()) return;
  // The pointer leaves the table first, so handlers see the touch count without it.
  Pointer p = std::move(it->second);
  pointers_.erase(it);
  p.data.delta = e.position - p.data.position;
  p.data.position = e.position;
  GameObject* hit = Raycast(e.position);
  p.data.current_object = hit;
  // Measured again here because the pointer may have travelled without a move event in between.
  if ((e.position - p.data.press_position).Length() >= drag_threshold_) p.data.eligible_for_click = false;

  Send<PointerUpHandler>(p.up_target, [&](PointerUpHandler& h) { h.OnPointerUp(p.data); });
  GameObject* click = p.click_target.Get();
  // The release must land on the click target or one of its descendants, not necessarily on the
  // graphic that was pressed. OnPointerUp shares p.data, so it can still clear the flag.
  if (p.data.eligible_for_click && click && !click->IsDestroying() && hit && (hit == click || hit->IsChildOf(click)))
    Send<PointerClickHandler>(p.click_target, [&](PointerClickHandler& h) { h.OnPointerClick(p.data); });
  if (p.data.dragging) {
    p.data.dragging = false;
    Send<EndDragHandler>(p.drag_target, [&](EndDragHandler& h) { h.OnEndDrag(p.data); });
  }
}

// Works only between press and release, while the pointer is in the table. Press and move handlers
// get copies of the data, so clearing the flag there has no effect; this changes the stored one.
void PointerInput::CancelClick(int pointer_id) {
  auto it = pointers_.find(pointer_id);
  if (it != pointers_.end()) it->second.data.eligible_for_click = false;
}

void PointerInput::Tick(double real_now) {
  std::vector<int> due;
  for (auto& [id, p] : pointers_)
    if (!p.long_fired && p.long_target.Alive() && real_now - p.data.press_real_time >= kLongPressSeconds - 1e-9)
      due.push_back(id);
  for (int id : due) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) continue;
    // Set before the call so the press fires only once. Click eligibility is untouched: a handler
    // that wants no click at the release must call CancelClick.
    it->second.long_fired = true;
    PointerEventData d = it->second.data;
    Send<LongPressHandler>(it->second.long_target, [&](LongPressHandler& h) { h.OnLongPress(d); });
  }
}

}  // namespace engine::input
