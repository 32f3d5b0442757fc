#pragma once
// The battle ground's camera rig: the background camera, the close-up camera view, the
// particle camera and the board's main canvas. Its set-up draws the three cameras into one
// render texture, the battle zone, which the close-up view's background shows: the background
// camera clears it, the close-up films the board's canvas at the accessed stage over it.
#include "client/board/hand/object_camera_view.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/ui/canvas.h"
#include "platform/task/task.h"

class InGameBattleGround : public engine::Component {
 public:
  static constexpr const char* kRenderTextureKey = "Modeling/Map/BattleZoneRender.renderTexture";

  const char* TypeName() const override { return "InGameBattleGround"; }
  engine::GameObject* BGCam = nullptr;
  class ObjectCameraView* ObjectCameraView = nullptr;
  engine::Weak<engine::render::Camera> ParticleCamera;
  engine::Weak<engine::ui::Canvas> MainCanvas;

  // Once, by the board presenter's set-up; ends when the battle zone's texture is in place.
  task::Task<> Init(engine::render::Camera* mainCam, engine::render::Camera* popupCam);

 protected:
  // Templates cannot carry cameras: the rig gives its "BGCam" and "ParticleCamera" objects one.
  void Awake() override;
};
