// Every kind of frame work against every owner event: an ending owner stops the work at once
// (inside its teardown, with no further scheduler pass), and a hidden owner pauses it to the frame.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/scheduler.h"
#include "platform/rx/rx.h"
#include "platform/task/tasks.h"
#include "platform/tween/stream.h"
#include "tests/platform/task/task_fixture.h"

namespace {

using engine::GameObject;
using engine::Lifetime;
using task_test::kFrame;
using task_test::TaskTest;

// Record of one run, written through a reference or pointer held by the work, so it has to outlive
// the subscription or task.
struct Probe {
  std::vector<int64_t> frames;  // frames in which the work did something
  bool end_signal = false;      // completion of a stream, cancellation of a wait
  void Hit() { frames.push_back(engine::Time::FrameCount()); }
};

// What keeps the work running: a subscription or a task.
struct Work {
  rx::Disposable subscription;
  // Must be held while the work runs: dropping a task that was not forgotten frees its waiting
  // coroutine, and the loop would stop for a reason unrelated to its owner.
  task::Task<> task;
};

// Waits before each hit, so nothing is recorded in the starting frame. When the owner ends, the
// pending co_await throws OperationCanceled, which leaves the endless loop and is noted as the end
// signal.
task::Task<> DelayLoop(Lifetime owner, Probe* p) {
  try {
    for (;;) {
      co_await task::Delay(kFrame, owner);
      p->Hit();
    }
  } catch (const task::OperationCanceled&) {
    p->end_signal = true;
  }
}

task::Task<> NextFrameLoop(Lifetime owner, Probe* p) {
  try {
    for (;;) {
      co_await task::NextFrame(owner);
      p->Hit();
    }
  } catch (const task::OperationCanceled&) {
    p->end_signal = true;
  }
}

struct Kind {
  const char* name;
  std::function<Work(Lifetime, Probe&)> start;
  // False for the kinds whose start function passes no completion handler; end_signal cannot be
  // set for them.
  bool signals_end;                   // completes or fails when the owner ends
  // Counted from 1 over active frames, so paused frames are left out. The timer's 4 picks the
  // fourth entry of the active list.
  std::optional<int> once_after = {};  // acts once, on this active frame; otherwise every active frame
};

const std::vector<Kind>& Kinds() {
  static const std::vector<Kind> kinds = {
      {"interval",
       [](Lifetime o, Probe& p) { return Work{rx::Interval(kFrame, o).Subscribe([&p](int64_t) { p.Hit(); }), {}}; },
       false},
      {"timer", [](Lifetime o, Probe& p) { return Work{rx::Timer(4 * kFrame, o).Subscribe([&p](int64_t) { p.Hit(); }), {}}; },
       false, 4},
      {"every-update",
       [](Lifetime o, Probe& p) { return Work{rx::EveryUpdate(o).Subscribe([&p](int64_t) { p.Hit(); }), {}}; }, false},
      {"tween",
       [](Lifetime o, Probe& p) {
         // The stream delivers its starting 0 while subscribing. Remembering the creation frame
         // lets the handler ignore that value, so the hits line up with the other kinds, which
         // start one frame later.
         const int64_t made = engine::Time::FrameCount();
         return Work{tween::Stream(10, o).Subscribe(
                         [&p, made](float) {
                           if (engine::Time::FrameCount() != made) p.Hit();  // not the 0 on subscribe
                         },
                         [&p] { p.end_signal = true; }),
                     {}};
       },
       true},
      {"watch",
       [](Lifetime o, Probe& p) {
         return Work{rx::Watch(o, [&p] {
                       // The hit is counted in the getter because the watched value stays 0.
                       // Deliveries would show just the first check, while the getter shows each
                       // frame in which the watch was checked.
                       p.Hit();
                       return 0;
                     }).Subscribe([](int) {}, [&p] { p.end_signal = true; }),
                     {}};
       },
       true},
      {"task Delay", [](Lifetime o, Probe& p) { return Work{{}, DelayLoop(o, &p)}; }, true},
      {"task NextFrame", [](Lifetime o, Probe& p) { return Work{{}, NextFrameLoop(o, &p)}; }, true},
  };
  return kinds;
}

struct Plain : engine::Component {};

enum class OwnerKind { Object, Component };
enum class Event { ComponentRemoved, ObjectDestroyed, ParentDestroyed, Deactivated, SceneLoad };

class OwnedWorkTest : public TaskTest {
 protected:
  GameObject* parent = nullptr;
  GameObject* host = nullptr;
  Plain* component = nullptr;

  // Runs before the test as usual and again for each case of the table, because every case
  // destroys or clears its objects. The pointers are looked up afresh each time, as the earlier
  // ones no longer refer to live objects.
  void SetUp() override {
    auto& scenes = engine::SceneManager::Get();
    scenes.Register("OwnedA", [] {
      GameObject* p = GameObject::Create("Parent");
      GameObject::Create("Host", p)->AddComponent<Plain>();
    });
    scenes.Register("OwnedB", [] {});
    ASSERT_TRUE(scenes.LoadSceneNow("OwnedA"));
    parent = GameObject::FindInWorld("Parent");
    host = GameObject::FindInWorld("Parent/Host");
    ASSERT_NE(host, nullptr);
    component = host->GetComponent<Plain>();
  }
};

TEST_F(OwnedWorkTest, OwnerEventsEndAtOnceOrPauseToTheFrame) {
  const Event events[] = {Event::ComponentRemoved, Event::ObjectDestroyed, Event::ParentDestroyed, Event::Deactivated,
                          Event::SceneLoad};
  const char* event_names[] = {"component removed", "object destroyed", "parent destroyed", "deactivated", "scene load"};
  for (const Kind& kind : Kinds())
    for (OwnerKind owner_kind : {OwnerKind::Object, OwnerKind::Component})
      for (Event event : events) {
        SetUp();
        const std::string label = std::string(kind.name) + " / " +
                                  (owner_kind == OwnerKind::Object ? "object owner" : "component owner") + " / " +
                                  event_names[static_cast<int>(event)];
        SCOPED_TRACE(label);
        // Taken before the work starts, so that returning to this count later proves the work's
        // own scheduler entries are gone.
        const size_t baseline = engine::Scheduler::Main().Count();
        const Lifetime owner = owner_kind == OwnerKind::Object ? Lifetime(host) : Lifetime(component);
        Probe p;
        const int64_t made = Frame();
        Work w = kind.start(owner, p);
        Step(2);
        std::vector<int64_t> active = {made + 1, made + 2};

        // An owner ends with itself or with anything that contains it. The one removal that leaves
        // the work running is that of a component when the object is the owner.
        const bool ends = event != Event::Deactivated &&
                          !(event == Event::ComponentRemoved && owner_kind == OwnerKind::Object);
        switch (event) {
          case Event::ComponentRemoved: engine::Component::Destroy(component); break;
          case Event::ObjectDestroyed: GameObject::Destroy(host); break;
          case Event::ParentDestroyed: GameObject::Destroy(parent); break;
          // The parent is switched off rather than the host, so the pause has to reach the owner
          // through the hierarchy.
          case Event::Deactivated: parent->SetActive(false); break;
          case Event::SceneLoad: engine::SceneManager::Get().LoadSceneNow("OwnedB"); break;
        }
        // Destroy only marks its target. Flushing here carries out the teardown without stepping a
        // frame, so the checks below see what the teardown did by itself. Deactivation destroys
        // nothing, and the scene load is expected to have removed its objects already.
        if (event != Event::Deactivated && event != Event::SceneLoad) engine::World::Get().FlushDestroyed();
        if (ends) {
          // Ended inside the teardown: no pass has run since.
          EXPECT_EQ(engine::Scheduler::Main().Count(), baseline);
          EXPECT_EQ(p.end_signal, kind.signals_end);
          EXPECT_EQ(engine::Lifetime::RegisteredOwnerCount(), 0u);
          // Six more frames give leftover work a chance to show itself; the timer, for one, would
          // have fired on the second of them.
          Step(6);
          active.clear();  // nothing after the event
        } else if (event == Event::Deactivated) {
          Step(4);
          parent->SetActive(true);
          Step(3);
          // The pause covers frames made + 3 to made + 6, so activity resumes at made + 7. The
          // active list is then +1, +2, +7, +8, +9, and the timer's fourth active frame is made +
          // 8.
          for (int64_t f = made + 7; f <= made + 9; ++f) active.push_back(f);
          EXPECT_FALSE(p.end_signal);
        } else {  // removing a component does not end its object's work
          Step(2);
          active.push_back(made + 3);
          active.push_back(made + 4);
          EXPECT_FALSE(p.end_signal);
        }

        std::vector<int64_t> expected;
        if (kind.once_after) {
          if (static_cast<size_t>(*kind.once_after) <= active.size())
            expected.push_back(active[static_cast<size_t>(*kind.once_after) - 1]);
        } else {
          expected = active;
        }
        // Hits up to made + 2 came before the event and are legitimate, so they are removed;
        // whatever remains ran after the owner had ended.
        if (ends) {
          // Only what happened before the event.
          std::erase_if(p.frames, [&](int64_t f) { return f <= made + 2; });
          EXPECT_TRUE(p.frames.empty());
        } else {
          EXPECT_EQ(p.frames, expected);
        }
        w.subscription.Dispose();
        w.task = {};
        engine::World::Get().Clear();
      }
}

// A component removed during a frame's Update ends its work in the pass of that same frame,
// before its teardown, and the work of a sibling component on the same object goes on.
struct RemovesSibling : engine::Component {
  engine::Component* victim = nullptr;
  void Update() override {
    if (victim) engine::Component::Destroy(victim);
    // Cleared so that the removal is requested once and later updates do not touch a destroyed
    // component.
    victim = nullptr;
  }
};

TEST_F(OwnedWorkTest, SiblingWorkSurvivesAComponentRemovedInUpdate) {
  auto* other = host->AddComponent<Plain>();
  int doomed = 0, kept = 0;
  bool doomed_done = false;
  // Both getters return a new number on each call, so the counters equal the checks made. The
  // first step gives 1 and 1; the removal then comes before that frame's check, leaving doomed at
  // 1 while kept rises to 4.
  auto a = rx::Watch(component, [&] { return ++doomed; }).Subscribe([](int) {}, [&] { doomed_done = true; });
  auto b = rx::Watch(other, [&] { return ++kept; }).Subscribe([](int) {});
  Step();
  host->AddComponent<RemovesSibling>()->victim = component;
  Step(3);
  EXPECT_EQ(doomed, 1);
  EXPECT_TRUE(doomed_done);
  EXPECT_EQ(kept, 4);
}

// A scope's work ends with End(), with its parent owner, and pauses with the parent.
TEST_F(OwnedWorkTest, ScopeEndsByItselfOrWithItsParentAndPausesWithIt) {
  int ticks = 0;
  {
    engine::LifetimeScope scope(component);
    auto d = rx::EveryUpdate(scope).Subscribe([&](int64_t) { ++ticks; });
    Step(2);
    host->SetActive(false);
    Step(3);
    host->SetActive(true);
    Step();
    // Two ticks before the pause, none in the three hidden frames and one after it.
    EXPECT_EQ(ticks, 3);
    // Restart ends the work tied to the scope so far, which empties the scheduler, but the scope
    // accepts new work afterwards.
    scope.Restart();
    EXPECT_EQ(engine::Scheduler::Main().Count(), 0u);
    auto again = rx::EveryUpdate(scope).Subscribe([&](int64_t) { ++ticks; });
    Step();
    EXPECT_EQ(ticks, 4);
    engine::Component::Destroy(component);
    engine::World::Get().FlushDestroyed();
    EXPECT_TRUE(scope.Ended());
    EXPECT_EQ(engine::Scheduler::Main().Count(), 0u);
  }
  // Without a parent the scope is not paused by anything here and lasts until End(). The Lifetime
  // taken from it follows the same life: it runs the OnEnd callback and reports the end itself.
  engine::LifetimeScope model;
  Lifetime held = model;
  bool ended = false;
  auto link = held.OnEnd([&] { ended = true; });
  EXPECT_FALSE(held.Paused());
  model.End();
  EXPECT_TRUE(ended);
  EXPECT_TRUE(held.Ended());
}

}  // namespace
