/*
 * Keeps the two outcomes as separate sets of scene references, each with its own container, canvas
 * group, title and effect, under one component. The play and hide methods return tasks, so a
 * caller can await one before it starts the next.
 */
#pragma once
// The result screen's first banner: victory (a title that drops in, six pulsing horns and a
// prize emblem) or defeat (a title and an effect).
#include "platform/engine/anim/particle_effect.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"
#include "platform/task/task.h"

class ResultAnim : public engine::Component {
 public:
  const char* TypeName() const override { return "ResultAnim"; }
  // These are plain pointers that start as null, and the class declares no destructor to free what
  // they point to.
  engine::GameObject* go_VictoryContainer = nullptr;
  engine::ui::CanvasGroup* cg_VicGroup = nullptr;
  engine::GameObject* tf_Victory = nullptr;
  engine::ui::Image* img_Victory = nullptr;
  engine::GameObject* tf_LeftHornBig = nullptr;
  engine::GameObject* tf_RightHornBig = nullptr;
  engine::GameObject* tf_LeftHornMiddle = nullptr;
  engine::GameObject* tf_RightHornMiddle = nullptr;
  engine::GameObject* tf_LeftHornSmall = nullptr;
  engine::GameObject* tf_RightHornSmall = nullptr;
  engine::anim::ParticleEffect* ps_VictoryEffect = nullptr;
  engine::GameObject* tf_Prize = nullptr;
  engine::GameObject* go_DefeatContainer = nullptr;
  engine::ui::CanvasGroup* cg_DefGroup = nullptr;
  engine::GameObject* tf_Defeat = nullptr;
  engine::ui::Image* img_Defeat = nullptr;
  engine::anim::ParticleEffect* ps_DefeatEffect = nullptr;

  void Init();
  task::Task<> PlayVictoryAnimation();
  task::Task<> PlayDefeatAnimation();
  task::Task<> HideAnimation();
  // The horn is a parameter, so one routine can serve all six with a different upScale and timer.
  task::Task<> PlayHorn(engine::GameObject* target, float upScale, float timer);
};
