#pragma once
// Small components that animate one visual element through tween streams: a light sweep,
// an alpha pulse, an eye blink, a floating pop-up, a back-and-forth move and a scale pulse.
#include <functional>
#include <optional>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/lifetime.h"
#include "platform/engine/math.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/image.h"
#include "platform/rx/disposable.h"
#include "platform/task/cancellation.h"

class EaseBaseComponent : public engine::Component {
 public:
  const char* TypeName() const override { return "EaseBaseComponent"; }
  engine::Weak<engine::ui::Graphic> element;
  std::optional<task::CancellationTokenSource> s_cts;
  std::function<void()> m_ActionEnd;

  // Replaces the cancellation source; the new one is in place when the call returns.
  virtual void Play();
  virtual void Stop();
  virtual void SetMove(engine::Vec3 from, engine::Vec3 to, float ease);
  void SetPosition(float x, float y, float z);
  void SetScale(float s);
  void SetAlpha(float a);

 protected:
  void OnDestroy() override { Stop(); }
};

// A light streak crossing the screen from left to right every 4 s (2 s pause, 2 s sweep).
class EaseLoadingComponent : public EaseBaseComponent {
 public:
  const char* TypeName() const override { return "EaseLoadingComponent"; }
  bool isPlay = false;
  bool loop = true;

  void Play() override;
  void Stop() override;
  void SetMove(engine::Vec3 from, engine::Vec3 to, float ease) override;  // local position

 protected:
  void Awake() override;
  void OnEnable() override { Play(); }
  void OnDisable() override { Stop(); }
};

class EaseBlinkComponent : public engine::Component {
 public:
  const char* TypeName() const override { return "EaseBlinkComponent"; }
  engine::Weak<engine::ui::Graphic> BoxImage;
  float fromAlpha = 0.3f;
  float toAlpha = 0.6f;
  bool loop = false;
  task::CancellationTokenSource s_cts;
  float timer = 1;

  void SetTimer(float t) { timer = t; }
  void SetBlickOpacity(float from, float to) {
    fromAlpha = from;
    toAlpha = to;
  }
  void SetAlpha(float ease);

 protected:
  void Start() override { Begin(); }
  void OnEnable() override { Begin(); }
  void OnDisable() override;
  void OnDestroy() override { loop = false; }

 private:
  void Begin();
};

class EaseEyeComponent : public engine::Component {
 public:
  const char* TypeName() const override { return "EaseEyeComponent"; }
  engine::Weak<engine::GameObject> EyeObject;
  bool Reverse = false;
  float FromDelay = 3;
  float ToDelay = 4;
  bool loop = false;

  void EyeOpen(bool show);
  // Tests: the next loops draw from this seed instead of the clock.
  static inline std::optional<uint32_t> seedForTests;

 protected:
  void Start() override;
  void OnDestroy() override { loop = false; }
};

class EaseFloatingComponent : public engine::Component {
 public:
  const char* TypeName() const override { return "EaseFloatingComponent"; }
  engine::Weak<engine::GameObject> tf_target;
  float appearTimer = 0, disappearTimer = 0, waitTimer = 0;
  engine::Vec3 destPos;
  engine::Weak<engine::ui::CanvasGroup> group;
  std::vector<rx::Disposable> disposeList;
  engine::Vec3 originPos;  // the target's local scale when created

  void PlayAnim();

 protected:
  void Awake() override;
  void OnDisable() override { routines_.End(); }

 private:
  engine::LifetimeScope routines_;  // one run of the animation: ends with the component, and on disable
};

class EaseRepeatMoveComponent : public engine::Component {
 public:
  const char* TypeName() const override { return "EaseRepeatMoveComponent"; }
  float repeatTimer = 0.333f;
  engine::Vec2 moveDir;
  engine::Vec3 originPos;  // own local position when created
  bool isLoop = false;

 protected:
  void Awake() override { originPos = GetTransform().LocalPosition(); }
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::LifetimeScope routines_;  // ends with the component, and on disable
};

class EaseSelectComponent : public engine::Component {
 public:
  const char* TypeName() const override { return "EaseSelectComponent"; }
  engine::Weak<engine::GameObject> BoxObject;
  float fromScale = 1;
  float toScale = 0.9f;
  bool loop = false;

  void SetScale(float ease);

 protected:
  void Start() override;
  void OnDestroy() override { loop = false; }
};
