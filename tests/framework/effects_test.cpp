// Tween and effect components, timed to the frame.
#include <gtest/gtest.h>

#include "client/framework/UI/ease_components.h"
#include "client/framework/UI/effect_components.h"
#include "client/framework/assets/object_pool.h"
#include "platform/engine/anim/particle_effect.h"
#include "platform/engine/game_object.h"
#include "tests/framework/framework_fixture.h"

using engine::GameObject;
using engine::Vec3;

namespace {

// Steps tween and effect components through frames of fixed length and compares transforms,
// materials and flags with values worked out from their timers. The objects are built in code, so
// fields that a template would bind are assigned by hand before the animation starts. Frame
// lengths are chosen so that the checks fall on or between the ends of phases; changing a timer
// means recounting the steps after it.
class EffectTest : public fw_test::FrameworkTest {};

TEST_F(EffectTest, FloatingPopupTimeline) {
  GameObject* o = GameObject::Create("floating");
  GameObject* target = GameObject::Create("target", o);
  // A scale of 2 differs from the default, so reading it at 0.2 s shows that the popup grows to
  // the recorded scale and not simply to 1.
  target->GetTransform().SetLocalScale({2, 2, 2});
  auto* group = o->AddComponent<engine::ui::CanvasGroup>();
  auto* f = o->AddComponent<EaseFloatingComponent>();
  f->tf_target = target;
  f->group = group;
  f->appearTimer = 0.2f;
  f->waitTimer = 0.5f;
  f->disappearTimer = 0.3f;
  f->destPos = {0, 100, 0};
  // Awake ran before tf_target was set (as a template binds it before); record the scale.
  f->originPos = target->GetTransform().LocalScale();
  f->PlayAnim();
  EXPECT_TRUE(target->ActiveSelf());
  Step(2, 0.1);  // 0.2 s
  EXPECT_FLOAT_EQ(target->GetTransform().LocalScale().x, 2.f);
  Step(4, 0.1);  // 0.6 s
  EXPECT_FLOAT_EQ(target->GetTransform().LocalPosition().y, 100.f);
  // The disappearing phase runs from 0.2 + 0.5 = 0.7 s to 1.0 s, so at 0.9 s the group is still
  // partly visible.
  Step(3, 0.1);  // 0.9 s
  EXPECT_TRUE(target->ActiveSelf());
  EXPECT_GT(group->Alpha(), 0.f);
  Step(1, 0.1);  // 1.0 s
  EXPECT_FALSE(target->ActiveSelf());
}

TEST_F(EffectTest, RepeatMoveSwingsBetweenAbsolutePositions) {
  GameObject* o = GameObject::Create("mover");
  // Kept inactive until moveDir is set, because activation starts the movement.
  o->SetActive(false);
  auto* m = o->AddComponent<EaseRepeatMoveComponent>();
  m->moveDir = {0, 10};
  o->SetActive(true);
  Step(1, 0.1665);
  EXPECT_NEAR(o->GetTransform().LocalPosition().y, 10.f, 1e-3);
  // One step covers a whole swing. The second ends at -10 and not at the starting 0, so the far
  // end is the negated moveDir.
  Step(1, 0.1665);
  EXPECT_NEAR(o->GetTransform().LocalPosition().y, -10.f, 1e-3);
  o->SetActive(false);
  EXPECT_FALSE(m->isLoop);
}

TEST_F(EffectTest, ShakePressAndRelease) {
  GameObject* o = GameObject::Create("button");
  o->AddComponent<engine::ui::Image>();
  auto* shake = o->AddComponent<ShakeAnimation>();
  Step();
  shake->PlayTouchOn();
  Step(3, 0.05);
  EXPECT_NEAR(o->GetTransform().LocalScale().x, 0.935f, 1e-4);
  shake->PlayTouchOff();
  Step(4, 0.05);
  EXPECT_NEAR(o->GetTransform().LocalScale().x, 1.f, 1e-4);
  shake->PlayAnimation();
  shake->PlayAnimation();  // ignored while one runs
  Step(1, 0.1);
  // The out-bounce rotation ends at 9.25 and the back tween starts from 2 in the same frame:
  // the jump is kept as the shake has always done it.
  EXPECT_NEAR(o->GetTransform().LocalEuler().z, 2.f, 1e-3);
  Step(2, 0.1);
  EXPECT_NEAR(o->GetTransform().LocalEuler().z, 0.f, 1e-4);
  EXPECT_FALSE(shake->isAnim);
}

TEST_F(EffectTest, ParticleWithoutAPoolOnlyHides) {
  GameObject* o = GameObject::Create("fx");
  auto* ps = o->AddComponent<engine::anim::ParticleEffect>();
  ps->duration = 0.5f;
  ps->start_lifetime = 0.5f;
  o->AddComponent<AutoDestroyPS>();
  ASSERT_FALSE(ObjectPool::instance);
  // Duration and lifetime add up to 0.5 + 0.5 = 1.0 s; eleven frames go one past that.
  Step(11, 0.1);
  EXPECT_FALSE(o->ActiveSelf());
  EXPECT_FALSE(o->IsDestroying());

  auto* pool = GameObject::Create("pool")->AddComponent<ObjectPool>();
  // Indexing creates an empty queue for the key; with the same key in PoolData, the finished
  // effect can be returned to it.
  pool->objectDic["Particle/ETC.prefab"];
  o->AddComponent<PoolData>()->SetKey("Particle/ETC.prefab");
  o->SetActive(true);
  Step(11, 0.1);
  EXPECT_EQ(pool->QueueSize("Particle/ETC.prefab"), 1u) << "with a pool it goes back to its queue";
}

TEST_F(EffectTest, MeshAlphaClampsOneFrameLate) {
  GameObject* o = GameObject::Create("mesh");
  auto* g = GameObject::Create("part", o)->AddComponent<engine::ui::Image>();
  auto* alpha = o->AddComponent<AlphaMeshComponent>();
  ASSERT_EQ(alpha->listMaterial.size(), 1u);
  EXPECT_EQ(g->GetMaterial()->RenderQueue(), 3000);
  alpha->alpha = 0.5f;
  Step();
  EXPECT_FLOAT_EQ(g->GetMaterial()->GetColor().a, 0.5f);
  // Out of range: the component writes 1 back to its field within one frame, while the material is
  // checked only after the next.
  alpha->alpha = 1.4f;
  Step();
  EXPECT_FLOAT_EQ(alpha->alpha, 1.f);
  Step();
  EXPECT_FLOAT_EQ(g->GetMaterial()->GetColor().a, 1.f);
}

TEST_F(EffectTest, DissolveNeedsItsMaterial) {
  GameObject* o = GameObject::Create("card");
  auto* d = o->AddComponent<EffectDissolve>();
  d->Image = o->AddComponent<engine::ui::Image>();
  // No material has been set up yet, so playing for longer than the full second must leave the
  // image without one.
  auto untouched = d->PlayDissolve(1);
  Step(11, 0.1);
  EXPECT_EQ(d->Image->GetMaterial(), nullptr);
  d->SetDissolve(true);
  EXPECT_FLOAT_EQ(d->m_Material->GetFloat("_Progress"), 0.9f);
  auto t = d->PlayDissolve(1);
  // Progress falls evenly from 0.9 to 0 over 1 s, so half way it is 0.9 x 0.5 = 0.45.
  Step(5, 0.1);
  EXPECT_NEAR(d->m_Material->GetFloat("_Progress"), 0.45f, 1e-4);
  Step(5, 0.1);
  EXPECT_TRUE(t.IsDone());
  EXPECT_NEAR(d->m_Material->GetFloat("_Progress"), 0.f, 1e-5);
}

TEST_F(EffectTest, RunnerMoonFreezesAtAQuarter) {
  GameObject* o = GameObject::Create("moon");
  auto* moon = o->AddComponent<FillMoonComponent>();
  moon->DarkMoon = GameObject::Create("dark", o);
  moon->FillMoon = GameObject::Create("fill", o);
  moon->Text = GameObject::Create("text", o)->AddComponent<engine::ui::Text>();
  moon->RunnerSet(1);
  Step(30, 0.05);
  EXPECT_TRUE(moon->animCancel);
  EXPECT_FLOAT_EQ(moon->DarkMoon->GetTransform().LocalEuler().y, 45.f);
  // With animCancel set, Set still changes the text to 5 but no longer turns the moon, so the
  // angle stays at 45.
  moon->Set(5, 4);
  Step(30, 0.05);
  EXPECT_EQ(moon->Text->GetText(), "5");
  EXPECT_FLOAT_EQ(moon->DarkMoon->GetTransform().LocalEuler().y, 45.f) << "frozen for good";
}

}  // namespace
