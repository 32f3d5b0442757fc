#pragma once
// The opening's pictures: a background and further images. Two kinds dissolve: the fourth
// dissolves out when hidden, the fifth dissolves in when shown.
#include <functional>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/material.h"
#include "platform/rx/disposable.h"
#include "platform/task/cancellation.h"
#include "platform/task/task.h"

class OpeningScene : public engine::Component {
 public:
  const char* TypeName() const override { return "OpeningScene"; }
  engine::Weak<engine::GameObject> Background;
  std::vector<engine::Weak<engine::GameObject>> openingObjects;

  virtual void Init() {}
  virtual void Show() {}
  virtual void Hide(std::function<void()> endAction) {
    if (endAction) endAction();
  }
};

// The shared part of the dissolving pictures: a private copy of the designed material on
// every image; "_Progress" 1 shows the picture, 0 has it dissolved away.
class OpeningDissolveScene : public OpeningScene {
 public:
  engine::ui::MaterialPtr DissolveMaterial;
  float Progress() const;

 protected:
  void UseMaterialCopy();
  void UpdateDissolve(float from, float to, float ease);
  void StopDissolve();
  void OnDestroy() override { StopDissolve(); }
  engine::ui::MaterialPtr m_Material;
  task::CancellationTokenSource s_cts;
  rx::Disposable dispose;
};

class OpeningScene4 : public OpeningDissolveScene {
 public:
  const char* TypeName() const override { return "OpeningScene4"; }
  void Init() override;
  void Hide(std::function<void()> endAction) override;

 private:
  static task::Task<> HideRun(engine::Weak<OpeningScene4> self, std::function<void()> endAction);
};

class OpeningScene5 : public OpeningDissolveScene {
 public:
  const char* TypeName() const override { return "OpeningScene5"; }
  void Init() override;
  void Show() override;

 private:
  static task::Task<> ShowRun(engine::Weak<OpeningScene5> self);
};
