#pragma once
// Visual effects of screens and board objects: a moon-phase counter, press feedback, a
// dissolve driver, a circular countdown, mesh alpha, a hologram glitch, pose jumps, a particle
// effect that returns itself to the pool, and the render queue of masked meshes.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/lifetime.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/material.h"
#include "platform/engine/ui/text.h"
#include "platform/rx/disposable.h"
#include "platform/rx/observable.h"
#include "platform/rx/reactive_property.h"
#include "platform/task/cancellation.h"
#include "platform/task/task.h"

class FillMoonComponent : public engine::Component {
 public:
  const char* TypeName() const override { return "FillMoonComponent"; }
  engine::Weak<engine::GameObject> FillObject, DarkMoon, HalfDarkMoon, FillMoon, HalfFillMoon;
  engine::Weak<engine::ui::Text> Text;
  rx::ReactiveProperty<float> Fill{0.f};
  rx::ReactiveProperty<int> Count{0};
  int prevCount = 0;
  int countMax = 0;
  task::CancellationTokenSource s_cts;
  rx::Disposable dispose;
  bool runnerOnly = false;
  bool animCancel = false;

  void Set(int count, int max);
  void RunnerSet(int count);
  void SetCount(int count, bool showZero);
  task::Task<int> OnAnimation(int prev, int next);
  void UpdateMoon(float fill);

 protected:
  void Start() override;
  void OnDestroy() override { s_cts.Cancel(); }
};

class CircleTimer : public engine::Component {
 public:
  const char* TypeName() const override { return "CircleTimer"; }
  engine::Weak<engine::ui::Image> Circle;
  engine::Weak<engine::GameObject> Head;
  engine::Weak<engine::ui::Text> TxT_Timer;  // optional
  bool reverse = false;
  int64_t TimerLimit = 0;
  int64_t tickDigit = 10'000'000;
  int64_t prevTick = 0;
  rx::Disposable dispose;
  rx::ReactiveProperty<int64_t> TimerCount{0};  // counts up once in the component's life
  rx::ReactiveProperty<bool> isDone{false};

  void StartTimer(int64_t maxMs);
  void SetTime(int64_t curTime, int64_t maxTime, const std::string& txt);
  void EndTimer();
  rx::Observable<bool> IsDoneObserver();

 private:
  void Step();
};

class ShakeAnimation : public engine::Component {
 public:
  const char* TypeName() const override { return "ShakeAnimation"; }
  bool isTouchPlay = true;
  bool isSeperateAction = true;
  bool isAnim = false;
  rx::Disposable dispose;

  void PlayAnimation();
  void PlayTouchOn();
  void PlayTouchOff();

 protected:
  void Start() override;

 private:
  void SetUniformScale(float s) { GetTransform().SetLocalScale({s, s, s}); }
};

class EffectDissolve : public engine::Component {
 public:
  const char* TypeName() const override { return "EffectDissolve"; }
  engine::Weak<engine::ui::Graphic> Image;
  std::vector<engine::Weak<engine::ui::Graphic>> applyList;
  engine::ui::MaterialPtr DissolveMaterial;
  engine::ui::MaterialPtr m_Material;
  // The progress at which the picture is whole (where a dissolve starts), and the colour of
  // the rim where its pixels break away.
  static constexpr float kWholeProgress = 0.9f;
  engine::Color edgeColor{1.0f, 0.83f, 0.36f, 1};

  void SetDissolve(bool isShow);
  task::Task<> PlayDissolve(float timer);
  void PlayScale(float timer, float scaleMultiply);
  void UpdateDissolve(float from, float to, float ease);
  void AddApplyImage(engine::ui::Graphic* target) { applyList.emplace_back(target); }
};

// Material alpha of every drawn element under the object (collected once, when created).
class AlphaMeshComponent : public engine::Component {
 public:
  const char* TypeName() const override { return "AlphaMeshComponent"; }
  std::vector<engine::ui::MaterialPtr> listMaterial;
  float alpha = 1;
  float prevAlpha = 1;

  void OnUpdateAlpha(float value);
  void SetAlphaChildren(float a);
  static void SwitchBlend(engine::ui::Material& material, const std::string& blendMode);
  engine::Component* GetShaderChidren() { return nullptr; }

 protected:
  void Awake() override;
  void Update() override { OnUpdateAlpha(alpha); }
};

class GlitchControl : public engine::Component {
 public:
  const char* TypeName() const override { return "GlitchControl"; }
  float glitchChance = 0.1f;
  engine::ui::MaterialPtr hologramMaterial;
  static constexpr double glitchLoopWait = 0.1;

 protected:
  void Awake() override;
  void Start() override;
  void OnDisable() override { routines_.End(); }

 private:
  engine::LifetimeScope routines_;  // ends with the component, and on disable
};

class PointMoveComponent : public engine::Component {
 public:
  const char* TypeName() const override { return "PointMoveComponent"; }
  std::vector<engine::Weak<engine::GameObject>> movePoints;
  float waitTime = 0;
  int curIndex = 0;
  bool repeat = false;

 protected:
  void OnEnable() override;
  void OnDisable() override {
    repeat = false;
    routines_.End();  // a wait paused by the deactivation must not resume next to a new loop
  }

 private:
  engine::LifetimeScope routines_;
};

class AutoDestroyPS : public engine::Component {
 public:
  const char* TypeName() const override { return "AutoDestroyPS"; }
  float timeLeft = 0;

 protected:
  void OnEnable() override;
  void OnDisable() override { routines_.End(); }

 private:
  engine::LifetimeScope routines_;  // ends with the component, and on disable
};

class MaskCube : public engine::Component {
 public:
  const char* TypeName() const override { return "MaskCube"; }
  template <class T = engine::ui::Graphic>
  void MatrerialQueue();

 protected:
  void Start() override { MatrerialQueue(); }
};

template <class T>
void MaskCube::MatrerialQueue() {
  for (T* g : Owner()->GetComponentsInChildren<T>(true)) {
    if (!g->GetMaterial()) g->SetMaterial(engine::ui::Material::Create());
    g->GetMaterial()->SetRenderQueue(3002);
  }
}
