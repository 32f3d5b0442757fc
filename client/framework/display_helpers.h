#pragma once
// Helpers that adapt to the device: a 2D camera's framing against the 9:16 reference, a panel
// fitted into the safe area, a frame-rate cap and a frame-rate meter.
#include <functional>

#include "client/framework/singleton.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/rx/disposable.h"
#include "platform/rx/observable.h"
#include "platform/rx/reactive_property.h"

namespace engine::render {
class Camera;
}

// The screen the helpers adapt to: the window's drawable size (the reference when there is
// none) and its safe area, both in pixels. Replaceable for tests.
struct DisplayInfo {
  static inline std::function<engine::Vec2()> screenSize;
  static inline std::function<engine::Rect()> safeArea;
  static engine::Vec2 ScreenSize();
  static engine::Rect SafeArea();
};

class MainCameraResize : public engine::Component {
 public:
  static constexpr float constAspect = 0.5625f;
  static constexpr float sizeMatchingRatio = 0.065f;
  const char* TypeName() const override { return "MainCameraResize"; }
  float DefaultSize = 7;
  bool onViewport = false;
  bool onBattleView = false;
  engine::Rect DefaultRect{0, 0, 1, 1};
  float CenterX = 0;
  engine::render::Camera* mainCamera = nullptr;
  int prevScreenHeight = 0, prevScreenWidth = 0;

  float GetSize(float scale);
  float GetGoldRatio(float scale) const;

 protected:
  void Awake() override;
  void Update() override;
};

class SafeAreaManager : public engine::Component {
 public:
  const char* TypeName() const override { return "SafeAreaManager"; }

 protected:
  void Awake() override;
};

class CanvasSafezone : public engine::Component {
 public:
  const char* TypeName() const override { return "CanvasSafezone"; }
};

class FrameRateLimiter : public engine::Component {
 public:
  const char* TypeName() const override { return "FrameRateLimiter"; }
  float MaxFrames = 9999;
  // Milliseconds to block after a frame of `lastFrameSeconds` (0: none).
  int WaitMilliseconds(double lastFrameSeconds);
  static inline std::function<void(int ms)> sleeper;  // tests: records instead of sleeping

 protected:
  void Update() override;
};

class FPSCheck : public Singleton<FPSCheck> {
 public:
  float deltaTime = 0;
  rx::ReactiveProperty<float> fps{0.f};
  rx::Disposable disposeUpdate, disposeFps;

  rx::Observable<float> Observe();
  void Dispose();

 private:
  bool running_ = false;
};
