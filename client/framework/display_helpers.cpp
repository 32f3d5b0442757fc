/*
 * Fits the view to the device and measures or caps the frame rate. DisplayInfo supplies the screen
 * and safe area, from a replacement function when one is set; the camera and the safe-area panel
 * build on it. The camera records its framing in Awake and derives later framings from that
 * record, so repeated resizes do not add up. The frame-rate meter averages frame times on one
 * subscription and publishes the rate on another.
 */
#include "client/framework/display_helpers.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "platform/engine/app/app.h"
#include "platform/engine/game_object.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/time.h"
#include "platform/engine/ui/canvas.h"
#include "platform/rx/timers.h"
#include "platform/rx/watch.h"

engine::Vec2 DisplayInfo::ScreenSize() {
  if (screenSize) return screenSize();
  if (auto* app = engine::App::Current(); app && app->GetRenderer()) return app->GetRenderer()->ScreenSize();
  return {engine::ui::Canvas::kReferenceWidth, engine::ui::Canvas::kReferenceHeight};
}

engine::Rect DisplayInfo::SafeArea() {
  if (safeArea) return safeArea();
  const engine::Vec2 s = ScreenSize();
  return {0, 0, s.x, s.y};  // desktop windows have no notch
}

void MainCameraResize::Awake() {
  mainCamera = Owner()->GetComponent<engine::render::Camera>();
  if (mainCamera) DefaultSize = mainCamera->OrthographicSize();
  if (onViewport && mainCamera) {
    DefaultRect = mainCamera->ViewportRect();
    CenterX = (1 - DefaultRect.w) * 0.5f;
  }
}

void MainCameraResize::Update() {
  const engine::Vec2 s = DisplayInfo::ScreenSize();
  const int w = static_cast<int>(s.x), h = static_cast<int>(s.y);
  // Both sizes start at 0, so the first frame with a real screen size does the fitting; afterwards
  // only a change does.
  if (h == prevScreenHeight && w == prevScreenWidth) return;
  prevScreenHeight = h;
  prevScreenWidth = w;
  if (w <= 0 || !mainCamera) return;
  // 1 at 9:16, above 1 on taller screens, below 1 on wider ones: 1080 x 2400 gives 2400 * 0.5625 /
  // 1080 = 1.25.
  const float scale = static_cast<float>(h) * constAspect / static_cast<float>(w);
  mainCamera->SetOrthographicSize(GetSize(scale));
  if (onViewport) {
    // One side shrinks at most. From a full rectangle, scale 1.25 keeps the width and cuts the
    // height to 0.8; scale 0.75 cuts the width to 0.75 and keeps the height.
    const float vw = std::min(DefaultRect.w, scale * DefaultRect.w);
    const float vh = std::min(DefaultRect.h, DefaultRect.h / scale);
    mainCamera->SetViewportRect({(1 - vw) * 0.5f, GetGoldRatio(scale), vw, vh});
  }
}

float MainCameraResize::GetSize(float scale) {
  if (onBattleView) {
    if (mainCamera) mainCamera->SetOrthographicSize(DefaultSize);
    return DefaultSize;
  }
  // Never below the recorded size: 7 becomes 8.75 at scale 1.25 and stays 7 at 0.75. Battle view
  // keeps 7 for both.
  return std::max(DefaultSize, DefaultSize * scale);
}

float MainCameraResize::GetGoldRatio(float scale) const {
  if (onBattleView && DefaultSize <= DefaultSize * scale)
    return DefaultRect.y + (DefaultSize * scale - DefaultSize) * -sizeMatchingRatio;
  return DefaultRect.y;
}

void SafeAreaManager::Awake() {
  const engine::Vec2 screen = DisplayInfo::ScreenSize();
  const engine::Rect safe = DisplayInfo::SafeArea();
  if (screen.y <= 0) return;
  engine::Transform& t = GetTransform();
  engine::Vec2 min = t.AnchorMin(), max = t.AnchorMax();
  // Only the vertical anchors change. On a 2000-pixel-high screen with a safe area from 100 to
  // 1900 they become 0.05 and 0.95.
  min.y = safe.y / screen.y;
  max.y = (safe.y + safe.h) / screen.y;
  t.SetAnchors(min, max);
}

int FrameRateLimiter::WaitMilliseconds(double lastFrameSeconds) {
  // The floor is written back to the field and keeps the division below away from zero.
  if (MaxFrames < 4) MaxFrames = 4;
  if (MaxFrames >= 60) return 0;
  // At a cap of 30, a 20 ms frame leaves 33.3 - 20, cut to 13 ms; a frame over budget gives a
  // negative value and no wait.
  const int wait = static_cast<int>(1000.0 / MaxFrames - lastFrameSeconds * 1000.0);
  return wait >= 1 ? wait : 0;
}

void FrameRateLimiter::Update() {
  const int ms = WaitMilliseconds(engine::Time::UnscaledDeltaTime());
  if (ms <= 0) return;
  if (sleeper) sleeper(ms);
  else std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

rx::Observable<float> FPSCheck::Observe() {
  if (!running_) {
    running_ = true;
    // The check is a process-wide singleton, stopped only by Dispose().
    disposeUpdate = rx::EveryUpdate(engine::Lifetime::Process()).Subscribe([](const int64_t&) {
      FPSCheck& f = Instance();
      // Moves a tenth of the way to the newest frame time: 0.020 s followed by a 0.030 s frame
      // gives 0.021 s.
      f.deltaTime += (static_cast<float>(engine::Time::UnscaledDeltaTime()) - f.deltaTime) * 0.1f;
    });
    disposeFps = rx::Interval(1, engine::Lifetime::Process()).Subscribe([](const int64_t&) {
      FPSCheck& f = Instance();
      if (f.deltaTime > 0) f.fps.SetValue(1.f / f.deltaTime);
    });
  }
  return rx::Watch(engine::Lifetime::Process(), [] { return Instance().fps.Value(); });
}

void FPSCheck::Dispose() {
  disposeUpdate.Dispose();
  disposeFps.Dispose();
  // Lets the next Observe() subscribe again; deltaTime and fps keep their last values.
  running_ = false;
}
