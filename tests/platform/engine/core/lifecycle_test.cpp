/*
 * Drives game objects and Recorder components through stepped frames and compares the logged
 * callbacks with exact expected sequences. Creating, activating and adding act at once and show in
 * the log before any step, while Start, the updates and the freeing of destroyed objects wait for
 * Engine::Step. Cases clear the log between stages so that a comparison covers only what the last
 * stage added. The remaining cases check weak handles, lookup, and the rules for parenting.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/weak_link.h"
#include "platform/engine/world.h"
#include "tests/platform/engine/core/recorder.h"

using engine::GameObject;
using engine_test::Log;
using engine_test::Recorder;

namespace {

class Lifecycle : public ::testing::Test {
 protected:
  Log log;  // declared first: the engine's shutdown still writes into it
  // Time moves by the seconds handed to Step, so no case depends on how fast the machine runs.
  engine::Engine engine{std::make_shared<engine::SteppedClock>()};
};

TEST_F(Lifecycle, OrderFromAddToDestroy) {
  GameObject* go = GameObject::Create("a");
  go->AddComponent<Recorder>(&log, "a");
  EXPECT_EQ(log, (Log{"a:Awake", "a:OnEnable"}));
  // Two frames show that Start comes once, ahead of the first Update, while Update and LateUpdate
  // repeat.
  engine.Step(2, 0.016);
  EXPECT_EQ(log, (Log{"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate", "a:Update", "a:LateUpdate"}));
  log.clear();
  GameObject::Destroy(go);
  EXPECT_TRUE(log.empty()) << "destroy is deferred to the end of the frame";
  engine.Step(1, 0.016);
  EXPECT_EQ(log, (Log{"a:OnDisable", "a:OnDestroy"})) << "a marked object gets no more updates";
}

TEST_F(Lifecycle, InactiveObjectAwakesOnFirstActivation) {
  GameObject* go = GameObject::Create("a");
  // Switched off before the component is added, so AddComponent holds back even Awake.
  go->SetActive(false);
  go->AddComponent<Recorder>(&log, "a");
  engine.Step(1, 0.016);
  EXPECT_TRUE(log.empty());
  go->SetActive(true);
  EXPECT_EQ(log, (Log{"a:Awake", "a:OnEnable"}));
  // Off and on again with no frame in between: OnEnable repeats but Awake does not, and Start is
  // still owed to the next frame.
  go->SetActive(false);
  go->SetActive(true);
  EXPECT_EQ(log, (Log{"a:Awake", "a:OnEnable", "a:OnDisable", "a:OnEnable"}));
  log.clear();
  engine.Step(1, 0.016);
  EXPECT_EQ(log, (Log{"a:Start", "a:Update", "a:LateUpdate"})) << "a late activation still starts";
}

TEST_F(Lifecycle, ParentDeactivationReachesChildren) {
  GameObject* parent = GameObject::Create("p");
  GameObject* child = GameObject::Create("c", parent);
  child->AddComponent<Recorder>(&log, "c");
  parent->SetActive(false);
  // The child's own flag stays true while its parent is off. That is what lets the parent's
  // reactivation bring the child back without touching it.
  EXPECT_FALSE(child->ActiveInHierarchy());
  EXPECT_TRUE(child->ActiveSelf());
  parent->SetActive(true);
  EXPECT_EQ(log, (Log{"c:Awake", "c:OnEnable", "c:OnDisable", "c:OnEnable"}));
}

TEST_F(Lifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
  GameObject* go = GameObject::Create("a");
  auto* first = go->AddComponent<Recorder>(&log, "a");
  engine.Step(1, 0.016);
  bool added = false;
  first->on_update = [&] {
    // The hook runs on every Update, so without this guard the second step would add another
    // component.
    if (added) return;
    added = true;
    go->AddComponent<Recorder>(&log, "b");
  };
  log.clear();
  engine.Step(1, 0.016);
  // Awake and OnEnable run inside AddComponent, in the middle of a's Update. The new component
  // then sits out the rest of the frame, LateUpdate included.
  EXPECT_EQ(log, (Log{"a:Update", "b:Awake", "b:OnEnable", "a:LateUpdate"}));
  log.clear();
  engine.Step(1, 0.016);
  // b's Start comes before the whole Update pass, not just before its own Update; within each pass
  // the components keep the order they were added in.
  EXPECT_EQ(log, (Log{"b:Start", "a:Update", "b:Update", "a:LateUpdate", "b:LateUpdate"}));
}

TEST_F(Lifecycle, DestroyRunsChildrenFirstAndComponentsInReverse) {
  GameObject* parent = GameObject::Create("p");
  parent->AddComponent<Recorder>(&log, "p1");
  parent->AddComponent<Recorder>(&log, "p2");
  GameObject::Create("c", parent)->AddComponent<Recorder>(&log, "c");
  log.clear();
  GameObject::Destroy(parent);
  engine.Step(1, 0.016);
  // The child goes first, then p2 before p1, the reverse of adding. Each component gets OnDisable
  // and OnDestroy back to back, rather than all the disables first.
  EXPECT_EQ(log, (Log{"c:OnDisable", "c:OnDestroy", "p2:OnDisable", "p2:OnDestroy", "p1:OnDisable", "p1:OnDestroy"}));
  EXPECT_EQ(engine::World::Get().ObjectCount(), 0u);
}

TEST_F(Lifecycle, WeakHandleReadsEmptyAfterDestroy) {
  GameObject* go = GameObject::Create("a");
  auto* rec = go->AddComponent<Recorder>(&log, "a");
  engine::Weak<GameObject> weak_go(go);
  engine::Weak<Recorder> weak_rec(rec);
  GameObject::Destroy(go);
  EXPECT_TRUE(weak_go) << "still allocated until the flush";
  EXPECT_FALSE(weak_go.Alive()) << "but marked";
  engine.Step(1, 0.016);
  // The flush empties the component's handle together with its object's, though only the object
  // was passed to Destroy.
  EXPECT_EQ(weak_go.Get(), nullptr);
  EXPECT_EQ(weak_rec.Get(), nullptr);
  // A new object reusing the slot is not reachable through the old handle.
  GameObject* other = GameObject::Create("b");
  EXPECT_EQ(weak_go.Get(), nullptr);
  EXPECT_EQ(engine::Weak<GameObject>(other).Get(), other);
}

// An interface a component implements beside Object, held weakly: empty once the component
// is freed, like a Weak<T>; and one kept by shared owners, empty once the last one lets go.
struct Listener {
  virtual ~Listener() = default;
  virtual int Heard() = 0;
};
// Answers 1 where SharedListener answers 2, so a case can tell which implementer a link reached.
struct ListeningComponent : engine::Component, Listener {
  const char* TypeName() const override { return "ListeningComponent"; }
  int Heard() override { return 1; }
};
struct SharedListener : Listener {
  int Heard() override { return 2; }
};

TEST_F(Lifecycle, WeakLinkReadsEmptyOnceItsImplementerIsGone) {
  // A link made from nothing, from a null pointer or from an empty shared_ptr is valid to hold and
  // reads as null.
  EXPECT_EQ(engine::WeakLink<Listener>().Get(), nullptr);
  EXPECT_EQ(engine::WeakLink<Listener>(nullptr).Get(), nullptr);
  EXPECT_EQ(engine::WeakLink<Listener>(std::shared_ptr<SharedListener>()).Get(), nullptr);

  GameObject* go = GameObject::Create("a");
  engine::WeakLink<Listener> byHandle(go->AddComponent<ListeningComponent>());
  ASSERT_TRUE(byHandle);
  EXPECT_EQ(byHandle->Heard(), 1);
  GameObject::Destroy(go);
  EXPECT_TRUE(byHandle) << "still allocated until the flush";
  engine.Step(1, 0.016);
  EXPECT_FALSE(byHandle);
  GameObject::Create("b")->AddComponent<ListeningComponent>();
  EXPECT_FALSE(byHandle) << "not the object that reuses the slot";

  auto shared = std::make_shared<SharedListener>();
  engine::WeakLink<Listener> byCount(shared);
  // The second owner separates the two resets: dropping the first must leave the link usable,
  // dropping the last must empty it. The link itself keeps nothing alive.
  auto second = shared;
  shared.reset();
  ASSERT_TRUE(byCount) << "one owner is left";
  EXPECT_EQ(byCount->Heard(), 2);
  second.reset();
  EXPECT_FALSE(byCount);
}

TEST_F(Lifecycle, DestroyCallbacksRunAfterOnDestroy) {
  GameObject* go = GameObject::Create("a");
  go->AddComponent<Recorder>(&log, "a");
  go->OnDestroyed([&] { log.push_back("disposed"); });
  GameObject::Destroy(go);
  engine.Step(1, 0.016);
  // The log still holds Awake and OnEnable from the setup, so only its last two entries are
  // compared.
  EXPECT_EQ(log.back(), "disposed");
  EXPECT_EQ(log[log.size() - 2], "a:OnDestroy");
}

TEST_F(Lifecycle, FindByNamePathAndType) {
  GameObject* root = GameObject::Create("Root");
  GameObject* a = GameObject::Create("A", root);
  GameObject* b = GameObject::Create("B", a);
  b->AddComponent<Recorder>(&log, "b");
  // Find follows a slash-separated path below the object and FindDeep takes a bare name at any
  // depth. FindInWorld accepts both a full path from a root and a bare name.
  EXPECT_EQ(root->Find("A/B"), b);
  EXPECT_EQ(root->Find("A/missing"), nullptr);
  EXPECT_EQ(root->FindDeep("B"), b);
  EXPECT_EQ(GameObject::FindInWorld("Root/A/B"), b);
  EXPECT_EQ(GameObject::FindInWorld("B"), b);
  EXPECT_EQ(GameObject::FindObjectOfType<Recorder>(), b->GetComponent<Recorder>());
  // The search starts at the object itself: neither A nor Root has a Recorder, so b's own is
  // found.
  EXPECT_EQ(b->GetComponentInParent<Recorder>(), b->GetComponent<Recorder>());
}

TEST_F(Lifecycle, RefusesCyclicParenting) {
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B", a);
  // Both calls would close a loop, b under itself and a under its own child. They are refused
  // without an error and leave the tree as it was, with a as root and b below it.
  b->SetParent(b);
  a->SetParent(b);
  EXPECT_EQ(b->Parent(), a);
  EXPECT_EQ(a->Parent(), nullptr);
}

TEST_F(Lifecycle, DestroyedComponentAloneLeavesObject) {
  GameObject* go = GameObject::Create("a");
  auto* rec = go->AddComponent<Recorder>(&log, "a");
  // Only the component is marked, so go stays valid and can be queried after the flush.
  engine::Component::Destroy(rec);
  engine.Step(1, 0.016);
  EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(go->ComponentCount(), 0u);
  EXPECT_EQ(log, (Log{"a:Awake", "a:OnEnable", "a:OnDisable", "a:OnDestroy"}));
}

}  // namespace
