#pragma once
// Idle decoration of the Demon's board objects: the floating, turning and glowing firewall
// cover, the blinking server eye, and two creatures' flat sprites. Each loops while shown.
#include <functional>
#include <optional>
#include <vector>

#include "client/board/presenter/match_services.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/engine/ui/graphic.h"
#include "platform/rx/disposable.h"
#include "platform/task/cancellation.h"
#include "platform/task/task.h"

class Cover2DView : public engine::Component, public IdleCoverLink {
 public:
  const char* TypeName() const override { return "Cover2DView"; }
  bool loop = false;

  virtual void InitObject() {}
  // Shown: starts the loops (a cover already looping keeps its loops); hidden: stops them.
  void Show(bool isShow) override;
  void Reset();
  // Waits `sec` on the frame loop; a reset ends the wait as if it had run out.
  task::Task<> Delay(float sec);
  // The random rolls of the blinks and dives (tests may script them; default: time-seeded).
  std::function<int(int lo, int hi)> roll;

 protected:
  void OnDestroy() override;
  // Eases a -> b over t seconds into `set`; the stream is kept until the next reset.
  void Ease(float a, float b, float t, int curve, std::function<void(float)> set);
  int Roll(int lo, int hi);

 private:
  std::optional<task::CancellationTokenSource> source_;
  task::CancellationToken m_CancellationToken;
  std::vector<rx::Disposable> disposables;
};

class Cover2DFirewallView : public Cover2DView {
 public:
  const char* TypeName() const override { return "Cover2DFirewallView"; }
  engine::GameObject* CoverObject = nullptr;
  engine::ui::Graphic* Circle1 = nullptr;
  engine::ui::Graphic* Circle2 = nullptr;
  float MovingY = 20;
  engine::Vec3 prevPos{}, prevRotation1{}, prevRotation2{};

  void InitObject() override;
  void SetMoving(float ease);
  void SetRotation(float ease);
  static void SetAlpha(engine::ui::Graphic* graphic, float ease);

 private:
  task::Task<> InitMoving();
  task::Task<> InitRotation();
  task::Task<> InitAlpha();
};

class Cover2DServerView : public Cover2DView {
 public:
  const char* TypeName() const override { return "Cover2DServerView"; }
  engine::GameObject* CoverObject = nullptr;
  engine::GameObject* Eye = nullptr;
  void InitObject() override;
  void EyeOpen(bool isShow);

 private:
  task::Task<> InitBlink();
};

class Creature2DOrwideuView : public Cover2DView {
 public:
  const char* TypeName() const override { return "Creature2DOrwideuView"; }
  engine::GameObject* CoverObject = nullptr;
  engine::GameObject* Face = nullptr;
  float MovingY = 20;
  engine::Vec3 prevPos{}, prevScale{1, 1, 1};
  void InitObject() override;
  void SetMoving(float ease);
  void SetDiving(float from, float to, float ease);

 private:
  task::Task<> InitMoving();
  task::Task<> InitDiving();
};

class Creature2DMayntiView : public Cover2DView {
 public:
  const char* TypeName() const override { return "Creature2DMayntiView"; }
  engine::GameObject* CoverObject = nullptr;
  engine::GameObject* Eye = nullptr;
  void InitObject() override;
  void EyeOpen(bool isShow);

 private:
  task::Task<> InitBlink();
};
