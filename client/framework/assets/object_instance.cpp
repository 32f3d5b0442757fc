#include "client/framework/assets/object_instance.h"

#include <memory>

#include "platform/engine/frame_timer.h"
#include "platform/engine/templates/template.h"
#include "platform/rx/frame_source.h"

namespace {

// Runs `fn` once per frame while the owner lives, after `first` seconds and then every
// `period` seconds of game time (at most once per frame).
rx::Disposable Every(engine::Lifetime owner, double first, double period, std::function<bool()> fn) {
  auto timer = std::make_shared<engine::FrameTimer>();
  auto due = std::make_shared<double>(first);
  return rx::detail::AddFrameWork(owner, [=] {
    const double elapsed = timer->Advance();
    if (!timer->Reached(*due)) return true;
    *due += period > 0 ? period : 0;
    if (*due <= elapsed) *due = elapsed;  // a long frame skips the periods it passed
    return fn();
  });
}

}  // namespace

void ObjectInstance::OnEnable() {
  if (started_ || !Repeating) return;
  started_ = true;
  repeat_ = Every(this, StartTime, RepeatTime, [this] {
    RepeatInstance();
    return true;
  });
}

engine::GameObject* ObjectInstance::RepeatInstance() {
  engine::GameObject* source = Object.Get();
  if (!source || !Owner()) return nullptr;
  engine::GameObject* copy = engine::Instantiate(source, nullptr);
  if (!copy) return nullptr;
  copy->GetTransform().SetWorldPosition(Owner()->GetTransform().WorldPosition());
  copy->GetTransform().SetLocalEuler({0, 0, 0});
  engine::Weak<engine::GameObject> ref(copy);
  // Owned by the copy: a copy destroyed earlier takes its removal with it.
  Every(copy, DestroyTimeDelay, 0, [ref] {
    if (engine::GameObject* o = ref.Get()) engine::GameObject::Destroy(o);
    return false;
  });
  return copy;
}
