/*
 * Plays clips, animator states and a particle burst on fixture objects, stepping frames of 0.1
 * seconds so that each value and event can be worked out by hand. Clips are parsed from JSON and
 * added to a component by name; playing one applies its first sample at once, and later frames
 * move it on and send its events.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/engine/anim/animation.h"
#include "platform/engine/anim/particle_effect.h"
#include "tests/platform/engine/input/ui_fixture.h"

using engine::GameObject;
using namespace engine::anim;

namespace {

// A parse error is recorded as a failure, but the clip is still returned, so the calling test goes
// on.
Clip MakeClip(const char* json) {
  Clip c;
  EXPECT_TRUE(ParseClip(nlohmann::json::parse(json), c, "test"));
  return c;
}

class AnimationTest : public uitest::UiFixture {};

TEST_F(AnimationTest, ClipPlayedByNameEndsOnTheExpectedFrame) {
  GameObject* go = ImageBox("card", {540, 960}, {100, 100});
  GameObject* icon = ImageBox("Icon", {50, 50}, {10, 10}, go);
  auto* anim = go->AddComponent<Animation>();
  anim->AddClip(MakeClip(R"({"name": "Pop", "length": 0.5,
      "tracks": [{"property": "scale", "keys": [[0, [1, 1, 1]], [0.5, [2, 2, 1]]]},
                 {"path": "Icon", "property": "alpha", "keys": [[0, 0], [0.25, 1]]}],
      "events": [{"time": 0.25, "name": "Hit"}]})"));
  Step();  // started
  std::vector<std::string> log;
  anim->OnEvent().Connect([&](const std::string& e) { log.push_back(e + "@" + std::to_string(engine::Time::FrameCount())); });
  anim->OnEnd().Connect([&](const std::string& c) { log.push_back("end:" + c + "@" + std::to_string(engine::Time::FrameCount())); });

  // Play runs on frame f. At 0.1 seconds a frame, the event at 0.25 is passed on the third frame
  // (0.3) and the end at 0.5 is reached on the fifth, hence f + 3 and f + 5 below.
  const int64_t f = engine::Time::FrameCount();
  EXPECT_DOUBLE_EQ(anim->Play("Pop"), 0.5);
  EXPECT_FLOAT_EQ(icon->GetComponent<engine::ui::Image>()->Alpha(), 0);  // sampled at 0 at once
  Step(4, 0.1);
  EXPECT_TRUE(anim->IsPlaying("Pop"));
  // After 0.4 of 0.5 seconds the scale is 1 + 0.4 / 0.5 = 1.8.
  EXPECT_NEAR(go->GetTransform().LocalScale().x, 1.8, 1e-5);
  Step(1, 0.1);
  EXPECT_FALSE(anim->IsPlaying());
  EXPECT_FLOAT_EQ(go->GetTransform().LocalScale().x, 2);
  EXPECT_EQ(log, (std::vector<std::string>{"Hit@" + std::to_string(f + 3), "end:Pop@" + std::to_string(f + 5)}));

  EXPECT_DOUBLE_EQ(anim->Play("Missing"), 0);  // logged, nothing plays
  EXPECT_FALSE(anim->IsPlaying());
}

TEST_F(AnimationTest, AnimatorTriggersStatesAndFollowsNext) {
  GameObject* go = Box("creature", {540, 960}, {100, 100});
  auto* a = go->AddComponent<Animator>();
  a->AddClip(MakeClip(R"({"name": "Wait", "length": 0.2, "tracks": [{"property": "rotation", "keys": [[0, [0,0,0]], [0.2, [0,0,90]]]}]})"));
  a->AddClip(MakeClip(R"({"name": "Idle", "length": 1, "loop": true})"));
  // The last field names the state that follows when "Wait" ends. "Idle" has a clip but no
  // AddState call, and can still be entered.
  a->AddState({"Wait", "", "Idle"});
  EXPECT_DOUBLE_EQ(a->SetTrigger("Wait"), 0.2);
  Step(2, 0.1);
  EXPECT_EQ(a->CurrentState(), "Idle");
  EXPECT_TRUE(a->IsPlaying("Idle"));
  // 2.5 seconds, more than two rounds of the one-second loop.
  Step(25, 0.1);
  EXPECT_TRUE(a->IsPlaying("Idle"));  // a looping state keeps going
  // An unknown trigger returns 0 and leaves the current state running.
  EXPECT_DOUBLE_EQ(a->SetTrigger("Nope"), 0);
  EXPECT_EQ(a->CurrentState(), "Idle");
}

TEST_F(AnimationTest, ParticleBurstEndsAfterDurationPlusLifetime) {
  GameObject* go = Box("fx", {540, 960}, {10, 10});
  // Inactive while the fields are set, because the effect plays as soon as it is enabled and would
  // otherwise start with its defaults.
  go->SetActive(false);
  auto* p = go->AddComponent<ParticleEffect>();
  p->duration = 0.5f;
  p->start_lifetime = 0.3f;
  p->burst_count = 5;
  p->emit_count = 5;
  int finished = 0;
  p->OnFinished().Connect([&] { ++finished; });
  go->SetActive(true);  // plays on enable
  EXPECT_EQ(p->ParticleCount(), 5u);
  EXPECT_EQ(go->ChildCount(), 5u);
  EXPECT_FLOAT_EQ(p->TotalTime(), 0.8f);
  // At 0.7 seconds the 0.5 of emission is over but the total of 0.8 is not: the effect no longer
  // plays, yet is still alive.
  Step(7, 0.1);
  EXPECT_TRUE(p->IsAlive());
  EXPECT_FALSE(p->IsPlaying());
  Step(1, 0.1);
  EXPECT_FALSE(p->IsAlive());
  EXPECT_EQ(finished, 1);
  // The particle objects are checked one frame after the end, when their removal has taken effect.
  Step(1, 0.1);
  EXPECT_EQ(go->ChildCount(), 0u);
}

}  // namespace
