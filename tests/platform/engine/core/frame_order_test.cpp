#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/frame_hook.h"
#include "platform/engine/game_object.h"
#include "tests/platform/engine/core/recorder.h"

using engine::GameObject;
using engine::Phase;
using engine_test::Log;

namespace {

class FrameOrder : public ::testing::Test {
 protected:
  Log log;
  engine::Engine engine{std::make_shared<engine::SteppedClock>()};
};

// Overrides that call the base version, with the override public, protected or private: the
// frame loop must keep calling each of them.
struct PublicBaseCaller : engine::Component {
  int fixed = 0, update = 0, late = 0;
  void FixedUpdate() override {
    Component::FixedUpdate();
    ++fixed;
  }
  void Update() override {
    Component::Update();
    ++update;
  }
  void LateUpdate() override {
    Component::LateUpdate();
    ++late;
  }
};
class PrivateBaseCaller : public engine::Component {
 public:
  int fixed = 0, update = 0, late = 0;

 private:
  void FixedUpdate() override {
    Component::FixedUpdate();
    ++fixed;
  }
  void Update() override {
    Component::Update();
    ++update;
  }
  void LateUpdate() override {
    Component::LateUpdate();
    ++late;
  }
};
// Inherits its overrides from a base class.
struct InheritedCaller final : PublicBaseCaller {};

template <class T>
void ExpectEveryPhaseEveryFrame(engine::Engine& engine) {
  auto* c = GameObject::Create("o")->AddComponent<T>();
  engine.Step(1, 0.02);  // the first frame starts it; FixedUpdate needs a started component
  engine.Step(3, 0.02);
  EXPECT_EQ(c->fixed, 3);
  EXPECT_EQ(c->update, 4);
  EXPECT_EQ(c->late, 4);
}

TEST_F(FrameOrder, AnOverrideCallingTheBaseKeepsRunning) {
  ExpectEveryPhaseEveryFrame<PublicBaseCaller>(engine);
  ExpectEveryPhaseEveryFrame<PrivateBaseCaller>(engine);
  ExpectEveryPhaseEveryFrame<InheritedCaller>(engine);
  // Added through the untyped path the class is unknown: every phase is called.
  auto* untyped = static_cast<PublicBaseCaller*>(
      GameObject::Create("u")->AddComponentPtr(std::make_unique<PublicBaseCaller>()));
  engine.Step(2, 0.02);
  EXPECT_EQ(untyped->update, 2);
}

class PhaseRecorder : public engine::Component {
 public:
  explicit PhaseRecorder(Log* log) : log_(log) {}

 protected:
  void Start() override { log_->push_back("start"); }
  void FixedUpdate() override { log_->push_back("fixed"); }
  void Update() override { log_->push_back("update"); }
  void LateUpdate() override { log_->push_back("late"); }

 private:
  Log* log_;
};

TEST_F(FrameOrder, NetworkRunsAfterInputAndBeforeAnyComponent) {
  // Hooks added in the opposite order of their phases: the phase decides, not the order.
  engine::FrameHook render(Phase::Render, [&] { log.push_back("render"); });
  engine::FrameHook network(Phase::Network, [&] { log.push_back("network"); });
  engine::FrameHook input(Phase::Input, [&] { log.push_back("input"); });
  GameObject::Create("o")->AddComponent<PhaseRecorder>(&log);
  engine.Step(1, 0.02);
  EXPECT_EQ(log, (Log{"input", "network", "start", "update", "late", "render"}));
  log.clear();
  engine.Step(1, 0.02);
  EXPECT_EQ(log, (Log{"input", "network", "fixed", "update", "late", "render"}));
}

TEST_F(FrameOrder, FrameHookEndsWithItsOwner) {
  int runs = 0;
  {
    engine::FrameHook hook(Phase::Network, [&] { ++runs; });
    engine.Step(1, 0.02);
    EXPECT_TRUE(hook.Registered());
    engine::FrameHook moved = std::move(hook);
    EXPECT_FALSE(hook.Registered());
    engine.Step(1, 0.02);
  }
  engine.Step(1, 0.02);
  EXPECT_EQ(runs, 2);

  // A hook removed by an earlier hook of the same phase does not run in that frame.
  engine::FrameHook second;
  engine::FrameHook first(Phase::Network, [&] { second.Reset(); });
  second = engine::FrameHook(Phase::Network, [&] { ++runs; });
  engine.Step(1, 0.02);
  EXPECT_EQ(runs, 2);
}

}  // namespace
